// The no-advertisement toast: hidden when created; on the announcement the box pops in over
// 0.2 s, rises to 150 over 2 s, shrinks from 1.2 s on, and the toast hides when the rise ends;
// a second announcement starts it over.
#include "Engine/Core/Template.h"
#include "Engine/Tween/Tweens.h"
#include "Kit/Events/EventManager.h"
#include "UI/Dialogs/AdsMessagesView.h"
#include "UI/Dialogs/AdsMessagesViewRefs.h"
#include "UI/Dialogs/DialogsTestSupport.h"

using ZarnKit::Events::EventManager;

namespace {

class AdsMessagesViewTest : public DialogsTest::DialogsWorldTest {
protected:
    AdsMessagesViewTest() {
        // Built as the scene builds it: references wired before Awake.
        Engine::Instantiate({"AdsMessages", [this](Engine::GameObject& root) {
                                 auto* refs = root.AddComponent<Gulpa::AdsMessagesViewRefs>();
                                 root.AddComponent<Gulpa::AdsMessagesView>()->m_Refs = refs;
                                 toast = Child("Toast", root);
                                 box = &Child("Box", *toast)->GetTransform();
                                 refs->m_UIObject = toast;
                                 refs->m_Dialogue = &box->GetGameObject();
                             }});
    }

    float Scale() const { return box->LocalScale().x; }
    float Height() const { return box->LocalPosition().y; }

    Engine::GameObject* toast = nullptr;
    Engine::Transform* box = nullptr;
};

TEST_F(AdsMessagesViewTest, StartsHidden) {
    EXPECT_FALSE(toast->ActiveSelf());
}

TEST_F(AdsMessagesViewTest, PopsRisesShrinksAndHides) {
    box->SetLocalPosition({40.f, -30.f, 0.f});  // left over from elsewhere: starts from the centre
    EventManager::DoFireAdNotAvailableEvent();
    EXPECT_TRUE(toast->ActiveSelf());
    EXPECT_EQ(Scale(), 0.f);
    EXPECT_EQ(box->LocalPosition(), Engine::Vector3(0.f));

    world.RunFor(0.1);
    EXPECT_GT(Scale(), 0.f);
    EXPECT_LT(Scale(), 1.f);
    world.RunFor(0.15);
    EXPECT_FLOAT_EQ(Scale(), 1.f);

    world.RunFor(0.75);  // 1.0 s: half way up
    EXPECT_GT(Height(), 0.f);
    EXPECT_LT(Height(), 150.f);
    EXPECT_EQ(box->LocalPosition().x, 0.f);
    EXPECT_FLOAT_EQ(Scale(), 1.f);

    world.RunFor(0.3);  // 1.3 s: shrinking
    EXPECT_GT(Scale(), 0.f);
    EXPECT_LT(Scale(), 1.f);
    world.RunFor(0.15);  // 1.45 s
    EXPECT_EQ(Scale(), 0.f);
    EXPECT_TRUE(toast->ActiveSelf());

    world.RunFor(0.7);  // past 2 s
    EXPECT_FALSE(toast->ActiveSelf());
    EXPECT_EQ(box->LocalPosition(), Engine::Vector3(0.f));
    EXPECT_FALSE(Engine::Tweens::IsTweening(*box));
}

TEST_F(AdsMessagesViewTest, ASecondAnnouncementStartsTheToastOver) {
    EventManager::DoFireAdNotAvailableEvent();
    world.RunFor(1.5);
    EventManager::DoFireAdNotAvailableEvent();
    EXPECT_EQ(Scale(), 0.f);
    EXPECT_EQ(Height(), 0.f);

    world.RunFor(1.0);  // 2.5 s after the first: the first rise would have hidden it by now
    EXPECT_TRUE(toast->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    world.RunFor(1.1);
    EXPECT_FALSE(toast->ActiveSelf());
}

}  // namespace
