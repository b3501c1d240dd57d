#pragma once
// A component that plays clips through the current audio output (Engine/Audio/Audio.h).
//
// Playback follows real time, not the game's time scale: as on a phone, sound goes on while the
// game is paused with a time scale of 0. IsPlaying turns false once a non-looping clip has run
// its length (divided by the pitch) in real time; Time() is the position in the clip.
//
// - Play restarts the clip from its beginning; nothing happens without a clip, and a source that
//   is not active and enabled refuses with a warning.
// - Stop ends the clip and every one-shot of the source.
// - PlayOneShot plays a clip alongside, at volume × volumeScale and the present pitch; it does
//   not count for IsPlaying, follows later volume changes and keeps its pitch.
// - Changing the clip stops the playing one. Volume (0..1), pitch and loop changes reach what is
//   playing.
// - With play-on-awake set, the source plays its clip each time it is enabled; disabling or
//   destroying it stops everything it plays.
#include <memory>
#include <vector>

#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Component.h"

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.f;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);  // clamped to kMinPitch..kMaxPitch
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);

    bool IsPlaying() const;
    // Seconds into the clip (wrapped for a loop); 0 when not playing.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::weak_ptr<AudioOutput> Output;
        VoiceId Id = 0;
        float VolumeScale = 1.f;
        double End = 0.0;  // real time
    };

    double Position(double now) const;  // clip seconds, not wrapped
    void Rebase(double now);
    void StopClip();
    void PruneOneShots(double now);
    template <class F>
    void ForMainVoice(F&& f) const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _playOnAwake = true;

    // The clip started by Play: position _position0 at real time _since, moving at _pitch.
    std::weak_ptr<AudioOutput> _output;
    VoiceId _voice = 0;
    bool _playing = false;
    double _position0 = 0.0;
    double _since = 0.0;
    std::vector<OneShot> _oneShots;
};

}  // namespace Engine
