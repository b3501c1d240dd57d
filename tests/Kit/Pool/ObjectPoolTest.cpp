/*
 * Runs an object pool inside a test world and checks which copy it hands out, when it creates
 * extra ones and how it gets rid of them. Copies carry a component that counts its own
 * destruction, and weakly held references show which are still alive. The pool fills itself in
 * Start and destroys extras over several frames, so the tests step the world between a request and
 * its result. A request comes either from a direct call or from the completed monster sequence
 * event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/WorldFixture.h"
#include "Kit/Events/EventManager.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Pool/ObjectPool.h"

using Engine::GameObject;
using Engine::Ref;
using ZarnKit::ObjectPool;
using ZarnKit::Events::EventManager;

namespace {

// Counts the copies that were really destroyed.
class Popup : public Engine::Component {
public:
    // Static, so it outlives a test; the fixture's constructor sets it back to zero.
    static inline int destroyed = 0;

protected:
    void OnDestroy() override { ++destroyed; }
};

// Builds on the world fixture instead of KitTest, so it has to reset the kit's static state
// itself, before and after each test.
class ObjectPoolTest : public EngineTest::WorldTest {
protected:
    ObjectPoolTest() {
        KitTest::ResetKitState();
        Popup::destroyed = 0;
    }
    ~ObjectPoolTest() override { KitTest::ResetKitState(); }

    // Amount, prefab and parent must be set before the step, because that is when Start creates
    // the copies from them.
    ObjectPool* MakePool(int amount, bool withParent = false) {
        GameObject* object = GameObject::Create("pool");
        ObjectPool* pool = object->AddComponent<ObjectPool>();
        pool->amountToPool = amount;
        pool->objectToPool = {"Popup", [](GameObject& root) { root.AddComponent<Popup>(); }};
        if (withParent)
            pool->ObjectParent = &GameObject::Create("parent")->GetTransform();
        world.Step();  // Start fills the pool
        return pool;
    }
    // Takes a copy and shows it, as a user does.
    static GameObject* Take(ObjectPool& pool) {
        GameObject* copy = pool.GetPooledObject();
        EXPECT_FALSE(copy->ActiveSelf());
        // A copy counts as free while it is hidden. Without this, the next request would get the
        // same one again.
        copy->SetActive(true);
        return copy;
    }
    static int Alive(const std::vector<Ref<GameObject>>& copies) {
        int alive = 0;
        for (const auto& c : copies)
            alive += c ? 1 : 0;
        return alive;
    }
};

}  // namespace

TEST_F(ObjectPoolTest, HandsOutTheFirstHiddenRegularCopy) {
    ObjectPool* pool = MakePool(3, true);
    ASSERT_EQ(pool->pooledObjects.size(), 3u);
    for (const auto& copy : pool->pooledObjects) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), pool->ObjectParent);
        EXPECT_EQ(copy->Name(), "Popup");
    }
    GameObject* first = Take(*pool);
    EXPECT_EQ(first, pool->pooledObjects[0].Get());
    GameObject* second = Take(*pool);
    EXPECT_EQ(second, pool->pooledObjects[1].Get());
    first->SetActive(false);  // given back
    // The first copy is hidden again and stands before the second, so it is reused and the list
    // does not grow.
    EXPECT_EQ(pool->GetPooledObject(), first);
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
}

TEST_F(ObjectPoolTest, ABurstBeyondTheRegularCopiesMakesOneExtraPerRequest) {
    ObjectPool* pool = MakePool(2);
    Take(*pool);
    Take(*pool);
    std::vector<GameObject*> extras;
    for (int i = 0; i < 3; ++i) {
        extras.push_back(Take(*pool));
        extras.back()->SetActive(false);  // a hidden extra is not handed out again
    }
    // Two regular copies and three extras. The extras are appended behind the regular ones, in the
    // order they were requested.
    EXPECT_EQ(pool->pooledObjects.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool->pooledObjects[std::size_t(2 + i)].Get(), extras[std::size_t(i)]);
    EXPECT_NE(extras[0], extras[1]);
}

TEST_F(ObjectPoolTest, AfterTheBossFightExtrasVanishOnePerFrame) {
    ObjectPool* pool = MakePool(1);
    Take(*pool);
    std::vector<Ref<GameObject>> extras;
    for (int i = 0; i < 3; ++i)
        extras.emplace_back(Take(*pool));
    const Ref<GameObject> regular = pool->pooledObjects[0];

    EventManager::DoFireCompletedMonsterSequenceEvent();
    // The extras leave the list at once, but the objects themselves go later, one at the end of
    // each frame, oldest first.
    ASSERT_EQ(pool->pooledObjects.size(), 1u);
    EXPECT_EQ(pool->pooledObjects[0], regular);
    EXPECT_EQ(Alive(extras), 3);  // nothing before the end of this frame
    world.Step();
    EXPECT_EQ(Alive(extras), 2);
    EXPECT_FALSE(extras[0]);
    world.Step();
    EXPECT_EQ(Alive(extras), 1);
    world.Step();
    EXPECT_EQ(Alive(extras), 0);
    EXPECT_EQ(pool->PendingDestroyCount(), 0u);
    world.RunFrames(3);
    EXPECT_TRUE(regular);
    EXPECT_EQ(Popup::destroyed, 3);
}

TEST_F(ObjectPoolTest, AnEmptyPoolCreatesEveryCopyAndDestroysThemAll) {
    // With no regular copies, whatever the pool creates counts as an extra.
    ObjectPool* pool = MakePool(0);
    std::vector<Ref<GameObject>> copies;
    for (int i = 0; i < 4; ++i)
        copies.emplace_back(Take(*pool));
    EXPECT_EQ(pool->pooledObjects.size(), 4u);
    pool->DestroyExcessObjects();
    world.RunFrames(4);
    EXPECT_EQ(Alive(copies), 0);
    EXPECT_TRUE(pool->pooledObjects.empty());
    // Nothing to destroy: the request ends at once.
    pool->DestroyExcessObjects();
    EXPECT_EQ(pool->PendingDestroyCount(), 0u);
}

TEST_F(ObjectPoolTest, OverlappingRequestsDestroyEachCopyOnce) {
    ObjectPool* pool = MakePool(1);
    Take(*pool);
    std::vector<Ref<GameObject>> copies;
    for (int i = 0; i < 3; ++i)
        copies.emplace_back(Take(*pool));
    pool->DestroyExcessObjects();
    world.Step();  // one destroyed, two pending
    for (int i = 0; i < 2; ++i)
        copies.emplace_back(Take(*pool));
    pool->DestroyExcessObjects();  // while the first request still runs
    pool->DestroyExcessObjects();
    // Two left from the first request and two new ones. The repeated request adds nothing, because
    // the copies already waiting are no longer in the list.
    EXPECT_EQ(pool->PendingDestroyCount(), 4u);
    world.Step();
    // Five extras were made and two are gone. Three requests still share one destruction per
    // frame.
    EXPECT_EQ(Alive(copies), 3);  // still one per frame
    world.RunFrames(5);
    EXPECT_EQ(Alive(copies), 0);
    EXPECT_EQ(Popup::destroyed, 5);
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

TEST_F(ObjectPoolTest, ListensToTheHubOnlyWhileActiveAndResumesAfterReactivation) {
    ObjectPool* pool = MakePool(0);
    std::vector<Ref<GameObject>> copies;
    for (int i = 0; i < 3; ++i)
        copies.emplace_back(Take(*pool));
    EventManager::DoFireCompletedMonsterSequenceEvent();
    world.Step();
    EXPECT_EQ(Alive(copies), 2);
    pool->GetGameObject().SetActive(false);               // stops the destroying routine
    EventManager::DoFireCompletedMonsterSequenceEvent();  // not subscribed now
    world.RunFrames(3);
    // The event sent while the pool was inactive had no effect, and the two waiting copies stayed
    // alive.
    EXPECT_EQ(Alive(copies), 2);
    pool->GetGameObject().SetActive(true);
    EventManager::DoFireCompletedMonsterSequenceEvent();
    world.RunFrames(3);
    // The two survivors of the interrupted request are destroyed after the new event, which makes
    // three in total.
    EXPECT_EQ(Alive(copies), 0);
    EXPECT_EQ(Popup::destroyed, 3);
}

TEST_F(ObjectPoolTest, ACopyDestroyedByOthersIsReplaced) {
    ObjectPool* pool = MakePool(2);
    Engine::Destroy(pool->pooledObjects[0].Get());
    world.Step();
    GameObject* copy = pool->GetPooledObject();
    ASSERT_NE(copy, nullptr);
    // The destroyed copy's place is filled with a new one, so the pool keeps its two regular
    // copies.
    EXPECT_EQ(pool->pooledObjects[0].Get(), copy);
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
}
