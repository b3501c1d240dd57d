#pragma once
// A software mixer: an AudioOutput whose voices are summed into a buffer on request. The desktop
// front-end installs one and calls Mix from its audio device's callback; the main thread starts,
// changes and stops voices meanwhile.
//
// Threads: one mutex guards the voice table. The main thread holds it only to write one slot;
// Mix holds it for one buffer (16 voices of 512 frames take tens of microseconds). Voices live in a
// fixed table of slots, so Mix never allocates, and a finished voice keeps its clip until the main
// thread reuses the slot: clips are never freed on the audio thread.
//
// Mixing: each voice reads its clip with linear interpolation at pitch × clip rate / output
// rate, times its volume and the master volume; mono clips go to every channel, stereo clips to
// the first two (or averaged into a mono output). The sum is clipped to -1..1. A non-looping
// voice ends when its clip has run out; a looping one wraps. With every slot busy, a new voice
// takes the slot of the oldest non-looping voice (of the oldest voice when all loop).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Audio/AudioOutput.h"

namespace Engine {

class AudioMixer final : public AudioOutput {
public:
    explicit AudioMixer(std::size_t maxVoices = 64);

    VoiceId StartVoice(const VoiceStart& voice) override;
    void StopVoice(VoiceId id) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetMasterVolume(float volume) override;

    // Audio thread (or any thread): overwrites frames × channels interleaved samples of out with
    // the next stretch of every playing voice. Silence for a bad format.
    void Mix(float* out, std::size_t frames, int channels, int sampleRate);

    // Voices still playing.
    std::size_t VoiceCount() const;
    bool IsPlaying(VoiceId id) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;
        VoiceId Id = 0;  // 0: free slot
        bool Active = false;
        bool Loop = false;
        float Volume = 1.f;
        float Pitch = 1.f;
        double Position = 0.0;  // in clip frames
    };

    Voice* Lookup(VoiceId id);
    const Voice* Lookup(VoiceId id) const;
    void MixVoice(Voice& voice, float* out, std::size_t frames, int channels, int sampleRate,
                  float gain);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    float _master = 1.f;
};

}  // namespace Engine
