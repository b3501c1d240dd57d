/*
 * Records each started voice instead of sounding it, and writes later changes into that record.
 * StartVoice hands out consecutive ids and drops the oldest record when full, which lets Lookup
 * turn an id into a deque index without searching; the setters, StopVoice and Find all go through
 * it.
 */
#include "Engine/Audio/NullAudioOutput.h"

#include "Engine/Audio/AudioClip.h"

namespace Engine {

// At least 1, because StartVoice would otherwise call pop_front on an empty deque.
NullAudioOutput::NullAudioOutput(std::size_t capacity) : _capacity(capacity > 0 ? capacity : 1) {}

VoiceId NullAudioOutput::StartVoice(const VoiceStart& voice) {
    if (!voice.Clip)
        return 0;
    PlayedVoice played;
    played.Id = _nextId++;
    played.Clip = voice.Clip->Name();
    played.Volume = played.LastVolume = voice.Volume;
    played.Pitch = played.LastPitch = voice.Pitch;
    played.Loop = played.LastLoop = voice.Loop;
    played.StartTime = voice.StartTime;
    ++_counts[played.Clip];
    ++_total;
    if (_played.size() == _capacity)
        _played.pop_front();
    _played.push_back(std::move(played));
    return _played.back().Id;
}

PlayedVoice* NullAudioOutput::Lookup(VoiceId id) {
    // Rejects id 0, dropped records and ids not yet given out. With ids 5 to 9 held, id 7 is at
    // index 2.
    if (_played.empty() || id < _played.front().Id || id > _played.back().Id)
        return nullptr;
    return &_played[static_cast<std::size_t>(id - _played.front().Id)];
}

const PlayedVoice* NullAudioOutput::Find(VoiceId id) const {
    return const_cast<NullAudioOutput*>(this)->Lookup(id);
}

void NullAudioOutput::StopVoice(VoiceId id) {
    if (PlayedVoice* v = Lookup(id))
        v->Stopped = true;
}

void NullAudioOutput::SetVoiceVolume(VoiceId id, float volume) {
    if (PlayedVoice* v = Lookup(id))
        v->LastVolume = volume;
}

void NullAudioOutput::SetVoicePitch(VoiceId id, float pitch) {
    if (PlayedVoice* v = Lookup(id))
        v->LastPitch = pitch;
}

void NullAudioOutput::SetVoiceLoop(VoiceId id, bool loop) {
    if (PlayedVoice* v = Lookup(id))
        v->LastLoop = loop;
}

std::size_t NullAudioOutput::CountOf(const std::string& clip) const {
    const auto it = _counts.find(clip);
    return it == _counts.end() ? 0 : it->second;
}

// _nextId keeps counting, so an id from before the clear can't match a later voice.
void NullAudioOutput::Clear() {
    _played.clear();
    _counts.clear();
    _total = 0;
}

}  // namespace Engine
