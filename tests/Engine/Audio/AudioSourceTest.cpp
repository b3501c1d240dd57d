/*
 * Drives audio sources through real-time world steps and reads back what the recording output was
 * told. The fixture supplies the world, the output and a clip, tenth, that lasts 0.1 s. A voice
 * record keeps the values it started with (Volume, Loop) apart from the latest ones (LastVolume,
 * LastLoop), which is how a change during playback is seen. Last() follows the newest voice, so a
 * test that starts another one must keep the earlier voice's id first. The closing test works on a
 * NullAudioOutput directly, without a source.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioFixture.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Log/Debug.h"
#include "Engine/Time/Time.h"

using namespace Engine;
using EngineTest::ConstantClip;

namespace {

class AudioSourceTest : public EngineTest::AudioTest {};

TEST_F(AudioSourceTest, PlayRecordsTheVoiceAndEndsAfterTheClipInRealTimeEvenWhenPaused) {
    world.Step();
    Time::SetTimeScale(0.f);  // playback does not follow the game's time
    world.Step();
    AudioSource* source = NewSource(tenth);
    source->SetVolume(0.7f);
    source->Play();
    const PlayedVoice* voice = output->Last();
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->Clip, "tenth");
    EXPECT_FLOAT_EQ(voice->Volume, 0.7f);
    EXPECT_FLOAT_EQ(voice->Pitch, 1.f);
    EXPECT_FALSE(voice->Loop);
    EXPECT_DOUBLE_EQ(voice->StartTime, Time::UnscaledTime());

    // The steps add up to 0.06, 0.099 and 0.101 s, so the 0.1 s clip is seen playing 1 ms before
    // its end and finished 1 ms after it.
    world.Step(0.06);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.06f, 1e-5f);
    world.Step(0.039);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(0.002);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.f);
    source->Stop();
    EXPECT_FALSE(output->Last()->Stopped) << "a clip that ran out is not stopped again";
}

TEST_F(AudioSourceTest, PitchScalesTheLengthAlsoWhenChangedWhilePlaying) {
    struct Case {
        float Pitch;
        float ChangeAt;  // seconds after the start; the pitch before is 1
        // Expected real seconds from Play to the end of the clip.
        double Length;
    };
    // In the fourth row 0.04 s pass at pitch 1 and leave 0.06 s of clip, which pitch 2 plays in
    // 0.03 s, so the whole takes 0.07 s.
    const Case cases[] = {
        {1.f, 0.f, 0.1},
        {2.f, 0.f, 0.05},
        {0.5f, 0.f, 0.2},
        {2.f, 0.04f, 0.04 + 0.06 / 2},
        {100.f, 0.f, 0.1 / AudioSource::kMaxPitch},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.Pitch << " from " << c.ChangeAt);
        AudioSource* source = NewSource(tenth);
        if (c.ChangeAt == 0.f)
            source->SetPitch(c.Pitch);
        source->Play();
        if (c.ChangeAt > 0.f) {
            world.Step(c.ChangeAt);
            source->SetPitch(c.Pitch);
            EXPECT_FLOAT_EQ(output->Last()->LastPitch, c.Pitch);
        }
        // Goes to 1 ms before the expected end, less the time already stepped, and then 2 ms
        // further. The fourth row steps 0.04, 0.029 and 0.002 s.
        world.Step(c.Length - c.ChangeAt - 0.001);
        EXPECT_TRUE(source->IsPlaying());
        world.Step(0.002);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilStoppedOrUntilLoopIsTurnedOff) {
    AudioSource* source = NewSource(tenth);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(output->Last()->Loop);
    // Three whole rounds and half of a fourth: Time() gives the place within the round, 0.05 s,
    // not the 0.35 s since the start.
    world.Step(0.35);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.05f, 1e-4f);
    source->SetLoop(false);  // plays out the present round
    EXPECT_FALSE(output->Last()->LastLoop);
    // The fourth round ends 0.4 s after the start, and these two steps reach 0.399 and 0.401 s.
    world.Step(0.049);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(0.002);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // Ten clip lengths do not end the loop. Stop does, and since the voice was still playing, the
    // output is told.
    world.Step(1.0);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(output->Last()->Stopped);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndTheObjectsLifeStartAndStopThePlayback) {
    // Without playOnAwake, activation must start nothing, which leaves the count at zero for the
    // source below.
    AudioSource* silent = NewSource(tenth, /*playOnAwake=*/false, /*active=*/false);
    silent->GetGameObject().SetActive(true);
    EXPECT_EQ(output->TotalStarted(), 0u);

    AudioSource* source = NewSource(tenth, /*playOnAwake=*/true, /*active=*/false);
    EXPECT_EQ(output->TotalStarted(), 0u);
    source->GetGameObject().SetActive(true);
    ASSERT_EQ(output->TotalStarted(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    source->GetGameObject().SetActive(false);
    EXPECT_TRUE(output->Last()->Stopped);
    EXPECT_FALSE(source->IsPlaying());
    source->GetGameObject().SetActive(true);  // each enabling plays again
    EXPECT_EQ(output->TotalStarted(), 2u);
    source->SetEnabled(false);
    EXPECT_TRUE(output->Last()->Stopped);

    source->SetEnabled(true);
    // The source is gone after the next step, so its voice can then be reached only through the
    // output, by this id.
    const VoiceId playing = output->Last()->Id;
    Destroy(&source->GetGameObject());
    world.Step();
    EXPECT_TRUE(output->Find(playing)->Stopped);

    std::vector<std::string> warnings;
    Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(line);
    });
    // The three voices so far come from two activations and one re-enabling. Neither call below
    // may add a fourth, and each must log one warning.
    silent->GetGameObject().SetActive(false);
    silent->Play();
    silent->PlayOneShot(tenth);
    // The sink refers to the local vector, so it is taken off before that vector goes out of
    // scope.
    Debug::SetSink(nullptr);
    EXPECT_EQ(output->TotalStarted(), 3u) << "an inactive source plays nothing";
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AudioSourceTest, ReplayClipChangeAndVolumeReachThePlayingVoice) {
    AudioSource* source = NewSource(tenth);
    source->Play();
    const VoiceId first = output->Last()->Id;
    world.Step(0.05);
    source->Play();  // from the start again
    EXPECT_TRUE(output->Find(first)->Stopped);
    EXPECT_NEAR(source->Time(), 0.f, 1e-6f);
    // This is 0.13 s after the first Play, past the clip's length, but only 0.08 s after the
    // second.
    world.Step(0.08);
    EXPECT_TRUE(source->IsPlaying()) << "the restarted clip has its whole length";

    // Volume is held between 0 and 1: 3 becomes 1 here, and -1 becomes 0 below.
    source->SetVolume(3.f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.f);
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(output->Last()->LastVolume, 0.25f);
    source->SetVolume(-1.f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.f);

    source->SetClip(ConstantClip("other", 1.f));
    EXPECT_TRUE(output->Last()->Stopped);
    EXPECT_FALSE(source->IsPlaying());
    // The count stays at the two voices of the earlier Play calls.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_EQ(output->TotalStarted(), 2u) << "no clip, nothing to play";
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideFollowTheVolumeAndStopWithTheSource) {
    AudioSource* source = NewSource(nullptr);
    source->SetVolume(0.8f);
    // A one-shot's volume is the source's times its own: 0.8 * 0.5 = 0.4. The long shot below
    // would get 0.8 * 4 = 3.2 and is cut to 1.
    source->PlayOneShot(tenth, 0.5f);
    const VoiceId shortShot = output->Last()->Id;
    EXPECT_FLOAT_EQ(output->Last()->Volume, 0.4f);
    source->PlayOneShot(ConstantClip("long", 1.f), 4.f);
    const VoiceId longShot = output->Last()->Id;
    EXPECT_FLOAT_EQ(output->Last()->Volume, 1.f) << "capped at full volume";
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the source's clip";

    // The shot keeps its own factor of 0.5, so its voice goes to 0.5 * 0.5 = 0.25.
    source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(output->Find(shortShot)->LastVolume, 0.25f);
    world.Step(0.2);  // the short one has run out
    source->Stop();
    EXPECT_FALSE(output->Find(shortShot)->Stopped);
    EXPECT_TRUE(output->Find(longShot)->Stopped);
}

