/*
 * Checks in which order components get their lifecycle calls, and when objects and scenes come and
 * go. Recorder components append each call to one shared list. A test acts on the objects, often
 * steps the world, and compares the list with the sequence it expects. Within a step, Start comes
 * before the first Update, LateUpdate follows the updates, and objects marked by Destroy go after
 * that.
 */
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

// One list for all components and build functions, so the order between different objects shows
// too.
std::vector<std::string> calls;

// Records every lifecycle call as "<name>.<operation>".
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}
    std::string Label() const { return _label; }

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { calls.push_back(_label + "." + what); }
    std::string _label;
};

class LifecycleTest : public EngineTest::WorldTest {
protected:
    // The list outlives each test, so entries left by an earlier one are dropped here.
    LifecycleTest() { calls.clear(); }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToActiveObjectAwakensAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivationOnly) {
    GameObject* go = GameObject::Create("A");
    // An inactive object holds back Awake as well, even through a whole step.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    world.Step();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    // The second activation repeats OnEnable but not Awake. Start waits for the next step and
    // comes once, although the component was enabled twice.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationRunsDepthFirstInComponentThenChildOrder) {
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    root->AddComponent<Recorder>("r1");
    root->AddComponent<Recorder>("r2");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    child->AddComponent<Recorder>("c");
    GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
    grandchild->AddComponent<Recorder>("g");
    GameObject* second = GameObject::Create("second", &root->GetTransform());
    second->AddComponent<Recorder>("s");
    // The descendants are active themselves, but the inactive root keeps their components asleep.
    EXPECT_TRUE(Take().empty());

    root->SetActive(true);
    // Each component gets Awake and OnEnable as a pair before the next one's turn, and the
    // grandchild comes before the second child.
    EXPECT_EQ(Take(), (Calls{"r1.Awake", "r1.OnEnable", "r2.Awake", "r2.OnEnable", "c.Awake",
                             "c.OnEnable", "g.Awake", "g.OnEnable", "s.Awake", "s.OnEnable"}));
    root->SetActive(false);
    EXPECT_EQ(Take(),
              (Calls{"r1.OnDisable", "r2.OnDisable", "c.OnDisable", "g.OnDisable", "s.OnDisable"}));
}

