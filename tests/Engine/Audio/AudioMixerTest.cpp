/*
 * Checks the numbers AudioMixer produces by mixing short, known clips into a buffer and reading
 * the samples back. Most clips hold a constant value at 1000 Hz, so expected levels and lengths
 * can be worked out by hand. Voices are started with a clip, a volume, a pitch and a loop flag,
 * and advance only when Mix is called, which makes the tests exact without a clock. The last test
 * gives up that control and runs the mixer from two threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"

using namespace Engine;

namespace {

// Computed in double precision so that the phase stays accurate over the clip and the crests reach
// 1 within the tolerance used below.
std::shared_ptr<const AudioClip> Sine(float hz, int rate, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(
            std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::Create("sine", std::move(s), rate);
}

// The sample count is frames times channels, because the channels are interleaved; frames counts
// moments in time, not values.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames, int rate = 1000,
                                          int channels = 1) {
    return AudioClip::Create("dc", std::vector<float>(frames * channels, value), rate, channels);
}

// The buffer is filled with 7, a value outside the mixer's range, so a sample that Mix leaves
// unwritten or merely adds to shows up even where silence is expected.
std::vector<float> MixOnce(AudioMixer& mixer, std::size_t frames, int channels = 1,
                           int rate = 1000) {
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 7.f);
    mixer.Mix(out.data(), frames, channels, rate);
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(AudioMixerTest, ASineAtAVolumePeaksAtThatVolumeTimesTheMaster) {
    const auto sine = Sine(441.f, 44100, 0.1f);  // 100 samples a period: the crest is a sample
    // At 100 samples a period, sample 25 is exactly the crest, so the peak isn't lost between
    // samples. The 2048 frames cover some 20 periods, and the last pair should peak at 0.8 x 0.5 =
    // 0.4.
    for (auto [volume, master] : {std::pair{1.f, 1.f}, {0.5f, 1.f}, {0.25f, 1.f}, {0.8f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << volume << " x " << master);
        AudioMixer mixer;
        mixer.SetMasterVolume(master);
        mixer.StartVoice({sine, volume, 1.f, false, 0.0});
        EXPECT_NEAR(Peak(MixOnce(mixer, 2048, 2, 44100)), volume * master, 1e-5f);
    }
}

TEST(AudioMixerTest, VoicesSumAndTheSumIsClippedToFullScale) {
    AudioMixer mixer;
    mixer.StartVoice({Constant(0.3f, 100), 1.f, 1.f, false, 0.0});
    mixer.StartVoice({Constant(0.4f, 100), 0.5f, 1.f, false, 0.0});
    // 0.3 at full volume plus 0.4 at half volume is 0.5. With the third voice the sum would be
    // 1.4, which is held at exactly 1 and doesn't wrap or scale the others down.
    auto out = MixOnce(mixer, 10);
    for (float s : out)
        ASSERT_NEAR(s, 0.5f, 1e-6f);
    mixer.StartVoice({Constant(0.9f, 100), 1.f, 1.f, false, 0.0});
    out = MixOnce(mixer, 10);
    for (float s : out)
        ASSERT_EQ(s, 1.f);
}

TEST(AudioMixerTest, PitchAndSampleRatesSetHowLongAVoiceLasts) {
    struct Case {
        int ClipRate;
        float Pitch;
        std::size_t Frames;  // output frames at 1000 Hz with sound in them
    };
    // The length is clip frames x 1000 / (clip rate x pitch): 100 frames at 500 Hz last 200 output
    // frames, at pitch 2 and 1000 Hz only 50.
    for (const Case& c : {Case{1000, 1.f, 100}, Case{1000, 2.f, 50}, Case{1000, 0.5f, 200},
                          Case{500, 1.f, 200}, Case{2000, 1.f, 50}}) {
        SCOPED_TRACE(testing::Message() << c.ClipRate << " Hz at pitch " << c.Pitch);
        AudioMixer mixer;
        mixer.StartVoice({Constant(1.f, 100, c.ClipRate), 1.f, c.Pitch, false, 0.0});
        // 400 frames are twice the longest case, so the voice must also have been removed by the
        // end of this one call.
        const auto out = MixOnce(mixer, 400);
        const auto sounding = static_cast<std::size_t>(
            std::count_if(out.begin(), out.end(), [](float s) { return s > 0.f; }));
        EXPECT_EQ(sounding, c.Frames);
        EXPECT_EQ(mixer.VoiceCount(), 0u);
    }
}

TEST(AudioMixerTest, AFinishedVoiceEndsAndALoopWraps) {
    AudioMixer mixer;
    const VoiceId once = mixer.StartVoice({Constant(0.5f, 10), 1.f, 1.f, false, 0.0});
    // The voice ends in the call that uses its last frame, not in the next one that finds nothing
    // left.
    MixOnce(mixer, 10);  // exactly the clip
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(Peak(MixOnce(mixer, 10)), 0.f);

    std::vector<float> ramp(10);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 10.f;
    const VoiceId loop =
        mixer.StartVoice({AudioClip::Create("ramp", ramp, 1000), 1.f, 1.f, true, 0.0});
    // 25 frames are two and a half passes over the ramp, so the wrap falls inside one buffer. The
    // next call has to go on at ramp[5], which shows that the position is kept between calls.
    const auto first = MixOnce(mixer, 25);
    const auto second = MixOnce(mixer, 5);
    for (std::size_t i = 0; i < 25; ++i)
        ASSERT_NEAR(first[i], ramp[i % 10], 1e-6f) << i;
    EXPECT_NEAR(second[0], ramp[5], 1e-6f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // 30 frames have been mixed, three whole passes. With looping off the voice plays one more
    // pass of 10 and ends, so the flag can be changed on a running voice without cutting it.
    mixer.SetVoiceLoop(loop, false);
    MixOnce(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(loop));
}

TEST(AudioMixerTest, StopVolumeAndChannelLayouts) {
    AudioMixer mixer;
    const VoiceId mono = mixer.StartVoice({Constant(0.5f, 1000), 1.f, 1.f, false, 0.0});
    auto out = MixOnce(mixer, 4, 2);
    EXPECT_EQ(out, std::vector<float>(8, 0.5f)) << "mono goes to both channels";
    mixer.SetVoiceVolume(mono, 0.5f);
    EXPECT_NEAR(MixOnce(mixer, 4)[0], 0.25f, 1e-6f);
    mixer.StopVoice(mono);
    EXPECT_EQ(Peak(MixOnce(mixer, 4)), 0.f);

    // Left and right differ, so swapped or merged channels would be noticed. The 200 interleaved
    // values make 100 frames.
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i)
        lr.insert(lr.end(), {0.2f, 0.6f});
    const auto stereo = AudioClip::Create("lr", lr, 1000, 2);
    ASSERT_EQ(stereo->Frames(), 100u);
    mixer.StartVoice({stereo, 1.f, 1.f, false, 0.0});
    out = MixOnce(mixer, 2, 2);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[1], 0.6f, 1e-6f);
    EXPECT_NEAR(MixOnce(mixer, 2, 1)[0], 0.4f, 1e-6f) << "averaged into mono";

    // The stereo voice has used only 4 of its 100 frames and is still active, so the zeros come
    // from the rate and not from a lack of sound. The buffer has to be written even then, or the
    // 7s would remain.
    EXPECT_EQ(MixOnce(mixer, 3, 1, 0), std::vector<float>(3, 0.f)) << "a bad rate is silence";
    // Create answers unusable parameters with a null clip, so callers have to check its result.
    EXPECT_FALSE(AudioClip::Create("x", {0.f}, 1000, 3));
    EXPECT_FALSE(AudioClip::Create("x", {0.f}, 0, 1));
}

TEST(AudioMixerTest, AFullTableGivesTheOldestNonLoopingVoiceSlotAway) {
    // With two slots the third start needs one that is taken. Music is the oldest voice but loops,
    // so it is passed over and the older effect gives way at once, without a Mix in between.
    AudioMixer mixer(2);
    const VoiceId music = mixer.StartVoice({Constant(0.1f, 1000), 1.f, 1.f, true, 0.0});
    const VoiceId older = mixer.StartVoice({Constant(0.1f, 1000), 1.f, 1.f, false, 0.0});
    const VoiceId newer = mixer.StartVoice({Constant(0.1f, 1000), 1.f, 1.f, false, 0.0});
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(older));
    EXPECT_TRUE(mixer.IsPlaying(newer));
    // Id 0 is the answer when no voice was started.
    EXPECT_EQ(mixer.StartVoice({nullptr, 1.f, 1.f, false, 0.0}), 0u);
}

// The audio thread mixes without pause while the main thread starts, changes and stops voices.
// Run under ThreadSanitizer as well.
TEST(AudioMixerTest, MixingOnTheAudioThreadWhileTheMainThreadStartsVoices) {
    AudioMixer mixer(16);
    std::atomic<bool> done = false;
    std::atomic<bool> outOfRange = false;
    std::atomic<int> buffers = 0;
    std::thread audio([&] {
        std::vector<float> out(256 * 2);
        while (!done) {
            mixer.Mix(out.data(), 256, 2, 48000);
            // Written as a negated range check so that a NaN, for which both comparisons are
            // false, counts as out of range too.
            for (float s : out)
                if (!(s >= -1.f && s <= 1.f))
                    outOfRange = true;
            ++buffers;
        }
    });
    const auto blip = Constant(0.3f, 50, 44100);
    std::vector<VoiceId> loops;
    for (int i = 0; i < 3000; ++i) {
        // Thirty loops are asked for in a table of 16, and those at i = 0, 1100 and 2200 are
        // stopped right away. Some of the stored ids may therefore no longer belong to a voice
        // when they are stopped again at the end.
        const bool loop = i % 100 == 0;
        const VoiceId id = mixer.StartVoice({blip, 0.5f, 1.f + (i % 3) * 0.5f, loop, 0.0});
        if (loop)
            loops.push_back(id);
        if (i % 7 == 0)
            mixer.SetVoiceVolume(id, 0.2f);
        if (i % 11 == 0)
            mixer.StopVoice(id);
    }
    // The main thread may finish its starts before the other has mixed much; waiting for 20
    // buffers makes sure mixing really took place.
    while (buffers < 20)
        std::this_thread::yield();
    done = true;
    // Joining first leaves this thread as the only user of the mixer for the final stops and the
    // last mix.
    audio.join();
    EXPECT_FALSE(outOfRange);
    for (VoiceId id : loops)
        mixer.StopVoice(id);
    // The slowest voice, at pitch 1, lasts 50 x 48000 / 44100, about 55 frames, so 256 frames are
    // enough for whatever was still sounding to end.
    MixOnce(mixer, 256, 2, 48000);
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "every non-looping voice ran out";
}

}  // namespace
