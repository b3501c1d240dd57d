/*
 * Builds targets from engine objects, pairing the compared address with a life token; null leaves
 * both empty.
 */
#include "Engine/Tween/TweenTarget.h"

#include "Engine/Core/GameObject.h"

namespace Engine {

TweenTarget::TweenTarget(const Object* object) : Id(object) {
    if (object)
        Alive = object->LifeToken();
}

TweenTarget::TweenTarget(const Transform* transform) : Id(transform) {
    if (transform)
        Alive = transform->GetGameObject().LifeToken();
}

}  // namespace Engine
