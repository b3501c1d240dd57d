#pragma once
// The output of runs without an audio device: nothing is heard, and every voice is recorded
// (clip name, volume, pitch, loop, start time, and what happened to it later) for tests and the
// headless autoplay. The record keeps the latest `capacity` voices; the counts cover the whole
// run, so a long autoplay does not grow without bound. Main thread only.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Engine/Audio/AudioOutput.h"

namespace Engine {

struct PlayedVoice {
    VoiceId Id = 0;
    std::string Clip;
    float Volume = 1.f;  // at the start
    float Pitch = 1.f;   // at the start
    bool Loop = false;   // at the start
    double StartTime = 0.0;
    float LastVolume = 1.f;  // after the latest change
    float LastPitch = 1.f;
    bool LastLoop = false;
    bool Stopped = false;  // stopped by its source (a clip that ran out is not)
};

class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(std::size_t capacity = 4096);

    VoiceId StartVoice(const VoiceStart& voice) override;
    void StopVoice(VoiceId id) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void SetVoiceLoop(VoiceId id, bool loop) override;
    void SetMasterVolume(float volume) override { _master = volume; }

    // Oldest first.
    std::vector<PlayedVoice> Played() const { return {_played.begin(), _played.end()}; }
    const PlayedVoice* Find(VoiceId id) const;
    const PlayedVoice* Last() const { return _played.empty() ? nullptr : &_played.back(); }
    std::size_t TotalStarted() const { return _total; }
    // Voices started with a clip of this name, over the whole run.
    std::size_t CountOf(const std::string& clip) const;
    float MasterVolume() const { return _master; }
    void Clear();

private:
    PlayedVoice* Lookup(VoiceId id);

    std::size_t _capacity;
    std::deque<PlayedVoice> _played;  // ids ascend by one from front to back
    std::map<std::string, std::size_t, std::less<>> _counts;
    std::size_t _total = 0;
    VoiceId _nextId = 1;
    float _master = 1.f;
};

}  // namespace Engine
