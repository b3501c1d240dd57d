/*
 * Loads the table of sound effects and synthesises each clip from its description. LoadSoundsData
 * walks the entries, ReadClip and ReadNote check them, and BuildAudioClip passes the samples from
 * SynthesiseClip to the engine, all at load time, so finding a sound later needs no synthesis.
 * Faulty entries are reported and left out, so a sound may have no effect in the table; Find then
 * answers nullptr.
 */
#include "Game/Data/SoundsData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Game/Data/AssetDocument.h"
#include "Game/Data/JsonReader.h"

namespace Gulpa {

namespace {

using Json = nlohmann::json;

// Indexed by the value of SoundType, so the order must follow that enumeration: ToString and
// ParseSoundType both cast between index and type. A list that is too short still compiles and
// leaves empty names at its end.
constexpr std::array<std::string_view, kSoundTypeCount> kSoundNames = {
    "BackgroundMusic",   "ButtonClick",      "GameOver",     "LevelComplete",
    "CoinCollect",       "Col_Bullet",       "Col_Bomb",     "Col_C4",
    "Col_GasCan",        "Col_Grenade",      "Col_Gun",      "Col_Mine",
    "Col_Nuke",          "Col_ShotGunShell", "Col_Shuriken", "Col_SMG",
    "Booster_Time",      "Booster_Power",    "Booster_Size", "TempBooster_Magnet",
    "TempBooster_Speed", "TempBooster_Time"};

// The order must match Waveform, because ReadClip casts the index found here to it.
constexpr std::array<std::string_view, 5> kWaveNames = {"Sine", "Square", "Triangle", "Saw",
                                                        "Noise"};

constexpr float kMaxFrequency = 20000.f;

// Reads a note whose Frequency is one number or a pair. A pair such as [440, 880] glides from the
// first to the second over the note, and a frequency of 0 makes a rest.
std::optional<ToneNote> ReadNote(JsonReader& reader, const Json& value, const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path, {"Frequency", "Duration"});
    ToneNote note;
    const Json* frequency = reader.Member(value, path, "Frequency", true);
    if (!frequency)
        return std::nullopt;
    const std::string fPath = JsonReader::Join(path, "Frequency");
    // Only an array of exactly two counts as a glide; anything else has to pass as a single
    // number.
    if (frequency->is_array() && frequency->size() == 2) {
        const auto from =
            reader.Float((*frequency)[0], JsonReader::Join(fPath, 0), 0.f, kMaxFrequency);
        const auto to =
            reader.Float((*frequency)[1], JsonReader::Join(fPath, 1), 0.f, kMaxFrequency);
        // Both ends are read before this test, so a fault in the second is not hidden by one in
        // the first.
        if (!from || !to)
            return std::nullopt;
        note.From = *from;
        note.To = *to;
    } else {
        const auto f = reader.Float(*frequency, fPath, 0.f, kMaxFrequency);
        if (!f)
            return std::nullopt;
        note.From = note.To = *f;
    }
    const Json* duration = reader.Member(value, path, "Duration", true);
    if (!duration)
        return std::nullopt;
    const auto d = reader.Float(*duration, JsonReader::Join(path, "Duration"), 0.001f, 30.f);
    if (!d)
        return std::nullopt;
    note.Duration = *d;
    return note;
}

// An unknown waveform or the lack of a usable note gives up the whole clip, while the other values
// fall back to the defaults of SoundClipDescription. A bad note alone is left out and the later
// ones move up, which shortens the clip.
std::optional<SoundClipDescription> ReadClip(JsonReader& reader, const Json& value,
                                             const std::string& path) {
    if (!reader.ExpectObject(value, path))
        return std::nullopt;
    reader.CheckKeys(value, path, {"Waveform", "Volume", "Attack", "Release", "Loop", "Notes"});
    SoundClipDescription clip;
    if (const Json* wave = reader.Member(value, path, "Waveform", false)) {
        bool found = false;
        if (wave->is_string())
            for (std::size_t i = 0; i < kWaveNames.size(); ++i)
                if (kWaveNames[i] == wave->get<std::string>()) {
                    clip.Waveform = static_cast<Waveform>(i);
                    found = true;
                }
        if (!found) {
            reader.Error(
                JsonReader::Join(path, "Waveform"),
                "expected one of Sine, Square, Triangle, Saw, Noise, got " + DescribeJson(*wave));
            return std::nullopt;
        }
    }
    clip.Volume = reader.Float(value, path, "Volume", clip.Volume, 0.f, 1.f);
    clip.Attack = reader.Float(value, path, "Attack", clip.Attack, 0.f, 5.f);
    clip.Release = reader.Float(value, path, "Release", clip.Release, 0.f, 5.f);
    clip.Loop = reader.Bool(value, path, "Loop", clip.Loop);
    const Json* notes = reader.Member(value, path, "Notes", true);
    const std::string notesPath = JsonReader::Join(path, "Notes");
    if (!notes || !reader.ExpectArray(*notes, notesPath))
        return std::nullopt;
    for (std::size_t i = 0; i < notes->size(); ++i)
        if (auto note = ReadNote(reader, (*notes)[i], JsonReader::Join(notesPath, i)))
            clip.Notes.push_back(*note);
    if (clip.Notes.empty()) {
        reader.Error(notesPath, "expected at least one usable note");
        return std::nullopt;
    }
    return clip;
}

// Gives one sample between -1 and 1. The phase is counted in cycles, not radians. Noise ignores
// the phase and instead advances the generator state the caller keeps, so each call yields a new
// value.
float Wave(Waveform wave, double phase, std::uint32_t& noise) {
    // Keeps the fraction of a cycle: 2.25 becomes 0.25, where sine and square give 1, triangle 0
    // and saw -0.5.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Waveform::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Noise:
            // A linear congruential step; it relies on unsigned arithmetic wrapping at 32 bits.
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits, which a float holds exactly, divided by 2^23 span 0 to just under
            // 2; taking 1 off centres them on 0.
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
    return 0.f;
}

}  // namespace

