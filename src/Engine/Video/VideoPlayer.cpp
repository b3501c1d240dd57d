/*
 * Advances a playback clock in Update and derives the frame number from it. Play, Pause and Stop
 * set the state flags, which are never both true; Update does the moving and raises the end event.
 */
#include "Engine/Video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Loop/World.h"
#include "Engine/Time/Time.h"

namespace Engine {

std::uint64_t VideoClip::FrameCount() const {
    if (Length <= 0.0 || FrameRate <= 0.0)
        return 1;
    // A partial last frame counts: 2.01 s at 30 fps gives 61 frames, while the 1e-9 keeps rounding
    // noise just above 60 from adding one.
    return std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(Length * FrameRate - 1e-9)));
}

void VideoPlayer::SetClip(VideoClip clip) {
    _clip = std::move(clip);
    _playing = _paused = false;
    _time = 0.0;
    _completedLoops = 0;
}

void VideoPlayer::Play() {
    if (_playing)
        return;
    if (!_paused && _time >= _clip.Length)
        _time = 0.0;  // a finished clip plays again
    _playing = true;
    _paused = false;
    _playFrame = Time::FrameCount();
}

void VideoPlayer::Pause() {
    if (!_playing)
        return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = _paused = false;
    _time = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    // NaN becomes 0 first, since the comparisons in clamp would let it through.
    _time = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, std::max(0.0, _clip.Length));
}

std::uint64_t VideoPlayer::Frame() const {
    const std::uint64_t frame =
        static_cast<std::uint64_t>(std::floor(_time * _clip.FrameRate + 1e-9));
    // At the end of a 2 s clip at 30 fps the floor gives 60, but the last index is 59.
    return std::min(frame, _clip.FrameCount() - 1);
}

void VideoPlayer::Awake() {
    if (_playOnAwake)
        Play();
}

void VideoPlayer::Update() {
    if (!_playing || Time::FrameCount() == _playFrame)
        return;
    const TimeState& time = World::Current().GetTime();  // in double: no drift over long clips
    const double dt =
        (_timeSource == VideoTimeSource::RealTime ? time.UnscaledDeltaTime : time.DeltaTime) *
        static_cast<double>(_speed);
    _time += std::max(0.0, dt);
    if (_time + 1e-9 < _clip.Length)
        return;
    ++_completedLoops;
    if (_looping && _clip.Length > 0.0) {
        // Keeps the overshoot: 2.05 s in a 2 s clip continues at 0.05 s.
        _time = std::fmod(_time, _clip.Length);
    } else {
        _time = std::max(0.0, _clip.Length);
        _playing = false;
    }
    // Raised last, so that a listener's Play, Stop or SetClip is not overwritten.
    _loopPointReached.Invoke(*this);
}

void VideoPlayer::OnDisable() {
    Pause();
}

}  // namespace Engine
