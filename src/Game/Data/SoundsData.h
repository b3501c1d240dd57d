#pragma once
// The sound vocabulary and the sound table "Sounds": for each SoundType a short description of a
// clip that is synthesised when the table loads (no audio files ship with the game):
//
//   { "type": "Col_Gun",
//     "clip": { "Waveform": "Square", "Volume": 0.5, "Attack": 0.002, "Release": 0.05,
//               "Loop": false,
//               "Notes": [ { "Frequency": [620, 180], "Duration": 0.09 }, ... ] } }
//
// A note sweeps its frequency from the first value to the second (a single number holds still; 0
// is a rest). The envelope rises over Attack and falls over Release at each note's ends.
//
// Loading the table synthesises every entry's clip once (mono, kSoundSampleRate); the mixer
// resamples to the device's rate.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Audio/AudioClip.h"

namespace Gulpa {

enum class SoundType : std::int32_t {
    BackgroundMusic = 0,
    ButtonClick = 1,
    GameOver = 2,
    LevelComplete = 3,
    CoinCollect = 4,
    Col_Bullet = 5,
    Col_Bomb = 6,
    Col_C4 = 7,
    Col_GasCan = 8,
    Col_Grenade = 9,
    Col_Gun = 10,
    Col_Mine = 11,
    Col_Nuke = 12,
    Col_ShotGunShell = 13,
    Col_Shuriken = 14,
    Col_SMG = 15,
    Booster_Time = 16,
    Booster_Power = 17,
    Booster_Size = 18,
    TempBooster_Magnet = 19,
    TempBooster_Speed = 20,
    TempBooster_Time = 21,
};
inline constexpr int kSoundTypeCount = 22;

std::string ToString(SoundType type);
std::optional<SoundType> ParseSoundType(std::string_view text);

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneNote {
    float From = 440.f;  // Hz; 0 is a rest
    float To = 440.f;
    float Duration = 0.1f;  // seconds
};

struct SoundClipDescription {
    Gulpa::Waveform Waveform = Gulpa::Waveform::Sine;
    float Volume = 0.5f;    // 0..1
    float Attack = 0.005f;  // seconds
    float Release = 0.02f;  // seconds
    bool Loop = false;
    std::vector<ToneNote> Notes;

    float Length() const;
};

inline constexpr int kSoundSampleRate = 44100;

struct SoundEffect {
    SoundType type = SoundType::ButtonClick;
    SoundClipDescription clip;
    // Synthesised from clip at load, named after type.
    std::shared_ptr<const Engine::AudioClip> audioClip;
};

struct SoundsData {
    std::vector<SoundEffect> m_SoundEffectArray;
    // The first entry of that type, in array order; nullptr when there is none.
    const SoundEffect* Find(SoundType type) const;
};

// Reads the table; bad entries are logged with file and JSON path and skipped, and a type without
// an entry is reported. nullopt when the asset is missing or not JSON.
std::optional<SoundsData> LoadSoundsData(std::string_view resourcePath = "Sounds");

// Mono samples in -1..1 at sampleRate. Noise is drawn from a fixed seed, so a clip always sounds
// the same.
std::vector<float> SynthesiseClip(const SoundClipDescription& clip, int sampleRate);
// The synthesised samples as an engine clip.
std::shared_ptr<const Engine::AudioClip> BuildAudioClip(const SoundClipDescription& clip,
                                                        std::string name,
                                                        int sampleRate = kSoundSampleRate);

}  // namespace Gulpa