TEST_F(AudioSourceTest, VoicesStayOnTheOutputTheyStartedOnAndTheMasterVolumeIsForwarded) {
    AudioSource* source = NewSource(tenth);
    source->SetLoop(true);
    source->Play();
    const VoiceId id = output->Last()->Id;
    auto mixer = std::make_shared<AudioMixer>();
    Audio::SetMasterVolume(2.f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.f);
    Audio::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(output->MasterVolume(), 0.5f);
    // The loop is still playing on the old output. Stop must reach it there, while the next Play
    // goes to the mixer.
    Audio::SetOutput(mixer);
    source->Stop();
    EXPECT_TRUE(output->Find(id)->Stopped);
    source->Play();
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    EXPECT_EQ(output->TotalStarted(), 1u);

    Audio::Reset();
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.f);
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(&Audio::Output()), nullptr);
    // The output has been replaced once more, yet the voice must still be stopped on the mixer,
    // where it started.
    source->Stop();
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}

TEST(NullAudioOutputTest, KeepsTheLatestVoicesAndCountsTheWholeRun) {
    // Room for three records. Five voices start below, alternating a, b, a, b, a at times 0 to 4,
    // so the oldest one kept is the third, at 2.0. The totals still count the two forgotten ones.
    NullAudioOutput out(3);
    const auto a = EngineTest::ConstantClip("a", 0.1f);
    const auto b = EngineTest::ConstantClip("b", 0.1f);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(out.StartVoice({i % 2 ? b : a, 0.5f, 1.f, false, i * 1.0}));
    // A voice without a clip gets id 0 and is not counted.
    EXPECT_EQ(out.StartVoice({nullptr, 1.f, 1.f, false, 0.0}), 0u);
    const auto played = out.Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played.front().Id, ids[2]);
    EXPECT_DOUBLE_EQ(played.front().StartTime, 2.0);
    EXPECT_EQ(out.TotalStarted(), 5u);
    EXPECT_EQ(out.CountOf("a"), 3u);
    EXPECT_EQ(out.CountOf("b"), 2u);
    EXPECT_FALSE(out.Find(ids[0]));
    out.StopVoice(ids[0]);  // forgotten: nothing
    out.StopVoice(ids[4]);
    EXPECT_TRUE(out.Find(ids[4])->Stopped);
    out.Clear();
    EXPECT_EQ(out.TotalStarted(), 0u);
    const VoiceId next = out.StartVoice({a, 1.f, 1.f, true, 9.0});
    // Clear resets the count but not the ids, so an id held from before cannot match a new voice.
    EXPECT_GT(next, ids[4]);
    EXPECT_TRUE(out.Find(next)->Loop);
}

}  // namespace
