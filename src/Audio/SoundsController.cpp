/*
 * Plays one-shot effects and a single looping music track through audio sources created as
 * children of the controller. The static calls forward to the current instance and do nothing
 * without one. An effect takes a source from a pool, or a new one when the pool is empty, and a
 * routine returns it after the clip has ended. Music keeps one source, made on first use, which
 * can be faded out and started again.
 */
#include "Audio/SoundsController.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Data/GameContent.h"

namespace Gulpa {

namespace {

constexpr float kInitialSourceVolume = 0.2f;
constexpr float kRecycleMargin = 0.5f;  // seconds after the clip before its source is reused

Engine::AudioSource* AddSourceChild(Engine::Transform& parent, const char* name) {
    Engine::GameObject* child = Engine::GameObject::Create(name, &parent);
    return child->AddComponent<Engine::AudioSource>();
}

}  // namespace

void SoundsController::Awake() {
    _instance = this;
    _soundsData = GameContent::Sounds();
}

void SoundsController::OnDestroy() {
    // When a newer controller has already taken over the instance, destroying this one must not
    // clear it.
    if (_instance.Get() == this)
        _instance.Reset();
}

void SoundsController::Reset() {
    VolumeMultiplier = 10.f;
}

void SoundsController::PlaySound(SoundType sound) {
    if (SoundsController* instance = Instance())
        instance->PlayEffect(sound);
}

void SoundsController::PlayDelayedSound(SoundType sound, float delay) {
    if (SoundsController* instance = Instance())
        instance->StartRoutine(instance->PlayAfter(sound, delay));
}

void SoundsController::PlayMusicSound(SoundType sound) {
    if (SoundsController* instance = Instance())
        instance->PlayMusic(sound);
}

void SoundsController::StopMusicSound(float fadeOutDuration) {
    if (SoundsController* instance = Instance())
        instance->StopMusic(fadeOutDuration);
}

void SoundsController::SetBgMusicState(bool state) {
    if (SoundsController* instance = Instance())
        instance->SetMusicState(state);
}

void SoundsController::SetGameSoundEffectsState(bool state) {
    if (SoundsController* instance = Instance())
        instance->SetSoundState(state);
}

// Gives null both when the sound data is absent and when it has no entry for the sound.
std::shared_ptr<const Engine::AudioClip> SoundsController::LookUp(SoundType sound) const {
    const SoundEffect* effect = _soundsData ? _soundsData->Find(sound) : nullptr;
    return effect ? effect->audioClip : nullptr;
}

Engine::AudioSource* SoundsController::TakeSource() {
    while (!_audioSources.empty()) {
        // The pool holds references that turn empty when their object is destroyed, so the loop
        // pops until it finds a live one.
        Engine::Ref<Engine::AudioSource> top = _audioSources.back();
        _audioSources.pop_back();
        if (top)
            return top.Get();  // a source destroyed with its object is dropped
    }
    return AddSourceChild(GetTransform(), "OneShotAudio");
}

void SoundsController::PlayEffect(SoundType sound) {
    const auto clip = LookUp(sound);
    // A missing clip is passed over silently here, whereas PlayMusic logs an error.
    if (!clip || !_soundEffects)
        return;
    Engine::AudioSource* source = TakeSource();
    source->SetVolume(kInitialSourceVolume);
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    source->SetClip(clip);
    source->SetVolume(VolumeMultiplier);
    source->SetPitch(1.f);
    source->Play();
    // The source stays out of the pool while it plays, so overlapping effects each get their own.
    // At pitch 1 a clip of 2 seconds brings its source back after 2.5.
    StartRoutine(ReturnToPool(source, clip->Length() + kRecycleMargin));
}

Engine::Routine SoundsController::ReturnToPool(Engine::Ref<Engine::AudioSource> source,
                                               float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The source may have been destroyed during the wait.
    if (!source)
        co_return;
    source->SetClip(nullptr);
    _audioSources.push_back(source);
}

Engine::Routine SoundsController::PlayAfter(SoundType sound, float delay) {
    co_await Engine::WaitForSeconds(delay);
    // The effects switch is checked when the delay ends, so turning effects off meanwhile silences
    // a sound already scheduled.
    PlayEffect(sound);
}

void SoundsController::PlayMusic(SoundType sound) {
    const auto clip = LookUp(sound);
    if (!_backgroundMusic) {
        Engine::Debug::Log("background music :False");
        return;
    }
    if (!clip) {
        Engine::Debug::LogError("AudioClip is null");
        return;
    }
    if (!_musicAudioSource) {
        Engine::AudioSource* source = AddSourceChild(GetTransform(), "BgmAudio");
        source->SetVolume(kInitialSourceVolume);
        source->SetPlayOnAwake(true);
        source->SetLoop(true);
        _musicAudioSource = source;
    }
    Engine::AudioSource& music = *_musicAudioSource;
    // Left running, the fade would go on lowering the volume of the new track and stop it on
    // completion.
    Engine::Tweens::Kill(music);  // a fade in progress
    music.SetClip(clip);
    music.SetVolume(VolumeMultiplier);
    music.SetPitch(1.f);
    music.SetLoop(true);
    music.Play();
}

void SoundsController::StopMusic(float fadeOutDuration) {
    if (!_musicAudioSource)
        return;
    Engine::Ref<Engine::AudioSource> music = _musicAudioSource;
    // The callbacks hold their own reference to the source and not the controller, and check it on
    // each use. Passing the source as the tween's target is what lets PlayMusic kill the fade.
    Engine::Tweens::FloatTo([music] { return music ? music->Volume() : 0.f; },
                            [music](float v) {
                                if (music)
                                    music->SetVolume(v);
                            },
                            0.f, fadeOutDuration, music.Get())
        .SetEase(Engine::Ease::Linear)
        .OnComplete([music] {
            if (music)
                music->Stop();
        });
}

}  // namespace Gulpa
