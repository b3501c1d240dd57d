/*
 * Drives SoundsController's static entry points in a simulated world: effects on pooled child
 * sources, delayed effects, looping music with its fade, and the cases with switches off, entries
 * missing or no instance. Tests call the statics, let the world run, then compare the controller's
 * child sources and idle count with the voices recorded by the null output. Setup order matters: a
 * custom table has to be in place before Controller() first runs, and both switches start off, so
 * tests that want sound go through SwitchedOn(). The controller keeps static state, which the
 * fixture resets before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Audio/SoundsController.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Time/Time.h"
#include "Game/GameTestSupport.h"

using Gulpa::SoundsController;
using Gulpa::SoundType;

namespace {

// A gameplay-like world at 50 fps with the built-in sound table (or one a test writes), the
// audio recorded by a null output, and the controller created on first use.
class SoundsControllerTest : public GameTest::GameDataTest {
protected:
    // At 50 fps a step lasts 0.02 s, and the time margins in the tests are chosen around that
    // step.
    SoundsControllerTest() {
        Engine::Application::SetTargetFrameRate(50);
        SoundsController::Reset();
    }
    // The body runs before the members are destroyed, so the world and the controller in it still
    // exist while the static state is cleared. The frame rate must not stay at 50 for tests that
    // follow in the same process.
    ~SoundsControllerTest() override {
        SoundsController::Reset();
        Engine::Audio::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }

    // Creation is put off until the first call so that a test can install its own table, or call
    // the statics with no instance, beforehand. The pointer is cached and not cleared when the
    // object is destroyed, so don't call this after destroying the controller.
    SoundsController& Controller() {
        if (!controller)
            controller =
                Engine::GameObject::Create("SoundsController")->AddComponent<SoundsController>();
        return *controller;
    }
    // The instance has to exist before the switches are set, because the setters have no effect
    // without one.
    SoundsController& SwitchedOn() {
        SoundsController& c = Controller();
        SoundsController::SetBgMusicState(true);
        SoundsController::SetGameSoundEffectsState(true);
        return c;
    }
    // Writes the table into the temporary folder and makes that folder the resource root. Call it
    // before Controller(), which otherwise comes up with the built-in table.
    void UseTable(std::string_view json) {
        assets.Write("Sounds.json", json);
        Engine::Resources::SetRoot(assets.Path());
    }
    // Returns the sources in child order, so comparing two results tells whether the very same
    // sources are still in use. It goes through Controller() and therefore creates the controller
    // if there is none yet.
    std::vector<Engine::AudioSource*> Children(std::string_view name) {
        std::vector<Engine::AudioSource*> found;
        Engine::Transform& t = Controller().GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            if (t.GetChild(i).GetGameObject().Name() == name)
                found.push_back(t.GetChild(i).GetGameObject().GetComponent<Engine::AudioSource>());
        return found;
    }
    // Only for types that have an entry with a clip in the current table; the result of Find is
    // used unchecked.
    float LengthOf(SoundType type) { return Controller().Data().Find(type)->audioClip->Length(); }

    Engine::World world;
    // Keeping a share of the output lets the tests read the recorded voices directly.
    std::shared_ptr<Engine::NullAudioOutput> output = Engine::Audio::UseNullOutput();
    GameTest::TempFolder assets;
    SoundsController* controller = nullptr;
};

TEST_F(SoundsControllerTest, AnEffectPlaysAtFullVolumeAndItsSourceIsReusedAfterItsClip) {
    SwitchedOn();
    SoundsController::PlaySound(SoundType::Col_Gun);
    auto sources = Children("OneShotAudio");
    ASSERT_EQ(sources.size(), 1u);
    Engine::AudioSource* source = sources[0];
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 1.f) << "the multiplier of 10 is capped";
    EXPECT_FLOAT_EQ(source->Pitch(), 1.f);
    EXPECT_FALSE(source->Loop());
    EXPECT_FALSE(source->PlayOnAwake());
    ASSERT_TRUE(output->Last());
    EXPECT_EQ(output->Last()->Clip, "Col_Gun");
    EXPECT_FLOAT_EQ(output->Last()->Volume, 1.f);
    EXPECT_EQ(Controller().IdleSourceCount(), 0u);

    // A source returns to the pool half a second after its clip's length. The two runs end 0.03 s
    // before and 0.01 s after that moment, so the return is pinned to within about two frames.
    const double recycle = LengthOf(SoundType::Col_Gun) + 0.5;
    world.RunFor(recycle - 0.03);
    EXPECT_EQ(Controller().IdleSourceCount(), 0u);
    EXPECT_FALSE(source->IsPlaying()) << "the clip itself is long over";
    world.RunFor(0.04);
    EXPECT_EQ(Controller().IdleSourceCount(), 1u);
    // Going idle also drops the clip, so a pooled source holds no reference to the last sound.
    EXPECT_FALSE(source->Clip());

    // The multiplier is static and read when an effect starts. At 0.5 it is below the cap of 1, so
    // it reaches the source unchanged.
    SoundsController::VolumeMultiplier = 0.5f;
    SoundsController::PlaySound(SoundType::Col_Bomb);
    EXPECT_EQ(Children("OneShotAudio"), sources) << "the idle source is taken again";
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(output->Last()->Clip, "Col_Bomb");
    EXPECT_EQ(output->TotalStarted(), 2u);
}

TEST_F(SoundsControllerTest, TenOverlappingEffectsMakeTenSourcesThatAllComeBackAndAreReused) {
    SwitchedOn();
    // The ten starts are spread over only 0.2 s, less than the half second a source is held beyond
    // its clip, so none can be recycled in between and each call needs a new one.
    for (int i = 0; i < 10; ++i) {
        SoundsController::PlaySound(SoundType::Col_SMG);
        world.Step();
    }
    EXPECT_EQ(Children("OneShotAudio").size(), 10u);
    for (const Engine::PlayedVoice& v : output->Played())
        EXPECT_FALSE(v.Stopped) << "no effect cuts another off";
    // Counted from after the last start, this wait covers the youngest effect too, so the whole
    // pool is idle again.
    world.RunFor(LengthOf(SoundType::Col_SMG) + 0.5);
    EXPECT_EQ(Controller().IdleSourceCount(), 10u);
    // No step runs between these calls, so no source can come back meanwhile: ten calls take
    // exactly the ten idle ones, leaving the pool empty without growing it.
    for (int i = 0; i < 10; ++i)
        SoundsController::PlaySound(SoundType::CoinCollect);
    EXPECT_EQ(Children("OneShotAudio").size(), 10u);
    EXPECT_EQ(Controller().IdleSourceCount(), 0u);
    EXPECT_EQ(output->CountOf("CoinCollect"), 10u);
}

TEST_F(SoundsControllerTest, SwitchedOffOrUnknownEffectsTouchNoSourceAndLogNothing) {
    UseTable(R"({"m_SoundEffectArray": [
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 800, "Duration": 0.05}]}}]})");
    Controller();
    log.Clear();  // the table's own warnings about the missing types
    SoundsController::PlaySound(SoundType::ButtonClick);  // effects still off
    SoundsController::SetGameSoundEffectsState(true);
    SoundsController::PlaySound(SoundType::Col_Nuke);  // no entry
    SoundsController::PlayDelayedSound(SoundType::Col_Nuke, 0.1f);
    // Runs past the 0.1 s delay, so the delayed call has had its chance to create a source or log
    // something.
    world.RunFor(0.2);
    EXPECT_TRUE(Children("OneShotAudio").empty());
    EXPECT_EQ(output->TotalStarted(), 0u);
    EXPECT_TRUE(log.Lines.empty());

    SoundsController::PlaySound(SoundType::ButtonClick);
    // The clip lasts 0.05 s and is recycled at 0.55 s, so one second is enough for the source to
    // become idle before effects are switched off.
    world.RunFor(1.0);
    SoundsController::SetGameSoundEffectsState(false);
    SoundsController::PlaySound(SoundType::ButtonClick);
    EXPECT_EQ(Controller().IdleSourceCount(), 1u) << "the idle source stays in the pool";
    EXPECT_EQ(output->TotalStarted(), 1u);
}

TEST_F(SoundsControllerTest, OfTwoEntriesOfATypeTheFirstPlays) {
    UseTable(R"({"m_SoundEffectArray": [
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 800, "Duration": 0.05}]}},
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 400, "Duration": 2.0}]}}]})");
    SwitchedOn();
    SoundsController::PlaySound(SoundType::ButtonClick);
    ASSERT_EQ(Children("OneShotAudio").size(), 1u);
    EXPECT_NEAR(Children("OneShotAudio")[0]->Clip()->Length(), 0.05f, 1e-4f);
    // The first entry is recycled at 0.05 + 0.5 = 0.55 s, the second would be at 2.5 s. An idle
    // source after 0.6 s therefore shows that the first entry's length was used for the timer as
    // well as for the clip.
    world.RunFor(0.6);
    EXPECT_EQ(Controller().IdleSourceCount(), 1u) << "recycled after the first clip's length";
}

TEST_F(SoundsControllerTest, ADelayedEffectWaitsInGameTime) {
    SwitchedOn();
    SoundsController::PlayDelayedSound(SoundType::Col_C4, 0.3f);
    world.RunFor(0.28);
    EXPECT_EQ(output->TotalStarted(), 0u);
    // At scale 0 a full second passes without using up the delay. Of the 0.3 s, 0.28 had gone
    // before the pause, so the 0.04 s afterwards reaches 0.32 and the effect starts.
    Engine::Time::SetTimeScale(0.f);
    world.RunFor(1.0);
    EXPECT_EQ(output->TotalStarted(), 0u) << "paused with the game";
    Engine::Time::SetTimeScale(1.f);
    world.RunFor(0.04);
    ASSERT_EQ(output->TotalStarted(), 1u);
    EXPECT_EQ(output->Last()->Clip, "Col_C4");

    SoundsController::PlayDelayedSound(SoundType::Col_C4, 0.1f);
    SoundsController::SetGameSoundEffectsState(false);  // read when the delay is over
    world.RunFor(0.2);
    EXPECT_EQ(output->TotalStarted(), 1u);
}

TEST_F(SoundsControllerTest, MusicLoopsOnOneSourceIsReplacedAndFadesOutLinearly) {
    SwitchedOn();
    SoundsController::PlayMusicSound(SoundType::BackgroundMusic);
    ASSERT_EQ(Children("BgmAudio").size(), 1u);
    Engine::AudioSource* music = Controller().MusicSource();
    EXPECT_EQ(Children("BgmAudio")[0], music);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->PlayOnAwake());
    EXPECT_FLOAT_EQ(music->Volume(), 1.f);
    // Music reuses a single source, so only the voice id can later tell the replaced sound from
    // the new one.
    const Engine::VoiceId first = output->Last()->Id;
    EXPECT_EQ(output->Last()->Clip, "BackgroundMusic");
    EXPECT_TRUE(output->Last()->Loop);
    world.RunFor(10.0);
    EXPECT_TRUE(music->IsPlaying());

    SoundsController::PlayMusicSound(SoundType::LevelComplete);
    EXPECT_EQ(Children("BgmAudio").size(), 1u);
    EXPECT_TRUE(output->Find(first)->Stopped);
    EXPECT_EQ(output->Last()->Clip, "LevelComplete");
    EXPECT_TRUE(output->Last()->Loop);

    SoundsController::StopMusicSound(1.f);
    // Half of a 1 s fade from volume 1 leaves 0.5; the tolerance of 0.03 allows for a frame of
    // 0.02 either way. The output must have received the same volume as the source, not just the
    // value at the start.
    world.RunFor(0.5);
    EXPECT_NEAR(music->Volume(), 0.5f, 0.03f);
    EXPECT_NEAR(output->Last()->LastVolume, music->Volume(), 1e-6f);
    EXPECT_TRUE(music->IsPlaying());
    // Brings the total to 1.02 s, one frame beyond the end of the fade, where the source is
    // stopped rather than left playing silently.
    world.RunFor(0.52);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(output->Last()->Stopped);

    SoundsController::PlayMusicSound(SoundType::BackgroundMusic);
    SoundsController::StopMusicSound(1.f);
    world.RunFor(0.5);
    SoundsController::PlayMusicSound(SoundType::BackgroundMusic);  // ends the fade
    // The old fade would have ended 0.5 s into this run. Music still playing at full volume shows
    // that the new start cancelled it and restored the volume.
    world.RunFor(1.0);
    EXPECT_FLOAT_EQ(music->Volume(), 1.f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundsControllerTest, MusicSwitchedOffOrWithoutAClipIsLoggedAndCreatesNoSource) {
    UseTable(R"({"m_SoundEffectArray": [
        {"type": "ButtonClick", "clip": {"Notes": [{"Frequency": 800, "Duration": 0.05}]}}]})");
    Controller();
    log.Clear();
    SoundsController::StopMusicSound(1.f);  // no music source yet: nothing
    SoundsController::PlayMusicSound(SoundType::BackgroundMusic);
    SoundsController::SetBgMusicState(true);
    SoundsController::PlayMusicSound(SoundType::BackgroundMusic);
    // Two lines for three calls: stopping without a source is silent, playing while switched off
    // gives a plain log line, and playing a type without a clip gives an error. The switch is
    // checked first, otherwise the first play would report the missing clip.
    ASSERT_EQ(log.Lines.size(), 2u);
    EXPECT_EQ(log.Lines[0].Level, Engine::LogLevel::Log);
    EXPECT_EQ(log.Lines[0].Text, "background music :False");
    EXPECT_EQ(log.Lines[1].Level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Lines[1].Text, "AudioClip is null");
    EXPECT_TRUE(Children("BgmAudio").empty());
    EXPECT_FALSE(Controller().MusicSource());
    EXPECT_EQ(output->TotalStarted(), 0u);
}

TEST_F(SoundsControllerTest, WithoutAnInstanceTheEntryPointsDoNothing) {
    auto callEverything = [] {
        SoundsController::SetBgMusicState(true);
        SoundsController::SetGameSoundEffectsState(true);
        SoundsController::PlaySound(SoundType::ButtonClick);
        SoundsController::PlayDelayedSound(SoundType::ButtonClick, 0.f);
        SoundsController::PlayMusicSound(SoundType::BackgroundMusic);
        SoundsController::StopMusicSound(0.f);
    };
    // Sets both switches while no controller exists. The controller created afterwards must still
    // have them off, so the calls are dropped and not remembered for a later instance.
    callEverything();
    EXPECT_EQ(SoundsController::Instance(), &Controller());
    EXPECT_FALSE(Controller().BackgroundMusic()) << "the earlier calls reached nobody";
    EXPECT_FALSE(Controller().SoundEffects());
    Engine::Destroy(&Controller().GetGameObject());
    // The step lets the destruction take effect before Instance() is read again.
    world.Step();
    EXPECT_FALSE(SoundsController::Instance());
    callEverything();
    world.RunFor(0.1);
    EXPECT_EQ(output->TotalStarted(), 0u);
}

TEST_F(SoundsControllerTest, EverySoundOfTheBuiltInTableIsSynthesisedOnceAtLoad) {
    const auto sounds = Gulpa::GameContent::Sounds();
    // Walks the enum by number, so a sound type added without an entry in the built-in table fails
    // here under its own name.
    for (int i = 0; i < Gulpa::kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        SCOPED_TRACE(Gulpa::ToString(type));
        const Gulpa::SoundEffect* effect = sounds->Find(type);
        ASSERT_TRUE(effect);
        ASSERT_TRUE(effect->audioClip);
        EXPECT_EQ(effect->audioClip->Name(), Gulpa::ToString(type));
        EXPECT_EQ(effect->audioClip->SampleRate(), Gulpa::kSoundSampleRate);
        EXPECT_GT(effect->audioClip->Frames(), 0u);
        // A clip holds a whole number of frames, so its length may differ slightly from the length
        // computed from the notes.
        EXPECT_NEAR(effect->audioClip->Length(), effect->clip.Length(), 0.001f);
    }
    EXPECT_EQ(&Controller().Data(), sounds.get()) << "the controller shares the loaded table";
}

}  // namespace
