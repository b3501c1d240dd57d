#include "Game/Hole/Layout/LayoutModifiers.h"

#include <cmath>
#include <numbers>

namespace Gulpa {

void ArrayMod::Arrange() {
    if (Children.empty())
        return;
    const Engine::Vector3 p = GetTransform().Position();
    if (!FromCenter) {
        for (std::size_t i = 0; i < Children.size(); ++i) {
            Engine::GameObject* child = Children[i].Get();
            if (!child)
                continue;
            const float step = static_cast<float>(i);
            child->GetTransform().SetPosition({p.x + offset.x * step, p.y, p.z + offset.y * step});
        }
        return;
    }
    const float n = static_cast<float>(Children.size());
    float x = p.x + OffsetFromCenter - 0.5f * offset.x * (n - 1.f);
    for (const Engine::Ref<Engine::GameObject>& ref : Children) {
        if (Engine::GameObject* child = ref.Get()) {
            Engine::Transform& t = child->GetTransform();
            const Engine::Vector3 current = t.Position();
            t.SetPosition({x, current.y, current.z});
        }
        x += offset.x;
    }
}

void CircleMod::Arrange() {
    if (Children.empty())
        return;
    const Engine::Vector3 p = GetTransform().Position();
    const float n = static_cast<float>(Children.size());
    for (std::size_t i = 0; i < Children.size(); ++i) {
        Engine::GameObject* child = Children[i].Get();
        if (!child)
            continue;
        const float theta =
            angleOffset + static_cast<float>(i) * 2.f * std::numbers::pi_v<float> / n;
        child->GetTransform().SetPosition(
            {p.x + radius * std::sin(theta), p.y, p.z + radius * std::cos(theta)});
    }
}

}  // namespace Gulpa
