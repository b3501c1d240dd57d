/*
 * Keeps the current output and master volume in one shared state, and passes the volume on
 * whenever either of them changes.
 */
#include "Engine/Audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct State {
    std::shared_ptr<AudioOutput> Output = std::make_shared<NullAudioOutput>();
    float Master = 1.f;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& Current() {
    static State state;
    return state;
}

}  // namespace

AudioOutput& Audio::Output() {
    return *Current().Output;
}

std::shared_ptr<AudioOutput> Audio::SharedOutput() {
    return Current().Output;
}

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
    State& s = Current();
    s.Output = output ? std::move(output) : std::make_shared<NullAudioOutput>();
    s.Output->SetMasterVolume(s.Master);
}

std::shared_ptr<NullAudioOutput> Audio::UseNullOutput() {
    auto output = std::make_shared<NullAudioOutput>();
    SetOutput(output);
    return output;
}

float Audio::MasterVolume() {
    return Current().Master;
}

void Audio::SetMasterVolume(float volume) {
    State& s = Current();
    // std::clamp would let NaN through, so NaN becomes silence.
    s.Master = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    s.Output->SetMasterVolume(s.Master);
}

void Audio::Reset() {
    // Must come before SetOutput, which hands this volume to the new output.
    Current().Master = 1.f;
    SetOutput(nullptr);
}

}  // namespace Engine
