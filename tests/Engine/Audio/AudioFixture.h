#pragma once
// A world at 50 fps whose audio goes to a fresh recording null output, and small clips to play.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/WorldFixture.h"

namespace EngineTest {

// seconds of a constant value at rate samples per second.
inline std::shared_ptr<const Engine::AudioClip> ConstantClip(std::string name, float seconds,
                                                             float value = 0.5f, int rate = 1000) {
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f);
    return Engine::AudioClip::Create(std::move(name), std::vector<float>(frames, value), rate);
}

class AudioTest : public WorldTest {
protected:
    AudioTest() : output(Engine::Audio::UseNullOutput()) {}
    ~AudioTest() override { Engine::Audio::Reset(); }

    Engine::AudioSource* NewSource(std::shared_ptr<const Engine::AudioClip> clip,
                                   bool playOnAwake = false, bool active = true) {
        Engine::GameObject* go = Engine::GameObject::Create("speaker");
        go->SetActive(active);
        auto* source = go->AddComponent<Engine::AudioSource>();
        source->SetPlayOnAwake(playOnAwake);
        source->SetClip(std::move(clip));
        return source;
    }

    std::shared_ptr<Engine::NullAudioOutput> output;
    std::shared_ptr<const Engine::AudioClip> tenth = ConstantClip("tenth", 0.1f);
};

}  // namespace EngineTest
