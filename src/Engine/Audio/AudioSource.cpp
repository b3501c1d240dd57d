/*
 * Plays one main clip and overlapping one-shots as voices of the audio output, and works out from
 * the clock, not from the output, how far each has got. Play records a start position and time;
 * IsPlaying and Time derive progress from them, and ForMainVoice uses that to skip a voice that
 * has run out. Outputs are held weakly, so a change to a voice whose output is gone is dropped.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/Audio.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

double Now() {
    return Engine::Time::UnscaledTime();
}

float OneShotVolume(float volume, float scale) {
    // The scale itself may exceed 1; only the product is capped. Volume 0.5 with scale 3 gives 1,
    // and lowering the volume to 0.2 later gives 0.6.
    return std::min(1.f, volume * scale);
}

// A source plays only while active and enabled: nothing else would stop it again.
bool CanPlay(const AudioSource& source) {
    if (source.IsActiveAndEnabled())
        return true;
    Debug::LogWarning("Can not play a disabled audio source on '" + source.GetGameObject().Name() +
                      "'");
    return false;
}

}  // namespace

template <class F>
void AudioSource::ForMainVoice(F&& f) const {
    if (!IsPlaying())
        return;
    if (auto output = _output.lock())
        f(*output, _voice);
}

double AudioSource::Position(double now) const {
    return _position0 + (now - _since) * _pitch;
}

bool AudioSource::IsPlaying() const {
    if (!_playing || !_clip)
        return false;
    return _loop || Position(Now()) < _clip->Length();
}

float AudioSource::Time() const {
    if (!IsPlaying())
        return 0.f;
    double position = Position(Now());
    const double length = _clip->Length();
    // A zero length is left out because fmod by zero yields NaN.
    if (_loop && length > 0.0)
        position = std::fmod(position, length);
    return static_cast<float>(position);
}

void AudioSource::Rebase(double now) {
    _position0 = Time();
    _since = now;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip)
        return;
    // Must precede the assignment: IsPlaying would otherwise judge the old voice by the new clip's
    // length.
    StopClip();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    ForMainVoice([&](AudioOutput& output, VoiceId id) { output.SetVoiceVolume(id, _volume); });
    PruneOneShots(Now());
    for (const OneShot& shot : _oneShots)
        if (auto output = shot.Output.lock())
            output->SetVoiceVolume(shot.Id, OneShotVolume(_volume, shot.VolumeScale));
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, kMinPitch, kMaxPitch);
    if (pitch == _pitch)
        return;
    // Rebase has to run under the old pitch. After 2 s at pitch 1, switching to 2 without it would
    // put the position at 4 s.
    if (IsPlaying())
        Rebase(Now());
    _pitch = pitch;
    ForMainVoice([&](AudioOutput& output, VoiceId id) { output.SetVoicePitch(id, _pitch); });
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop)
        return;
    // Stores the wrapped position. A 2 s clip looped for 5 s continues from 1 s; the unwrapped 5 s
    // would count as finished once the loop is off.
    if (IsPlaying())
        Rebase(Now());
    _loop = loop;
    ForMainVoice([&](AudioOutput& output, VoiceId id) { output.SetVoiceLoop(id, _loop); });
}

void AudioSource::Play() {
    StopClip();
    if (!_clip || !CanPlay(*this))
        return;
    const double now = Now();
    _output = Audio::SharedOutput();
    _voice = Audio::Output().StartVoice({_clip, _volume, _pitch, _loop, now});
    _playing = true;
    _position0 = 0.0;
    _since = now;
}

void AudioSource::StopClip() {
    // Comes before the fields are cleared, since ForMainVoice does nothing once _playing is false.
    ForMainVoice([](AudioOutput& output, VoiceId id) { output.StopVoice(id); });
    _playing = false;
    _voice = 0;
    _output.reset();
}

void AudioSource::Stop() {
    StopClip();
    PruneOneShots(Now());
    for (const OneShot& shot : _oneShots)
        if (auto output = shot.Output.lock())
            output->StopVoice(shot.Id);
    _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay(*this))
        return;
    const double now = Now();
    PruneOneShots(now);
    volumeScale = std::isnan(volumeScale) ? 0.f : std::max(0.f, volumeScale);
    // Read before clip is moved from below. A 3 s clip at pitch 1.5 ends after 2 s; kMinPitch
    // keeps the divisor above zero.
    const double end = now + clip->Length() / _pitch;
    const VoiceId id = Audio::Output().StartVoice(
        {std::move(clip), OneShotVolume(_volume, volumeScale), _pitch, false, now});
    _oneShots.push_back({Audio::SharedOutput(), id, volumeScale, end});
}

void AudioSource::PruneOneShots(double now) {
    std::erase_if(_oneShots, [now](const OneShot& shot) { return shot.End <= now; });
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