TEST_F(LifecycleTest, ChildDeactivatedBySelfStaysInactiveWhenParentReturns) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    child->AddComponent<Recorder>("c");
    child->SetActive(false);
    // The child is off already, so switching the root off gives it no second OnDisable, and
    // switching the root on does not bring it back.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, TemplateTreeIsAwokenAfterBuildAndSceneAwakesPrecedeStarts) {
    // The build function leaves marks in the same list. Both marks come before t.Awake, so the
    // whole tree is built before any of its components awakens, unlike a component added to a live
    // object.
    Template t{"T", [](GameObject& root) {
                   root.AddComponent<Recorder>("t");
                   calls.push_back("built-root");
                   GameObject::Create("kid", &root.GetTransform())->AddComponent<Recorder>("k");
                   calls.push_back("built-kid");
               }};
    // The template is captured by reference and used only when the load runs in the step below, so
    // it must live until then.
    SceneManager::Register("Level", [&] {
        Instantiate(t);
        GameObject::Create("other")->AddComponent<Recorder>("o");
    });
    SceneManager::LoadScene("Level");
    world.Step();  // the load happens at the end of this frame
    EXPECT_EQ(Take(), (Calls{"built-root", "built-kid", "t.Awake", "t.OnEnable", "k.Awake",
                             "k.OnEnable", "o.Awake", "o.OnEnable"}));
    world.Step();
    // Held in a variable because both iterators must come from the same vector. Only the first
    // three entries are compared: all the Starts come before any Update.
    Calls next = Take();
    EXPECT_EQ(Calls(next.begin(), next.begin() + 3), (Calls{"t.Start", "k.Start", "o.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name, "Level");
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    // Adding the component has already awoken and enabled it, but it is off before the first step,
    // so Start waits until it is enabled again.
    r->SetEnabled(false);
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyHappensAfterUpdatesAndRunsDisableThenDestroy) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Recorder>("r");
    GameObject::Create("child", &root->GetTransform())->AddComponent<Recorder>("c");
    Ref<GameObject> ref(root);
    world.Step();
    Take();
    // The marked tree still gets its updates in the next step. Then every OnDisable in the tree
    // runs before the first OnDestroy, and the child goes with its root.
    Destroy(root);
    EXPECT_TRUE(ref);  // still there until the frame's destroy stage
    world.Step();
    EXPECT_EQ(Take(), (Calls{"r.Update", "c.Update", "r.LateUpdate", "c.LateUpdate", "r.OnDisable",
                             "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnce) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    Take();
    Ref<GameObject> ref(go);
    // No step is needed: the object is gone on return and go must not be used any more, which is
    // why the check goes through the Ref.
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>("a");
    go->AddComponent<Recorder>("b");
    Take();
    Destroy(r);
    // Destroy only marks the component, so a lookup still returns it until the step has run.
    EXPECT_EQ(go->GetComponent<Recorder>(), r);  // until the destroy stage
    world.Step();
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>()->Label(), "b");
    EXPECT_EQ(go->ComponentCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeFromTheCall) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.1f);
    // A frame lasts 0.02 s, so four frames fall short of the 0.1 s delay and the fifth reaches it.
    world.RunFrames(4);  // 0.08 s
    EXPECT_TRUE(ref);
    world.Step();  // 0.10 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoDestroyCallback) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    // The component never had its Awake, so the removal gives it neither OnDisable nor OnDestroy.
    Destroy(go);
    world.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
    SceneManager::Register("First", [] { GameObject::Create("scene-object"); });
    SceneManager::Register("Second", [] {});
    // Scenes are numbered in the order they were registered: First is 0 and Second is 1.
    world.LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // Held by a Ref because the load frees the object, and a plain pointer could not tell.
    Ref<GameObject> sceneObject(GameObject::Find("scene-object"));
    ASSERT_TRUE(sceneObject);
    SceneManager::LoadScene(1);
    world.Step();
    EXPECT_FALSE(sceneObject);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex, 1);
}

// Holds a plain reference to an object under another root, as scene wiring does, and touches it
// when disabled.
class Neighbour : public Component {
public:
    // Must be set before the component is disabled, as OnDisable uses it without a check.
    GameObject* Other = nullptr;

protected:
    void OnDisable() override { calls.push_back("saw " + Other->Name()); }
};

TEST_F(LifecycleTest, SceneUnloadDisablesEverythingBeforeFreeingAnything) {
    SceneManager::Register("First", [] {
        GameObject* other = GameObject::Create("other");
        // Created after the object it points to, so an unload that freed objects one by one would
        // leave the pointer dangling when OnDisable runs.
        GameObject::Create("watcher")->AddComponent<Neighbour>()->Other = other;
    });
    SceneManager::Register("Second", [] {});
    world.LoadSceneNow(0);
    Take();
    world.LoadSceneNow(1);  // "other" is unloaded first but must still be there
    EXPECT_EQ(Take(), Calls{"saw other"});
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenCompletes) {
    SceneManager::Register("Loading", [] {});
    SceneManager::Register("Gameplay", [] { GameObject::Create("gameplay"); });
    // Spreads the load over three frames, so the loop below steps three times: progress is 0.3
    // after the first step and 1 when done.
    world.Scenes().SetAsyncLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync("Gameplay");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->IsDone()) {
        world.Step();
        progress.push_back(op->Progress());
    }
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_NE(GameObject::Find("gameplay"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) {
    SceneManager::Register("Only", [] {});
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    // An index with no scene behind it loads nothing, and the build index stays at -1, as no scene
    // has been loaded.
    SceneManager::LoadScene(5);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex, -1);
}

}  // namespace
