#pragma once
// The process-wide audio settings: the output every audio source plays through, and the master
// volume. They are global rather than per World because the audio device outlives worlds (tests
// and scene changes create new ones); a source stops its voices when it is disabled or destroyed,
// so a world that goes away leaves nothing playing. By default the output is a NullAudioOutput.
// Main thread only.
#include <memory>

#include "Engine/Audio/AudioOutput.h"
#include "Engine/Audio/NullAudioOutput.h"

namespace Engine {

class Audio {
public:
    Audio() = delete;

    static AudioOutput& Output();
    static std::shared_ptr<AudioOutput> SharedOutput();
    // Voices already playing stay on the output they started on. nullptr installs a new null
    // output.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    // Installs a fresh recording null output and returns it (tests, headless runs).
    static std::shared_ptr<NullAudioOutput> UseNullOutput();

    // 0..1 (clamped), applied by the output to every voice.
    static float MasterVolume();
    static void SetMasterVolume(float volume);

    // A fresh null output and master volume 1.
    static void Reset();
};

}  // namespace Engine
