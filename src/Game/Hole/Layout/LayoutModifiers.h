#pragma once
// Two components that arrange a list of objects around their own position every frame, so the
// arranged objects follow the modifier wherever it moves: ArrayMod lines them up in a row
// (optionally centred on it along x), CircleMod spaces them evenly on a circle.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector.h"

namespace Gulpa {

class ArrayMod : public Engine::Component {
public:
    bool FromCenter = false;
    float OffsetFromCenter = 0.f;
    // Destroyed entries keep their place in the count and are skipped.
    std::vector<Engine::Ref<Engine::GameObject>> Children;
    Engine::Vector2 offset{0.f};  // x along world x, y along world z

    void Arrange();

protected:
    void Update() override { Arrange(); }
};

class CircleMod : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Children;
    float radius = 5.f;
    float angleOffset = 0.f;  // radians, the first object's angle

    void Arrange();

protected:
    void Update() override { Arrange(); }
};

}  // namespace Gulpa
