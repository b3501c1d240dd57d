/*
 * Checks how transforms combine local placements into world values, and how parenting, sibling
 * order, activity and the changed flag behave. The last test guards the world values a transform
 * keeps between reads. It reads them all, makes one change, and compares each value with the
 * Scratch functions, which work it out anew from the local values up the parent chain. Those
 * comparisons are exact, while the other tests allow a small tolerance through Near.
 */
#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

// Each of the three coordinates must agree to within 0.0001 on its own.
bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class TransformTest : public EngineTest::WorldTest {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        // The transform belongs to the new object, so the reference holds only until that object
        // is destroyed.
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
    // The point lies 4 above the parent at (10, 0, 0). The turn about y leaves height alone and
    // the scale of 2 halves it, so the local position is (0, 2, 0).
    child.SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0}));
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},   {30, 0, 0},   {0, 45, 0},
                             {0, 0, 270}, {10, 20, 30}, {350, 170, 5}};
    for (const Vector3& angles : cases) {
        // The same numbers must come back, not just an equal rotation: 270 and 350 stay as they
        // are and do not turn into -90 and -10.
        const Vector3 back = EulerAngles(Euler(angles));
        EXPECT_TRUE(Near(back, angles)) << back.x << "," << back.y << "," << back.z;
    }
}

TEST_F(TransformTest, ChangedFlagIsSetByEveryWriteAndClearedOnlyByTheReader) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    // Clears whatever the set-up raised, so that the step below shows that a frame without writes
    // raises nothing.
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
    // By default the world position stays and the local one is worked out anew: (1, 1, 1) - (5, 0,
    // 0) = (-4, 1, 1).
    b.SetParent(&a);
    EXPECT_TRUE(Near(b.Position(), {1, 1, 1}));
    EXPECT_TRUE(Near(b.LocalPosition(), {-4, 1, 1}));
    // With false the local values stay instead, and without a parent they become the world
    // position.
    b.SetParent(nullptr, false);
    EXPECT_TRUE(Near(b.Position(), {-4, 1, 1}));
    EXPECT_EQ(a.ChildCount(), 0u);
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    Transform& hidden = Make("hidden");
    hidden.GetGameObject().SetActive(false);
    Transform& item = Make("item");
    item.SetParent(&hidden);
    // Only the state in the hierarchy follows the parent. The item's own flag stays on.
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    EXPECT_FALSE(item.GetGameObject().ActiveInHierarchy());
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    // Putting a below its own child would close a loop that any walk up the parents would never
    // leave. The call changes neither link.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    Transform& root = Make("root");
    Transform& ui = Make("UI", &root);
    Make("Score", &ui);
    Transform& second = Make("Second", &root);
    // The path starts below the root, with a slash between levels. A name that is not there gives
    // null.
    EXPECT_EQ(root.Find("UI/Score"), &ui.GetChild(0));
    EXPECT_EQ(root.Find("UI/Missing"), nullptr);
    // Moving Second to the front shifts UI from index 0 to 1.
    second.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &second);
    EXPECT_EQ(ui.SiblingIndex(), 1u);
}

