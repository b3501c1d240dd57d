// The dialogs that live for the whole run survive scene loads; the screen keeper also keeps the
// screen awake from its first frame.
#include "Engine/Core/Template.h"
#include "Engine/Loop/World.h"
#include "UI/Dialogs/AdsMessagesView.h"
#include "UI/Dialogs/ConnectivityDialogView.h"
#include "UI/Dialogs/DialogsTestSupport.h"
#include "UI/Dialogs/NeverSleep.h"

namespace {

// Builds bare root objects that carry a single component, moves the world on by a frame or a scene
// load, and checks what is left or what the device reports. RootWith hands out an Engine::Ref,
// which tests false once its object is destroyed, so the results can still be read after the load.
class PersistentDialogsTest : public DialogsTest::DialogsWorldTest {
protected:
    template <class T>
    Engine::Ref<Engine::GameObject> RootWith() {
        Engine::GameObject* root = Engine::GameObject::Create("Kept");
        root->AddComponent<T>();
        return root;
    }
    void LoadAnotherScene() {
        const int empty = world.Scenes().Register("Empty", [] {});
        world.LoadSceneNow(empty);
    }
};

TEST_F(PersistentDialogsTest, DialogsAndScreenKeeperSurviveSceneLoads) {
    // The control: this object carries no component, so its loss shows that the load really clears
    // the old scene.
    Engine::Ref<Engine::GameObject> plain = Engine::GameObject::Create("SceneObject");
    const Engine::Ref<Engine::GameObject> kept[] = {RootWith<Gulpa::ConnectivityDialogView>(),
                                                    RootWith<Gulpa::AdsMessagesView>(),
                                                    RootWith<Gulpa::NeverSleep>()};
    world.Step();
    LoadAnotherScene();
    EXPECT_FALSE(plain);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_TRUE(kept[i]) << i;
}

TEST_F(PersistentDialogsTest, TheScreenKeeperKeepsTheScreenOnFromItsFirstFrame) {
    RootWith<Gulpa::NeverSleep>();
    // Creating the component is not enough; the setting changes only in the step that follows.
    EXPECT_FALSE(Engine::Device::KeepScreenOn());
    world.Step();
    EXPECT_TRUE(Engine::Device::KeepScreenOn());
}

}  // namespace
