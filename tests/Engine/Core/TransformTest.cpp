#include <glm/gtc/epsilon.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class TransformTest : public EngineTest::WorldTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->GetTransform();
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vector3(2.f));
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // y-rotation by 90° turns forward (z) into right (x); the parent's scale doubles the offset.
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), Vector3(2.f)));
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0}));
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},   {30, 0, 0},   {0, 45, 0},
                             {0, 0, 270}, {10, 20, 30}, {350, 170, 5}};
    for (const Vector3& angles : cases) {
        const Vector3 back = EulerAngles(Euler(angles));
        EXPECT_TRUE(Near(back, angles)) << back.x << "," << back.y << "," << back.z;
    }
}

TEST_F(TransformTest, ChangedFlagIsSetByEveryWriteAndClearedOnlyByTheReader) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    world.Step();
    EXPECT_FALSE(parent.HasChanged());
    parent.SetLocalPosition(parent.LocalPosition());  // the same value still counts
    EXPECT_TRUE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());  // moved with its parent
    parent.SetHasChanged(false);
    child.SetHasChanged(false);
    parent.SetLocalScale(parent.LocalScale());
    EXPECT_TRUE(parent.HasChanged());
    parent.SetHasChanged(false);
    parent.SetPosition({1, 2, 3});  // a teleport
    EXPECT_TRUE(parent.HasChanged());
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& a = Make("a");
    a.SetPosition({5, 0, 0});
    Transform& b = Make("b");
    b.SetPosition({1, 1, 1});
    b.SetParent(&a);
    EXPECT_TRUE(Near(b.Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(b.LocalPosition(), {-4, 1, 1}));
    b.SetParent(nullptr, false);
    EXPECT_TRUE(Near(b.Position(), {-4, 1, 1}));
    EXPECT_EQ(a.ChildCount(), 0u);
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    Transform& hidden = Make("hidden");
    hidden.GetGameObject().SetActive(false);
    Transform& item = Make("item");
    item.SetParent(&hidden);
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    EXPECT_FALSE(item.GetGameObject().ActiveInHierarchy());
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    Transform& root = Make("root");
    Transform& ui = Make("UI", &root);
    Make("Score", &ui);
    Transform& second = Make("Second", &root);
    EXPECT_EQ(root.Find("UI/Score"), &ui.GetChild(0));
    EXPECT_EQ(root.Find("UI/Missing"), nullptr);
    second.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &second);
    EXPECT_EQ(ui.SiblingIndex(), 1u);
}

}  // namespace
