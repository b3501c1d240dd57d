/*
 * Checks the two layout modifiers, which move a list of existing objects into a row or onto a
 * circle, by comparing world positions with worked-out ones. A test fills Children, sets the
 * modifier's fields and steps the world; the placing happens in that step, so positions are read
 * only afterwards. The lists hold references that can go dead, which the last test uses to put
 * gaps into them.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Game/Hole/HoleTestSupport.h"
#include "Game/Hole/Layout/LayoutModifiers.h"

using Engine::Vector3;

namespace {

class LayoutModifiersTest : public HoleTest::HoleWorldTest {
protected:
    std::vector<Engine::Ref<Engine::GameObject>> Objects(int n,
                                                         Vector3 at = Vector3(0.f, 7.f, 3.f)) {
        std::vector<Engine::Ref<Engine::GameObject>> list;
        for (int i = 0; i < n; ++i) {
            Engine::GameObject* go = Engine::GameObject::Create("O" + std::to_string(i));
            go->GetTransform().SetPosition(at);
            list.emplace_back(go);
        }
        return list;
    }
    static void ExpectAt(const std::vector<Engine::Ref<Engine::GameObject>>& list,
                         const std::vector<Vector3>& where) {
        // Guards the indexing below. A mismatch leaves only this helper; the calling test carries
        // on.
        ASSERT_EQ(list.size(), where.size());
        for (std::size_t i = 0; i < where.size(); ++i) {
            const Vector3 p = list[i]->GetTransform().Position();
            EXPECT_NEAR(p.x, where[i].x, 1e-4f) << i;
            EXPECT_NEAR(p.y, where[i].y, 1e-4f) << i;
            EXPECT_NEAR(p.z, where[i].z, 1e-4f) << i;
        }
    }
};

// Uncentred, object i stands at modifier + i * (offset.x, 0, offset.y), so i = 2 gets (10 + 4, 1,
// 2 + 1). Centred, only x is set, for three objects to 10 + OffsetFromCenter + (i - 1) * offset.x;
// y and z stay the objects' own, so the 9 in the last case has no effect.
TEST_F(LayoutModifiersTest, ArrayModPlacesARowFromOrAroundItsPosition) {
    struct Case {
        const char* Name;
        bool FromCenter;
        float OffsetFromCenter;
        Engine::Vector2 Offset;
        std::vector<Vector3> Expected;
    };
    // The modifier stands at (10, 1, 2); the objects start at (0, 7, 3).
    const Case cases[] = {
        {"row from the modifier",
         false,
         0.f,
         {2.f, 0.5f},
         {{10.f, 1.f, 2.f}, {12.f, 1.f, 2.5f}, {14.f, 1.f, 3.f}}},
        {"centred", true, 0.f, {2.f, 0.f}, {{8.f, 7.f, 3.f}, {10.f, 7.f, 3.f}, {12.f, 7.f, 3.f}}},
        {"centred and shifted",
         true,
         1.5f,
         {1.f, 9.f},
         {{10.5f, 7.f, 3.f}, {11.5f, 7.f, 3.f}, {12.5f, 7.f, 3.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::GameObject* go = Engine::GameObject::Create("Array");
        go->GetTransform().SetPosition({10.f, 1.f, 2.f});
        auto* mod = go->AddComponent<Gulpa::ArrayMod>();
        mod->FromCenter = c.FromCenter;
        mod->OffsetFromCenter = c.OffsetFromCenter;
        mod->offset = c.Offset;
        mod->Children = Objects(3);
        world.Step();
        ExpectAt(mod->Children, c.Expected);
    }
}

// Object i of n stands at the angle angleOffset + i * 2 pi / n, with x from the sine and z from
// the cosine. After the change object 0 is a quarter turn on, at (1 + 2, 2, 3).
TEST_F(LayoutModifiersTest, CircleModSpacesObjectsEvenlyAndFollowsTheModifier) {
    Engine::GameObject* go = Engine::GameObject::Create("Circle");
    auto* mod = go->AddComponent<Gulpa::CircleMod>();
    mod->Children = Objects(4);
    world.Step();
    ExpectAt(mod->Children, {{0.f, 0.f, 5.f}, {5.f, 0.f, 0.f}, {0.f, 0.f, -5.f}, {-5.f, 0.f, 0.f}});

    go->GetTransform().SetPosition({1.f, 2.f, 3.f});
    mod->angleOffset = std::numbers::pi_v<float> / 2.f;
    mod->radius = 2.f;
    world.Step();
    ExpectAt(mod->Children, {{3.f, 2.f, 3.f}, {1.f, 2.f, 1.f}, {-1.f, 2.f, 3.f}, {1.f, 2.f, 5.f}});
}

TEST_F(LayoutModifiersTest, EmptyListsAndDestroyedObjectsAreLeftAlone) {
    auto* circle = Engine::GameObject::Create("Circle")->AddComponent<Gulpa::CircleMod>();
    auto* array = Engine::GameObject::Create("Array")->AddComponent<Gulpa::ArrayMod>();
    array->FromCenter = true;
    world.Step();

    array->Children = Objects(3);
    array->offset = {2.f, 0.f};
    // The dead entry keeps its slot: the row is still laid out for three, so the outer two stand
    // at -2 and 2, not at -1 and 1.
    Engine::DestroyImmediate(array->Children[1].Get());
    world.Step();
    EXPECT_NEAR(array->Children[0]->GetTransform().Position().x, -2.f, 1e-4f);
    EXPECT_NEAR(array->Children[2]->GetTransform().Position().x, 2.f, 1e-4f);
    circle->Children = Objects(2);
    Engine::DestroyImmediate(circle->Children[0].Get());
    world.Step();
    // Still the second of two slots, half a turn from +z.
    EXPECT_NEAR(circle->Children[1]->GetTransform().Position().z, -5.f, 1e-4f);
}

}  // namespace
