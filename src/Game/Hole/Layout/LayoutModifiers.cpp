/*
 * Places the listed children around this object's position, in a row or on a circle, with the
 * positions computed by LayoutArrangement. Nothing here calls Arrange by itself.
 */
#include "Game/Hole/Layout/LayoutModifiers.h"

#include "Game/Data/LayoutArrangement.h"

namespace Gulpa {

void ArrayMod::Arrange() {
    if (Children.empty())
        return;
    const Engine::Vector3 p = GetTransform().Position();
    // Empty entries count towards n and keep their index, so a missing child leaves a gap and the
    // others hold their places.
    const std::size_t n = Children.size();
    for (std::size_t i = 0; i < n; ++i) {
        Engine::GameObject* child = Children[i].Get();
        if (!child)
            continue;
        Engine::Transform& t = child->GetTransform();
        const Engine::Vector3 place =
            LayoutArrangement::InRow(p, i, n, offset, FromCenter, OffsetFromCenter);
        if (FromCenter) {
            // Centred rows move their objects along x only.
            const Engine::Vector3 current = t.Position();
            t.SetPosition({place.x, current.y, current.z});
        } else {
            t.SetPosition(place);
        }
    }
}

// Unlike a centred row, the circle sets the whole position, height included.
void CircleMod::Arrange() {
    if (Children.empty())
        return;
    const Engine::Vector3 p = GetTransform().Position();
    const std::size_t n = Children.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Engine::GameObject* child = Children[i].Get())
            child->GetTransform().SetPosition(
                LayoutArrangement::OnCircle(p, i, n, radius, angleOffset));
}

}  // namespace Gulpa
