/*
 * Mixes a fixed set of voice slots into an output buffer. StartVoice fills a slot and returns an
 * id, the setters find the slot again by that id, and Mix adds up the active voices and retires
 * those that end. One mutex guards the slots and master volume, so control calls and mixing can
 * come from different threads.
 */
#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

// At least one slot exists, so StartVoice always finds one to use.
AudioMixer::AudioMixer(std::size_t maxVoices) : _voices(std::max<std::size_t>(maxVoices, 1)) {}

VoiceId AudioMixer::StartVoice(const VoiceStart& start) {
    if (!start.Clip)
        return 0;
    std::lock_guard lock(_mutex);
    // A free slot, else the oldest non-looping voice, else the oldest voice (ids ascend).
    Voice* slot = nullptr;
    for (Voice& v : _voices) {
        if (!v.Active) {
            slot = &v;
            break;
        }
        // With looping id 3 and one-shots 5 and 4 in the slots, the choice moves from 3 to 5 to 4.
        // The replaced voice's id no longer matches, so later calls with it do nothing.
        if (!slot || (slot->Loop && !v.Loop) || (slot->Loop == v.Loop && v.Id < slot->Id))
            slot = &v;
    }
    slot->Clip = start.Clip;  // the slot's previous clip is released here, on the main thread
    slot->Id = _nextId++;
    slot->Active = true;
    slot->Loop = start.Loop;
    slot->Volume = start.Volume;
    slot->Pitch = start.Pitch;
    slot->Position = 0.0;
    return slot->Id;
}

// Does not lock; callers must already hold _mutex. An ended or replaced voice gives nullptr.
AudioMixer::Voice* AudioMixer::Lookup(VoiceId id) {
    if (id == 0)
        return nullptr;
    for (Voice& v : _voices)
        if (v.Active && v.Id == id)
            return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Lookup(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Lookup(id);
}

void AudioMixer::StopVoice(VoiceId id) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Lookup(id)) {
        v->Active = false;
        v->Clip.reset();
    }
}

void AudioMixer::SetVoiceVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Lookup(id))
        v->Volume = volume;
}

void AudioMixer::SetVoicePitch(VoiceId id, float pitch) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Lookup(id))
        v->Pitch = pitch;
}

void AudioMixer::SetVoiceLoop(VoiceId id, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Lookup(id))
        v->Loop = loop;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _master = volume;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Active; }));
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(_mutex);
    return Lookup(id) != nullptr;
}

void AudioMixer::Mix(float* out, std::size_t frames, int channels, int sampleRate) {
    if (!out || channels <= 0)
        return;
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    // Cleared before the rate check, so an unusable rate yields silence instead of leftover data.
    // MixVoice only adds to the buffer.
    std::fill(out, out + count, 0.f);
    if (sampleRate <= 0)
        return;
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices)
        if (v.Active)
            MixVoice(v, out, frames, channels, sampleRate, v.Volume * _master);
    // Clamped after summing: voices at 0.8 and 0.6 add up to 1.4 and come out as 1.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioMixer::MixVoice(Voice& voice, float* out, std::size_t frames, int channels,
                          int sampleRate, float gain) {
    const AudioClip& clip = *voice.Clip;
    const std::size_t length = clip.Frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output moves 0.5 each
    // time.
    const double step = static_cast<double>(voice.Pitch) * clip.SampleRate() / sampleRate;
    // The negated test also catches NaN. A pitch of zero or below ends the voice rather than
    // pausing it.
    if (length == 0 || !(step > 0.0)) {
        voice.Active = false;
        return;
    }
    const int clipChannels = clip.Channels();
    const auto len = static_cast<double>(length);
    double pos = voice.Position;
    for (std::size_t f = 0; f < frames; ++f) {
        if (pos >= len) {
            if (!voice.Loop) {
                voice.Active = false;  // the clip stays until the slot is reused
                break;
            }
            // Keeps the fraction and copes with steps longer than the clip: 25.5 in 10 frames
            // becomes 5.5.
            pos = std::fmod(pos, len);
        }
        const auto i0 = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // The last frame blends into the first when looping, and towards silence otherwise.
        const bool hasNext = i1 < length || voice.Loop;
        if (i1 >= length)
            i1 = 0;
        float* frame = out + f * static_cast<std::size_t>(channels);
        auto read = [&](int c) {
            const float a = clip.Sample(i0, c);
            const float b = hasNext ? clip.Sample(i1, c) : 0.f;
            return (a + (b - a) * frac) * gain;
        };
        if (clipChannels == 1) {
            const float s = read(0);
            for (int c = 0; c < channels; ++c)
                frame[c] += s;
        } else if (channels == 1) {
            frame[0] += 0.5f * (read(0) + read(1));
        } else {
            // Output channels beyond the second get nothing from a stereo clip.
            frame[0] += read(0);
            frame[1] += read(1);
        }
        pos += step;
    }
    voice.Position = pos;
    // Ends the voice with this block, so IsPlaying turns false without waiting for another Mix.
    if (!voice.Loop && pos >= len)
        voice.Active = false;
}

}  // namespace Engine
