// A pop-up's flight: it rises and fades in unscaled time (a near-frozen game still lets it
// finish), a pooled pop-up starts again from its place, and one that removes itself is gone.
#include <gtest/gtest.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/WorldFixture.h"
#include "UI/PopupFlight.h"

namespace {

// Runs one pop-up on the simulated clock and reads the flight's effect from its rectangle and
// text. The fixture starts it at (10, 20) with alpha 0.8, rising 100 in 1 s and fading over the
// last half, so it must end at y 120 and alpha 0. Hiding and showing the object stands for a
// pool's reuse.
class PopupFlightTest : public EngineTest::WorldTest {
protected:
    PopupFlightTest() {
        popup = Engine::GameObject::Create("Popup");
        rect = popup->AddComponent<Engine::RectTransform>();
        rect->SetAnchoredPosition({10.f, 20.f});
        text = popup->AddComponent<Engine::Text>();
        text->SetAlpha(0.8f);
        flight = popup->AddComponent<Gulpa::PopupFlight>();
        flight->Rise = 100.f;
        flight->Seconds = 1.f;
        flight->FadeFraction = 0.5f;
    }
    Engine::GameObject* popup = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::Text* text = nullptr;
    Gulpa::PopupFlight* flight = nullptr;
};

TEST_F(PopupFlightTest, RisesThenFadesInUnscaledTimeAndStartsAgainWhenReused) {
    Engine::Time::SetTimeScale(0.0001f);
    world.RunFor(0.4);
    // An even rise would be at exactly 20 + 0.4 * 100 = 60 here, so the flight has to start faster
    // than that.
    EXPECT_GT(rect->AnchoredPosition().y, 60.f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.8f) << "no fading before the last half";
    world.RunFor(0.4);
    EXPECT_GT(text->GetColor().a, 0.f);
    // At 0.8 s the fade is 0.6 of the way through; an even one would leave 0.8 * 0.4 = 0.32.
    EXPECT_LT(text->GetColor().a, 0.5f);
    world.RunFor(0.4);
    // After 1.2 s the flight is past its end and holds the final values without overshooting.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 120.f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.f);

    popup->SetActive(false);
    popup->SetActive(true);
    // Place and alpha are back on reactivation, before any step, and come from the first start,
    // not from the 120 and 0 just reached.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10.f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 20.f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.8f);
    world.Step();
    EXPECT_TRUE(popup->ActiveSelf()) << "a pooled pop-up stays for its owner to take back";
}

TEST_F(PopupFlightTest, OneThatNothingTakesBackRemovesItself) {
    flight->DestroyWhenDone = true;
    const std::size_t before = world.ObjectCount();
    world.RunFor(0.9);
    EXPECT_EQ(world.ObjectCount(), before);
    world.RunFor(0.3);
    EXPECT_EQ(world.ObjectCount(), before - 1);
}

}  // namespace
