// The tutorial view: overlay, content, video and OK button on their timeline, the OK button that
// cannot be tapped before it shows, and closing it (drag hint shown, video watched reported).
#include <gtest/gtest.h>

#include "Analytics/AnalyticsManager.h"
#include "UI/PanelTestSupport.h"
#include "UI/TutorialView.h"

using Gulpa::TutorialView;

namespace {

// The view is built by hand, shown, and then sampled at chosen moments of world time. Samples lie
// shortly before and after each change, so both an early and a late start of a step are caught.
// Closing the view is judged from outside, by the drag hints recorded in the panel hub and by the
// design events in the analytics recorders. Showing the view a second time checks that neither
// listeners nor a running timeline carry over.
class TutorialViewTest : public PanelTest::PanelWorldTest {
protected:
    TutorialViewTest() {
        Engine::GameObject* viewObject = Engine::GameObject::Create("Tutorial", canvas);
        viewObject->AddComponent<Engine::RectTransform>()->Stretch();
        viewObject->SetActive(false);
        view = viewObject->AddComponent<TutorialView>();
        Engine::GameObject* bg = Engine::GameObject::Create("Bg", &viewObject->GetTransform());
        bg->AddComponent<Engine::RectTransform>()->Stretch();
        view->TutorialBg = bg->AddComponent<Engine::Image>();
        view->TutorialContent = Engine::GameObject::Create("Content", &viewObject->GetTransform());
        view->TutorialContent->AddComponent<Engine::RectTransform>();
        view->TutorialVideo = view->TutorialContent->AddComponent<Engine::VideoPlayer>();
        view->TutorialVideo->SetClip({"Drag", 10.0, 30.0, 720, 720});
        Engine::GameObject* ok = Engine::GameObject::Create("Ok", &viewObject->GetTransform());
        ok->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0.f, -600.f});
        ok->AddComponent<Engine::Image>();
        view->TutorialOkayBtn = ok->AddComponent<Engine::Button>();
    }

    // A snapshot of what is visible: the overlay's alpha, the content's and OK button's scales,
    // and whether the content is active and the video plays. Now() fills it by position, so the
    // order of the fields matters.
    struct Moment {
        float Overlay;
        bool ContentShown;
        float Content;
        bool Video;
        float Ok;
    };
    Moment Now() const {
        return {view->TutorialBg->GetColor().a, view->TutorialContent->ActiveSelf(),
                ScaleOf(view->TutorialContent->GetTransform()), view->TutorialVideo->IsPlaying(),
                ScaleOf(view->TutorialOkayBtn->GetTransform())};
    }

    TutorialView* view = nullptr;
    AdsTest::AnalyticsRecorders analytics;
};

TEST_F(TutorialViewTest, TimelineFromShow) {
    view->Show();
    struct Step {
        double At;
        Moment Expected;
    };
    // The overlay is done by 0.66 s, when the content is already active but still at scale 0; it
    // has grown by 1.82 s. The video starts between 2.28 s and 2.32 s, and the OK button grows
    // between 3.98 s and 4.26 s.
    const Step steps[] = {
        {0.48, {0.f, false, 0.f, false, 0.f}},  {0.66, {0.95f, true, 0.f, false, 0.f}},
        {1.64, {0.95f, true, 0.f, false, 0.f}}, {1.82, {0.95f, true, 1.f, false, 0.f}},
        {2.28, {0.95f, true, 1.f, false, 0.f}}, {2.32, {0.95f, true, 1.f, true, 0.f}},
        {3.98, {0.95f, true, 1.f, true, 0.f}},  {4.26, {0.95f, true, 1.f, true, 1.f}},
    };
    double now = 0.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.At);
        // The times in the table count from Show, while RunFor takes a duration: the second step
        // runs 0.66 - 0.48 = 0.18 s. The steps must therefore stay in rising order.
        world.RunFor(step.At - now);
        now = step.At;
        const Moment m = Now();
        EXPECT_NEAR(m.Overlay, step.Expected.Overlay, 1e-4f);
        EXPECT_EQ(m.ContentShown, step.Expected.ContentShown);
        EXPECT_NEAR(m.Content, step.Expected.Content, 1e-4f);
        EXPECT_EQ(m.Video, step.Expected.Video);
        EXPECT_NEAR(m.Ok, step.Expected.Ok, 1e-4f);
    }
}

TEST_F(TutorialViewTest, OkCannotBeTappedBeforeFourSecondsAndThenClosesTheView) {
    view->Show();
    world.RunFor(3.5);
    Tap(*view->TutorialOkayBtn);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panelHub.DragHints.empty());
    // 3.5 s and 0.8 s make 4.3 s, after the OK button has grown to full size.
    world.RunFor(0.8);
    Tap(*view->TutorialOkayBtn);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(panelHub.DragHints, std::vector<bool>{true});
    EXPECT_EQ(analytics.DesignCount("tutorial_video_seen"), 1);

    // Hidden, the button has no listener left; shown again, exactly one.
    view->TutorialOkayBtn->Click();
    view->Show();
    world.RunFor(4.3);
    view->TutorialOkayBtn->Click();
    // The first close gave one hint, the click on the hidden view none and this click one. A
    // listener left over or added twice would make it more than 2.
    EXPECT_EQ(panelHub.DragHints.size(), 2u);
    EXPECT_EQ(analytics.DesignCount("tutorial_video_seen"), 2);
}

TEST_F(TutorialViewTest, ShowingAgainRestartsTheTimeline) {
    view->Show();
    // The video starts at about 2.3 s, so at 2.6 s there is a running video for the second Show to
    // stop.
    world.RunFor(2.6);
    ASSERT_TRUE(view->TutorialVideo->IsPlaying());
    view->Show();  // the tutorial level loaded again
    EXPECT_FALSE(view->TutorialVideo->IsPlaying());
    // Only 0.7 s into the new timeline the content must still be at scale 0. The first timeline
    // would be at 3.3 s and would have scaled it to 1.
    world.RunFor(0.7);
    EXPECT_EQ(view->TutorialBg->GetColor().a, 0.95f);
    EXPECT_EQ(ScaleOf(view->TutorialContent->GetTransform()), 0.f) << "no earlier timeline";
    // This completes 2.6 s since the second Show, so the video has started again on the new
    // timeline.
    world.RunFor(1.9);
    EXPECT_TRUE(view->TutorialVideo->IsPlaying());
}

}  // namespace