// A value outside the table comes out as its number, so a message can be built for any value.
std::string ToString(SoundType type) {
    const auto i = static_cast<std::int32_t>(type);
    if (i >= 0 && i < kSoundTypeCount)
        return std::string(kSoundNames[static_cast<std::size_t>(i)]);
    return std::to_string(i);
}

// Needs an exact match, case included, and does not take the numbers ToString gives for values
// outside the table.
std::optional<SoundType> ParseSoundType(std::string_view text) {
    for (std::size_t i = 0; i < kSoundNames.size(); ++i)
        if (kSoundNames[i] == text)
            return static_cast<SoundType>(i);
    return std::nullopt;
}

float SoundClipDescription::Length() const {
    float length = 0.f;
    for (const ToneNote& note : Notes)
        length += note.Duration;
    return length;
}

// The first match wins, which settles duplicates. The pointer leads into m_SoundEffectArray and
// holds only while that array is not changed.
const SoundEffect* SoundsData::Find(SoundType type) const {
    for (const SoundEffect& effect : m_SoundEffectArray)
        if (effect.type == type)
            return &effect;
    return nullptr;
}

// Answers nullopt only when the document cannot be loaded; a wrong root or list gives an empty
// table instead.
std::optional<SoundsData> LoadSoundsData(std::string_view resourcePath) {
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return std::nullopt;
    JsonReader reader(document->File);
    SoundsData data;
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return data;
    reader.CheckKeys(root, "", {"m_SoundEffectArray"});
    const Json* list = reader.Member(root, "", "m_SoundEffectArray", true);
    if (!list || !reader.ExpectArray(*list, "/m_SoundEffectArray"))
        return data;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/m_SoundEffectArray", i);
        const Json& value = (*list)[i];
        if (!reader.ExpectObject(value, path))
            continue;
        reader.CheckKeys(value, path, {"type", "clip"});
        const Json* type = reader.Member(value, path, "type", true);
        if (!type)
            continue;
        // The string test comes first because get<std::string> throws on another JSON type.
        const auto parsedType =
            type->is_string() ? ParseSoundType(type->get<std::string>()) : std::nullopt;
        if (!parsedType) {
            reader.Error(JsonReader::Join(path, "type"),
                         "expected a sound name (BackgroundMusic, ButtonClick, ...), got " +
                             DescribeJson(*type));
            continue;
        }
        const Json* clip = reader.Member(value, path, "clip", true);
        if (!clip)
            continue;
        auto parsedClip = ReadClip(reader, *clip, JsonReader::Join(path, "clip"));
        if (!parsedClip)
            continue;
        // Must run before the new effect is added, or Find would meet that effect itself. The
        // duplicate is still built and stored, but Find stops at the earlier one.
        if (data.Find(*parsedType))
            reader.Warning(path,
                           "a second clip for " + ToString(*parsedType) + "; the first one plays");
        SoundEffect effect;
        effect.type = *parsedType;
        // Has to come before the move below, which takes the notes out of parsedClip.
        effect.audioClip = BuildAudioClip(*parsedClip, ToString(*parsedType));
        effect.clip = std::move(*parsedClip);
        data.m_SoundEffectArray.push_back(std::move(effect));
    }
    // Runs after the whole list, so it also names sounds whose entries were skipped above.
    for (int i = 0; i < kSoundTypeCount; ++i)
        if (!data.Find(static_cast<SoundType>(i)))
            reader.Warning(
                "/m_SoundEffectArray",
                "no clip for " + ToString(static_cast<SoundType>(i)) + "; that sound stays silent");
    return data;
}

