#pragma once
// The game's one audio player, a component of the gameplay scene reached through static entry
// points (they do nothing while there is no instance).
//
// Effects play by SoundType through a pool of child sources named "OneShotAudio": each effect
// takes an idle source (or a new one) and gives it back clip length + 0.5 s of game time later,
// so the pool grows to the largest number of overlapping effects and an effect never cuts
// another off. Music plays on one looping child source, "BgmAudio", created on first use, and
// fades out linearly on StopMusicSound. Both switches start off.
//
// Volumes: a source first gets 0.2 and then VolumeMultiplier; sources accept 0..1, so with the
// multiplier's 10 everything plays at full volume (the master volume of Engine::Audio scales it).
// The clips are the sound table's, synthesised once per run when it loads (GameContent::Sounds).
#include <cstddef>
#include <memory>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Game/Data/SoundsData.h"

namespace Gulpa {

class SoundsController : public Engine::Component {
public:
    static inline float VolumeMultiplier = 10.f;

    static void PlaySound(SoundType sound);
    // After delay seconds of game time.
    static void PlayDelayedSound(SoundType sound, float delay);
    static void PlayMusicSound(SoundType sound);
    static void StopMusicSound(float fadeOutDuration);
    static void SetBgMusicState(bool state);
    static void SetGameSoundEffectsState(bool state);

    static SoundsController* Instance() { return _instance.Get(); }
    // VolumeMultiplier back to 10 (tests).
    static void Reset();

    void SetSoundState(bool state) { _soundEffects = state; }
    void SetMusicState(bool state) { _backgroundMusic = state; }
    bool BackgroundMusic() const { return _backgroundMusic; }
    bool SoundEffects() const { return _soundEffects; }

    // Inspection.
    std::size_t IdleSourceCount() const { return _audioSources.size(); }
    Engine::AudioSource* MusicSource() const { return _musicAudioSource.Get(); }
    const SoundsData& Data() const { return *_soundsData; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Engine::AudioClip> LookUp(SoundType sound) const;
    void PlayEffect(SoundType sound);
    void PlayMusic(SoundType sound);
    void StopMusic(float fadeOutDuration);
    Engine::AudioSource* TakeSource();
    Engine::Routine ReturnToPool(Engine::Ref<Engine::AudioSource> source, float seconds);
    Engine::Routine PlayAfter(SoundType sound, float delay);

    static inline Engine::Ref<SoundsController> _instance;

    std::shared_ptr<const SoundsData> _soundsData;
    Engine::Ref<Engine::AudioSource> _musicAudioSource;
    bool _backgroundMusic = false;
    bool _soundEffects = false;
    std::vector<Engine::Ref<Engine::AudioSource>>
        _audioSources;  // idle sources; the back is the top
};

}  // namespace Gulpa
