#pragma once
// Plays a video clip as a timeline: nothing is decoded here; the renderer draws the clip's frame
// for Time() (e.g. the frames of an instruction animation). Time runs in real time by default (a
// video does not slow down with the game's time scale) or in game time when asked.
//
// Play starts (or resumes) it; time advances from the frame after the call, whatever the order of
// Updates. At the clip's end a looping player wraps round and a one-shot player stops at the end;
// both raise LoopPointReached. Deactivating the object pauses it; Stop rewinds.
#include <cstdint>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

namespace Engine {

struct VideoClip {
    std::string Name;
    double Length = 0.0;  // seconds
    double FrameRate = 30.0;
    int Width = 0, Height = 0;
    std::uint64_t FrameCount() const;
};

enum class VideoTimeSource { RealTime, GameTime };

class VideoPlayer : public Component {
public:
    const VideoClip& Clip() const { return _clip; }
    // Stops and rewinds.
    void SetClip(VideoClip clip);
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    VideoTimeSource TimeSource() const { return _timeSource; }
    void SetTimeSource(VideoTimeSource source) { _timeSource = source; }
    float PlaybackSpeed() const { return _speed; }
    void SetPlaybackSpeed(float speed) { _speed = speed; }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    double Time() const { return _time; }
    void SetTime(double seconds);
    // The frame shown at Time (0 .. FrameCount - 1).
    std::uint64_t Frame() const;
    // Times the end of the clip was reached since the clip was set.
    int CompletedLoops() const { return _completedLoops; }

    UiEvent<VideoPlayer&>& LoopPointReached() { return _loopPointReached; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    VideoClip _clip;
    bool _looping = false;
    bool _playOnAwake = false;
    VideoTimeSource _timeSource = VideoTimeSource::RealTime;
    float _speed = 1.f;
    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    int _completedLoops = 0;
    std::uint64_t _playFrame = 0;
    UiEvent<VideoPlayer&> _loopPointReached;
};

}  // namespace Engine
