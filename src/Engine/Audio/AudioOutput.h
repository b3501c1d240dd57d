#pragma once
// Where audio sources send their voices. A front-end implements it (the desktop game installs an
// AudioMixer that its audio device pulls from); headless runs and tests use NullAudioOutput,
// which records what played. Every operation is called on the main thread.
//
// A voice is one playback of a clip. It ends by itself when a non-looping clip has run out, or
// when stopped; operations on a voice that has ended (or on id 0) do nothing.
#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

using VoiceId = std::uint64_t;  // 0: no voice

struct VoiceStart {
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.f;  // 0..1, before the master volume
    float Pitch = 1.f;   // playback speed: 2 plays an octave up in half the time
    bool Loop = false;
    double StartTime = 0.0;  // real seconds of the world (Time::UnscaledTime) at the start
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Returns the new voice's id; 0 when there is no clip.
    virtual VoiceId StartVoice(const VoiceStart& voice) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoicePitch(VoiceId id, float pitch) = 0;
    virtual void SetVoiceLoop(VoiceId id, bool loop) = 0;
    // Scales every voice, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace Engine