// The world pose computed from scratch: the local placements multiplied from the root down.
glm::mat4 ScratchMatrix(const Transform& t) {
    // Read from the right: scale first, then rotation, then translation. The order of the products
    // matters here, since the results are compared to the bit.
    const glm::mat4 local = glm::translate(glm::mat4(1.f), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.f), t.LocalScale());
    return t.Parent() ? ScratchMatrix(*t.Parent()) * local : local;
}
Quaternion ScratchRotation(const Transform& t) {
    // The parent's rotation stands on the left, so the local one is applied first.
    return t.Parent() ? ScratchRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 ScratchScale(const Transform& t) {
    // Scales are multiplied axis by axis, without regard to the rotations in between.
    return t.Parent() ? ScratchScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
Vector3 ScratchPosition(const Transform& t) {
    // The w of 1 lets the parent's translation take part. A root's local position is its world
    // position.
    return t.Parent() ? Vector3(ScratchMatrix(*t.Parent()) * glm::vec4(t.LocalPosition(), 1.f))
                      : t.LocalPosition();
}

// A chain root > arm > hand > finger and a separate object, every world value read once (so
// that each is kept), then one change; every value read afterwards must be the one computed from
// scratch, to the bit: the kept pose is the same arithmetic, done less often.
struct PoseChange {
    // Shown in the trace, so that a failure tells which change left a stale value.
    const char* Name;
    // Receives the whole set, though a change uses only the transforms it concerns.
    std::function<void(Transform& root, Transform& arm, Transform& hand, Transform& finger,
                       Transform& other)>
        Apply;
};

TEST_F(TransformTest, KeptWorldPoseEqualsTheOneComputedFromScratchAfterEveryChange) {
    // The changes cover moves, turns and scales at different depths, three ways to re-parent, a
    // world translation and a destroyed parent.
    const PoseChange changes[] = {
        {"the root moved",
         [](auto& root, auto&, auto&, auto&, auto&) {
             root.SetLocalPosition({3, -1, 2});
         }},
        {"the root turned",
         [](auto& root, auto&, auto&, auto&, auto&) {
             root.SetEulerAngles({10, 200, -30});
         }},
        {"a parent in the middle moved",
         [](auto&, auto& arm, auto&, auto&, auto&) {
             arm.SetPosition({-2, 5, 1});
         }},
        {"the hand scaled",
         [](auto&, auto&, auto& hand, auto&, auto&) {
             hand.SetLocalScale({0.5f, 3.f, 1.5f});
         }},
        {"the root scaled",
         [](auto& root, auto&, auto&, auto&, auto&) { root.SetLocalScale(Vector3(0.25f)); }},
        {"the hand re-parented, world placement kept",
         [](auto&, auto&, auto& hand, auto&, auto& other) { hand.SetParent(&other); }},
        {"the hand re-parented, local values kept",
         [](auto&, auto&, auto& hand, auto&, auto& other) { hand.SetParent(&other, false); }},
        {"the hand moved to the scene root",
         [](auto&, auto&, auto& hand, auto&, auto&) { hand.SetParent(nullptr); }},
        {"the finger moved by a world translation",
         [](auto&, auto&, auto&, auto& finger, auto&) {
             finger.Translate({1, 1, 1});
         }},
        {"the arm destroyed after the finger left it",
         [](auto&, auto& arm, auto&, auto& finger, auto& other) {
             // The finger is moved out first and so survives, while the hand is still below the
             // arm and is destroyed with it.
             finger.SetParent(&other);
             DestroyImmediate(&arm.GetGameObject());
         }},
    };
    for (const PoseChange& change : changes) {
        SCOPED_TRACE(change.Name);
        // Each change starts from a new tree, so no kept value or placement carries over from the
        // previous one.
        Transform& root = Make("root");
        root.SetLocalPosition({1, 2, 3});
        root.SetEulerAngles({0, 30, 0});
        root.SetLocalScale({2, 2, 2});
        Transform& arm = Make("arm", &root);
        arm.SetLocalPosition({0, 1, 0});
        arm.SetEulerAngles({45, 0, 10});
        Transform& hand = Make("hand", &arm);
        hand.SetLocalPosition({0, 0, 2});
        hand.SetLocalScale({1, 0.5f, 1});
        Transform& finger = Make("finger", &hand);
        finger.SetLocalPosition({0.3f, 0, 0});
        finger.SetEulerAngles({0, 0, 90});
        Transform& other = Make("other");
        other.SetLocalPosition({-4, 0, 7});
        other.SetEulerAngles({0, -70, 5});
        // Refs, because a change may destroy some of these objects.
        std::vector<Ref<GameObject>> objects;
        // The reads make each transform keep its values. Without them there would be nothing stale
        // for the change to expose.
        for (Transform* t : {&finger, &hand, &arm, &root, &other}) {
            objects.emplace_back(&t->GetGameObject());
            (void)t->LocalToWorldMatrix();
            (void)t->WorldToLocalMatrix();
            (void)t->Position();
            (void)t->Rotation();
            (void)t->LossyScale();
        }
        change.Apply(root, arm, hand, finger, other);
        for (const Ref<GameObject>& object : objects) {
            // An object the change destroyed has nothing left to compare.
            if (!object)
                continue;
            const Transform& t = object->GetTransform();
            SCOPED_TRACE(object->Name());
            EXPECT_EQ(t.Position(), ScratchPosition(t));
            EXPECT_EQ(t.LocalToWorldMatrix(), ScratchMatrix(t));
            // The inverse is taken of the whole world matrix, not built up from inverses along the
            // chain, which could round differently.
            EXPECT_EQ(t.WorldToLocalMatrix(), glm::inverse(ScratchMatrix(t)));
            EXPECT_EQ(t.Rotation(), ScratchRotation(t));
            EXPECT_EQ(t.LossyScale(), ScratchScale(t));
        }
        // Destroying the roots takes their descendants along, so the rest are skipped. A
        // re-parented hand may be a root itself by now, which is why the parent is looked up here.
        for (const Ref<GameObject>& object : objects)
            if (object && !object->GetTransform().Parent())
                DestroyImmediate(object.Get());
    }
}

}  // namespace
