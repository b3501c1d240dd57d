#pragma once
// The trigger volume under the ground that turns a fallen prop into a score: each collectable that
// enters it fires OnCollectableCollected with its kind and its score raised by the stored power
// bonus, plays the kind's collection sound (at most one per soundTime seconds) and is hidden until
// the boss fight ends, when the hidden props are destroyed one per frame.
#include <functional>
#include <optional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Game/Data/SoundsData.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class HoleController;

class FallenDetector : public Engine::Component {
public:
    FallenDetector();

    HoleController* Hole = nullptr;  // designer reference, not used by the logic
    float soundTime = 0.1f;          // seconds between two collection sounds
    bool canPlaySound = true;
    // Plays a sound; the sound controller by default.
    std::function<void(SoundType)> PlaySound;

    // The collection sound of a kind, or nothing for a kind without one.
    static std::optional<SoundType> CollectSound(CollectableType type);

    // Destroys the hidden props, one per frame (on OnCompletedMonsterSequence).
    void DestroyFallenObjects();
    std::size_t ObjectsToDestroyCount() const { return _objectsToDestroy.size(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void PlayCollectionSound(CollectableType type);
    Engine::Routine ReopenSoundAfter(float seconds);
    Engine::Routine DestroyOnePerFrame();

    std::vector<Engine::Ref<Engine::GameObject>> _objectsToDestroy;
    Engine::RoutineHandle _destroying;
};

}  // namespace Gulpa
