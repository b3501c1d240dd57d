// A shooter button's picture drawn from a collectable's primitives: seen from its broad side,
// fitted into the size asked for, and a part turned about the view axis (a shuriken's blade)
// keeps its own long, thin shape, turned, instead of the square that bounds it.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/WorldFixture.h"
#include "Game/Boss/ShooterIcon.h"

namespace {

using Gulpa::PrimitivePart;
using Gulpa::PrimitiveShape;

class ShooterIconTest : public EngineTest::WorldTest {};

TEST_F(ShooterIconTest, TheBroadSideFitsAndTurnedBladesKeepTheirShape) {
    // Flat on the ground like the shuriken: a hub and a blade turned 45 degrees about y.
    const std::vector<PrimitivePart> parts = {
        {"Hub",
         PrimitiveShape::Cylinder,
         {0.12f, 0.04f, 0.12f},
         {0.f, 0.02f, 0.f},
         {0.f, 0.f, 0.f},
         Engine::Color::Black()},
        {"Blade",
         PrimitiveShape::Box,
         {0.45f, 0.02f, 0.08f},
         {0.f, 0.02f, 0.f},
         {0.f, 45.f, 0.f},
         Engine::Color::White()},
    };
    Engine::GameObject* holder = Engine::GameObject::Create("Icon");
    holder->AddComponent<Engine::RectTransform>()->SetSizeDelta({100.f, 100.f});
    ASSERT_TRUE(Gulpa::DrawPrimitiveIcon(holder->GetTransform(), parts, {100.f, 100.f}));
    ASSERT_EQ(holder->GetTransform().ChildCount(), 2u);

    const Engine::Transform& blade = *holder->GetTransform().Find("Blade");
    const Engine::Vector2 size =
        blade.GetGameObject().GetComponent<Engine::RectTransform>()->SizeDelta();
    // Seen from above (y is the thinnest axis); the blade's diagonal spans the picture.
    EXPECT_NEAR(size.x / size.y, 0.45f / 0.08f, 0.01f) << "its own proportions, not its bounds'";
    const float turn = std::fmod(blade.LocalEulerAngles().z + 360.f, 90.f);
    EXPECT_NEAR(turn, 45.f, 0.1f);
    const float diagonal = size.x * std::cos(0.785398f) + size.y * std::sin(0.785398f);
    EXPECT_LE(diagonal, 100.f + 0.5f) << "the picture fits the size asked for";
    EXPECT_GE(diagonal, 99.f) << "and fills it";

    Engine::GameObject* empty = Engine::GameObject::Create("Empty");
    EXPECT_FALSE(Gulpa::DrawPrimitiveIcon(empty->GetTransform(), {}, {100.f, 100.f}));
}

}  // namespace
