/*
 * Settles how a prop looks when it starts: hides the listed looks, shows the chosen one if its
 * index is valid, and can give the body a random heading.
 */
#include "Game/Hole/Level/Collectable.h"

#include "Engine/Random/Random.h"
#include "Game/Data/Profile.h"

namespace Gulpa {

void CollectableHolder::Start() {
    for (Engine::GameObject* skin : CollectableSkins)
        if (skin)
            skin->SetActive(false);
    const int index = FixedSkin >= 0 ? FixedSkin : Profile::CollectableSkinLevel_Get(Type);
    _shownSkin = -1;
    if (index >= 0 && index < static_cast<int>(CollectableSkins.size()) &&
        CollectableSkins[index]) {
        CollectableSkins[index]->SetActive(true);
        _shownSkin = index;
    }
}

void Collectable::Start() {
    if (!RandomRot)
        return;
    const float heading = Engine::Random::Range(0.f, 360.f);
    // A draw of 360 becomes 0, keeping the heading below 360.
    GetTransform().SetEulerAngles({0.f, heading >= 360.f ? 0.f : heading, 0.f});
}

}  // namespace Gulpa
