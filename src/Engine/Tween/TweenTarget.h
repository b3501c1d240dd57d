#pragma once
// What a tween animates. The identity is compared by address only (kill by target, "is it
// tweening"); the life token, when present, lets the tween notice that its engine object was
// destroyed so it stops without touching it.
#include <cstddef>
#include <memory>

namespace Engine {

class Object;
class Transform;

struct TweenTarget {
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}           // NOLINT: no target
    TweenTarget(const void* id) : Id(id) {}  // NOLINT: any address, never checked
    TweenTarget(const Object* object);       // NOLINT: also watches its life
    TweenTarget(const Object& object) : TweenTarget(&object) {}  // NOLINT
    TweenTarget(const Transform* transform);                     // NOLINT: watches its game object
    TweenTarget(const Transform& transform) : TweenTarget(&transform) {}  // NOLINT

    bool IsDead() const { return Alive && !*Alive; }

    const void* Id = nullptr;
    std::shared_ptr<const bool> Alive;  // empty: the target is not an engine object
};

}  // namespace Engine
