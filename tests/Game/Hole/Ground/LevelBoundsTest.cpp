// The level's limit for the hole's centre on a U-shaped outline: a centre past any side, past a
// corner, inside the notch or above a prong goes to the nearest point inside the outline (not to
// its bounding box), and a centre inside stays where it is.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/WorldFixture.h"
#include "Game/Hole/Ground/LevelBounds.h"

namespace {

using Engine::Vector2;

// 6 wide, 4 deep, with a 2 x 2 notch cut from the middle of its top side.
const std::vector<Vector2> kU{{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

class LevelBoundsTest : public EngineTest::WorldTest {
protected:
    LevelBoundsTest() {
        bounds = Engine::GameObject::Create("Ground")->AddComponent<Gulpa::LevelBounds>();
        bounds->SetOutline(kU);
    }
    Gulpa::LevelBounds* bounds = nullptr;
};

TEST_F(LevelBoundsTest, ACentrePastTheOutlineGoesToTheNearestPointInside) {
    struct Case {
        const char* where;
        Vector2 centre;
        Vector2 nearest;
    };
    const Case cases[] = {
        {"inside", {1.f, 1.f}, {1.f, 1.f}},
        {"inside a prong", {5.f, 3.5f}, {5.f, 3.5f}},
        {"past the bottom side", {3.f, -0.5f}, {3.f, 0.f}},
        {"past the left side", {-2.f, 3.f}, {0.f, 3.f}},
        {"past the bottom-left corner", {-1.f, -1.f}, {0.f, 0.f}},
        {"past the top-right corner", {7.f, 5.f}, {6.f, 4.f}},
        {"above a prong", {5.f, 4.3f}, {5.f, 4.f}},
        {"in the notch, near the left prong", {2.4f, 3.5f}, {2.f, 3.5f}},
        {"in the notch, near its floor", {3.f, 2.2f}, {3.f, 2.f}},
        {"above the notch, off-centre", {3.4f, 6.f}, {4.f, 4.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Vector2 limited = bounds->Limit(c.centre, {1.f, 1.f});
        EXPECT_TRUE(bounds->Contains(limited));
        EXPECT_LE(glm::distance(limited, c.nearest), 2.f * Gulpa::LevelBounds::kInset)
            << limited.x << ", " << limited.y;
    }
}

TEST_F(LevelBoundsTest, WithoutAnOutlineNothingIsLimited) {
    bounds->SetOutline({});
    EXPECT_EQ(bounds->Limit({100.f, -100.f}, {0.f, 0.f}), Vector2(100.f, -100.f));
}

}  // namespace
