// The audio device's callback (16 voices mixed into 512 stereo frames) and the load of the sound
// table (parsing it and synthesising every clip).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Game/Data/SoundsData.h"

namespace {

void BM_Mix16Voices512Frames(benchmark::State& state) {
    constexpr int kRate = 44100;
    std::vector<float> tone(kRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / kRate));
    const auto clip = Engine::AudioClip::Create("tone", tone, kRate);
    Engine::AudioMixer mixer;
    for (int v = 0; v < 16; ++v)  // looping, with pitches that need interpolation and resampling
        mixer.StartVoice({clip, 0.05f, 0.75f + 0.05f * v, true, 0.0});
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512, 2, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_Mix16Voices512Frames)->Unit(benchmark::kMicrosecond);

void BM_LoadAndSynthesiseSoundTable(benchmark::State& state) {
    std::size_t frames = 0;
    for (auto _ : state) {
        const auto data = Gulpa::LoadSoundsData("Sounds");
        frames = 0;
        for (const auto& effect : data->m_SoundEffectArray)
            frames += effect.audioClip->Frames();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoadAndSynthesiseSoundTable)->Unit(benchmark::kMillisecond);

}  // namespace