// Renders the notes one after another into a single channel. Phase and noise run on across notes,
// while the envelope starts afresh with each note. A sample rate of 0 or less gives an empty
// result.
std::vector<float> SynthesiseClip(const SoundClipDescription& clip, int sampleRate) {
    std::vector<float> samples;
    if (sampleRate <= 0)
        return samples;
    samples.reserve(static_cast<std::size_t>(clip.Length() * static_cast<float>(sampleRate)) + 1);
    // A fixed start value makes the same description give the same samples every time.
    std::uint32_t noise = 0x9E3779B9u;
    // Counted in cycles and carried from note to note, so the wave does not jump where the pitch
    // changes.
    double phase = 0.0;
    for (const ToneNote& note : clip.Notes) {
        // The fraction is cut off: 0.5 seconds at 11025 samples a second gives 5512, not 5512.5.
        const auto count = static_cast<std::size_t>(note.Duration * static_cast<float>(sampleRate));
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            // Runs from 0 at the first sample to 1 at the last, so a glide ends on To; a single
            // sample would otherwise divide 0 by 0.
            const double u =
                count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            const double frequency = note.From + (note.To - note.From) * u;
            // Summing the steps keeps a glide true. Using frequency * t as the phase would make a
            // glide from 400 to 600 end sounding like 800.
            phase += frequency / sampleRate;
            // The lower of the two ramps counts, so a short note may never reach full volume: with
            // Attack, Release and Duration all 0.2 the peak is 0.5, at 0.1 seconds. A ramp of 0 is
            // left out, which also avoids dividing by it.
            double envelope = 1.0;
            if (clip.Attack > 0.f)
                envelope = std::min(envelope, t / clip.Attack);
            if (clip.Release > 0.f)
                envelope = std::min(envelope, (note.Duration - t) / clip.Release);
            envelope = std::clamp(envelope, 0.0, 1.0);
            // A rest needs its own case: with the phase standing still a square would hold a
            // constant level, and noise would go on sounding.
            const float value =
                note.From <= 0.f && note.To <= 0.f ? 0.f : Wave(clip.Waveform, phase, noise);
            samples.push_back(value * static_cast<float>(envelope) * clip.Volume);
        }
    }
    return samples;
}

// The same rate goes to the synthesis and to the engine's clip; if they differed, pitch and length
// would be off.
std::shared_ptr<const Engine::AudioClip> BuildAudioClip(const SoundClipDescription& clip,
                                                        std::string name, int sampleRate) {
    return Engine::AudioClip::Create(std::move(name), SynthesiseClip(clip, sampleRate), sampleRate);
}

}  // namespace Gulpa
