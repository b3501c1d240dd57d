/*
 * Runs tweens on image, rect transform and camera properties over the fixture's simulated clock
 * and reads the properties back from the components. A test makes its targets, starts tweens with
 * a duration in seconds, advances the world with RunFor and compares. A frame is 0.02 s, so values
 * read in mid-flight get a tolerance, while finished or stopped ones must match.
 */
#include <gtest/gtest.h>

#include "Engine/Camera/CameraTweens.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiFixture.h"
#include "Engine/UI/UiTweens.h"

using namespace Engine;

namespace {

class UiTweensTest : public EngineTest::UiTest {};

TEST_F(UiTweensTest, WidgetTweensReachTheirEndValues) {
    RectTransform* rect = Widget("bar", {100, 100}, {200, 20});
    auto* image = rect->GetGameObject().GetComponent<Image>();
    image->SetFillAmount(0.f);
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();

    Tweens::FillAmount(*image, 0.5f, 1.f).SetEase(Ease::Linear);
    Tweens::ColorTo(*image, {1.f, 0.f, 0.f, 1.f}, 1.f).SetEase(Ease::Linear);
    Tweens::AnchorPos(*rect, {300.f, -50.f}, 1.f);
    Tweens::FieldOfView(*camera, 30.f, 0.7f);
    world.RunFor(0.5);
    // Half of a linear run from 0 to 0.5 is 0.25, and green is half way from 1 to 0. The two
    // tweens with no ease set here are checked at their ends instead.
    EXPECT_NEAR(image->FillAmount(), 0.25f, 0.03f);
    EXPECT_NEAR(image->GetColor().g, 0.5f, 0.03f);
    // 1.1 s in total outlasts the longest duration of 1 s, so the targets must be reached exactly,
    // not merely approached.
    world.RunFor(0.6);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(image->GetColor(), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(300.f, -50.f));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.f);
}

TEST_F(UiTweensTest, FillTweenAboveOneIsHeldAtFull) {
    auto* image = Widget("bar", {100, 100}, {200, 20})->GetGameObject().GetComponent<Image>();
    image->SetFillAmount(0.9f);
    // Unclamped, the run from 0.9 to 1.5 would pass 1 after about a sixth of a second.
    Tweens::FillAmount(*image, 1.5f, 1.f).SetEase(Ease::Linear);
    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.f);
}

TEST_F(UiTweensTest, KillByWidgetStopsOnlyThatWidgetsTweensWithoutCompleting) {
    auto* a = Widget("a", {100, 100}, {10, 10})->GetGameObject().GetComponent<Image>();
    auto* b = Widget("b", {100, 100}, {10, 10})->GetGameObject().GetComponent<Image>();
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    a->SetFillAmount(0.f);
    b->SetFillAmount(0.f);
    bool completed = false;
    Tweens::FillAmount(*a, 1.f, 1.f).OnComplete([&] { completed = true; });
    Tweens::Fade(*a, 0.f, 1.f);
    Tweens::FillAmount(*b, 1.f, 1.f);
    Tweens::FieldOfView(*camera, 90.f, 1.f);
    world.RunFor(0.3);
    // Kill returns the number of tweens stopped: the fill and the fade on this image, while the
    // other image keeps its own.
    EXPECT_EQ(Tweens::Kill(*a), 2);
    EXPECT_EQ(Tweens::Kill(*camera), 1);
    const float fill = a->FillAmount(), alpha = a->GetColor().a, fov = camera->FieldOfView();
    // Long enough for the killed tweens to have ended, so a survivor would show as a changed value
    // or a completion call.
    world.RunFor(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(a->FillAmount(), fill);
    EXPECT_EQ(a->GetColor().a, alpha);
    EXPECT_EQ(camera->FieldOfView(), fov);
    EXPECT_FLOAT_EQ(b->FillAmount(), 1.f);
}

TEST_F(UiTweensTest, DestroyingTheWidgetEndsItsTween) {
    RectTransform* rect = Widget("popup", {100, 100}, {10, 10});
    Tweens::AnchorPos(*rect, {0.f, 150.f}, 1.f);
    world.RunFor(0.2);
    Destroy(&rect->GetGameObject());
    world.RunFor(1.0);  // the tween must not touch the destroyed widget
    // The pointer is used as a bare address and not dereferenced, because its object is gone.
    EXPECT_FALSE(Tweens::IsTweening(static_cast<const void*>(rect)));
}

}  // namespace
