/*
 * Checks how pointers, text and keys reach the widgets: which object a screen point hits, and
 * which events buttons, sliders and input fields raise from a press. The tests build widgets on
 * the fixture's canvas, then either raycast directly or play pointer actions through the input
 * queue, and count what the listeners receive. Later siblings and canvases with a higher sort
 * order win the hit. A press then stays with the button it began on, wherever the pointer is
 * lifted.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UiFixture.h"

using namespace Engine;

namespace {

class EventSystemTest : public EngineTest::UiTest {
protected:
    // At this size one canvas unit is one pixel, so widget positions and pointer positions can be
    // written with the same numbers.
    const Vector2 screen{1080.f, 1920.f};

    // Turns a miss into null, so a test can compare hits and misses in the same way.
    GameObject* TopAt(Vector2 p) {
        const auto hit = EventSystem::Raycast(p, screen);
        return hit ? hit->Object : nullptr;
    }
};

// back covers x from 300 to 700, child 450 to 550 and front 550 to 750. So 650 lies in back and
// front, 350 in back alone, and 480 in back and child.
TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreOnTop) {
    RectTransform* back = Widget("back", {500, 500}, {400, 400});
    RectTransform* child = Widget("child", {200, 200}, {100, 100}, &back->GetTransform());
    RectTransform* front = Widget("front", {650, 500}, {200, 200});
    EXPECT_EQ(TopAt({650, 500}), &front->GetGameObject());
    EXPECT_EQ(TopAt({350, 500}), &back->GetGameObject());
    EXPECT_EQ(TopAt({480, 480}), &child->GetGameObject());  // centred at 300 + 200
    EXPECT_EQ(TopAt({900, 900}), nullptr);

    // The list is ordered from the top down. The child ends at 550 and is therefore absent at 620.
    const auto all = EventSystem::RaycastAll({620, 500}, screen);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Object, &front->GetGameObject());
    EXPECT_EQ(all[1].Object, &back->GetGameObject());

    front->GetTransform().SetSiblingIndex(0);  // now drawn first, below back
    EXPECT_EQ(TopAt({620, 500}), &back->GetGameObject());
}

// Each way of taking the cover out of raycasts is undone before the next is tried, so every check
// tests one cause on its own.
TEST_F(EventSystemTest, InactiveDisabledAndNonRaycastWidgetsDoNotBlock) {
    RectTransform* back = Widget("back", {500, 500}, {400, 400});
    RectTransform* cover = Widget("cover", {500, 500}, {400, 400});
    Image* coverImage = cover->GetGameObject().GetComponent<Image>();

    coverImage->SetRaycastTarget(false);
    EXPECT_EQ(TopAt({500, 500}), &back->GetGameObject());
    coverImage->SetRaycastTarget(true);
    coverImage->SetEnabled(false);
    EXPECT_EQ(TopAt({500, 500}), &back->GetGameObject());
    coverImage->SetEnabled(true);
    cover->GetGameObject().SetActive(false);
    EXPECT_EQ(TopAt({500, 500}), &back->GetGameObject());
    cover->GetGameObject().SetActive(true);
    EXPECT_EQ(TopAt({500, 500}), &cover->GetGameObject());
    // The fill amount changes what is drawn but not the area that takes pointers.
    coverImage->SetFillAmount(0.f);  // an empty fill still blocks
    EXPECT_EQ(TopAt({500, 500}), &cover->GetGameObject());
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverItsAge) {
    RectTransform* low = Widget("low", {500, 500}, {400, 400});
    // A second canvas beside the fixture's own. With equal sort orders the one enabled later wins,
    // as the first check shows.
    auto* overlay = GameObject::Create("overlay")->AddComponent<Canvas>();
    auto* high = Widget("high", {500, 500}, {400, 400}, &overlay->GetTransform());
    EXPECT_EQ(TopAt({500, 500}), &high->GetGameObject()) << "enabled later: on top";
    overlay->SetSortOrder(-1);
    EXPECT_EQ(TopAt({500, 500}), &low->GetGameObject());
    // The order is raised above the other canvas first, so that only the render mode can explain
    // why the overlay is no longer hit.
    overlay->SetSortOrder(1);
    overlay->SetRenderMode(CanvasRenderMode::WorldSpace);
    EXPECT_EQ(TopAt({500, 500}), &low->GetGameObject()) << "world-space canvases take no pointers";
}

TEST_F(EventSystemTest, ClickIsDownAndUpOnTheSameButton) {
    Button* a = MakeButton("a", {200, 200}, {100, 100});
    Button* b = MakeButton("b", {400, 200}, {100, 100});
    // upsA counts releases whether or not they end in a click, so it runs ahead of clicksA: one
    // for the tap, then one for each press that follows.
    int clicksA = 0, clicksB = 0, upsA = 0;
    a->OnClick().AddListener([&] { ++clicksA; });
    b->OnClick().AddListener([&] { ++clicksB; });
    a->OnPointerUpEvent().AddListener([&](const PointerEventData&) { ++upsA; });

    Tap({210, 190});
    EXPECT_EQ(clicksA, 1);

    Down({200, 200});
    Move({400, 200});
    Up({400, 200});  // lifted over another button
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(upsA, 2) << "the pressed button still gets its up";

    Down({200, 200});
    Move({900, 900});
    // Leaving the button does not cancel the press. What counts is where the pointer is lifted.
    Move({205, 205});  // back over it before lifting
    Up({205, 205});
    EXPECT_EQ(clicksA, 2);

    // Queued by hand because the press must end in a cancel instead of a lift. A step after each
    // event lets the system handle the press before the cancel arrives.
    Input::QueuePointerDown(0, {200, 200});
    world.Step();
    Input::QueuePointerCancel(0);
    world.Step();
    EXPECT_EQ(clicksA, 2) << "a cancelled pointer never clicks";
    // The cancel still delivers an up to the pressed button, the fourth after one tap and two
    // lifted presses.
    EXPECT_EQ(upsA, 4);
}

TEST_F(EventSystemTest, ClickReachesTheButtonThroughItsLabel) {
    Button* button = MakeButton("button", {300, 300}, {200, 100});
    GameObject* label = GameObject::Create("label", &button->GetTransform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->SetText("OK");
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    // Makes sure that the label is what the pointer hits; otherwise the tap below would not show
    // that the click travels up to the parent button.
    ASSERT_EQ(TopAt({300, 300}), label);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresPointersButStillBlocks) {
    Button* behind = MakeButton("behind", {300, 300}, {200, 200});
    // Same place and size as the first button but created later, so it is on top and takes the
    // hit.
    Button* greyed = MakeButton("greyed", {300, 300}, {200, 200});
    int behindClicks = 0, greyedEvents = 0;
    behind->OnClick().AddListener([&] { ++behindClicks; });
    greyed->OnClick().AddListener([&] { ++greyedEvents; });
    greyed->OnPointerDownEvent().AddListener([&](const PointerEventData&) { ++greyedEvents; });
    greyed->OnPointerUpEvent().AddListener([&](const PointerEventData&) { ++greyedEvents; });
    greyed->SetInteractable(false);
    EXPECT_EQ(greyed->CurrentTint(), greyed->DisabledTint());

    Tap({300, 300});
    // A click from code is ignored as well, not only one from a pointer.
    greyed->Click();
    EXPECT_EQ(greyedEvents, 0);
    EXPECT_EQ(behindClicks, 0);
    // A press on a button that is not interactable does not select it either.
    EXPECT_EQ(eventSystem->SelectedGameObject(), nullptr);

    greyed->SetInteractable(true);
    Tap({300, 300});
    // One down, one up and one click from a single tap, which also proves that the three listeners
    // were connected during the silent part above.
    EXPECT_EQ(greyedEvents, 3);
}

TEST_F(EventSystemTest, HeldButtonIsPressedAndSelectedAndAlwaysGetsItsUp) {
    Button* fire = MakeButton("fire", {300, 300}, {200, 200});
    std::vector<std::string> log;
    fire->OnPointerDownEvent().AddListener([&](const PointerEventData&) { log.push_back("down"); });
    fire->OnPointerUpEvent().AddListener([&](const PointerEventData&) { log.push_back("up"); });

    Down({300, 300});
    // Holding over several frames must neither repeat the down nor end the press; the log at the
    // end would show either.
    world.RunFrames(3);
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_TRUE(fire->IsSelected());
    EXPECT_EQ(fire->CurrentTint(), fire->PressedTint());
    Up({300, 300});
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_TRUE(fire->IsSelected()) << "selection stays until another press";

    Tap({900, 1500});  // on nothing
    EXPECT_EQ(eventSystem->SelectedGameObject(), nullptr);

    Down({300, 300});
    // The press still owes an up when its object goes inactive. The log has exactly one up for
    // this press, so deactivation and the later lift together must not report it twice.
    fire->GetGameObject().SetActive(false);  // the shooter goes away while held
    Up({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
    fire->GetGameObject().SetActive(true);
    world.Step();
    // The pressed state must not survive the time spent inactive.
    EXPECT_FALSE(fire->IsPressed());
}

TEST_F(EventSystemTest, ListenersCanBeRemovedOneByOneOrAllTogether) {
    Button* button = MakeButton("button", {300, 300}, {200, 200});
    std::string calls;
    // AddListener returns an id, and this is the only way to remove one listener without the
    // others.
    const int a = button->OnClick().AddListener([&] { calls += "a"; });
    button->OnClick().AddListener([&] { calls += "b"; });
    button->Click();
    EXPECT_TRUE(button->OnClick().RemoveListener(a));
    // The id is already gone, so a second removal reports false and changes nothing.
    EXPECT_FALSE(button->OnClick().RemoveListener(a));
    button->Click();
    button->OnClick().RemoveAllListeners();
    button->Click();
    // The first click adds "ab", the second only "b", and the third adds nothing.
    EXPECT_EQ(calls, "abb");
}

TEST_F(EventSystemTest, ListenerRemovedDuringAClickIsNotCalled) {
    Button* button = MakeButton("button", {300, 300}, {200, 200});
    std::string calls;
    // Declared before the first listener, which captures it by reference, and filled in once the
    // second listener has its id.
    int second = 0;
    button->OnClick().AddListener([&] {
        calls += "a";
        button->OnClick().RemoveListener(second);
        button->OnClick().AddListener([&] { calls += "c"; });
    });
    second = button->OnClick().AddListener([&] { calls += "b"; });
    button->Click();
    // b is removed before its turn and so is skipped, and c, added during this click, has to wait
    // for the next one.
    EXPECT_EQ(calls, "a");
    button->Click();
    // The second click runs a and the c from the first click. It also adds another c, which again
    // is not called yet.
    EXPECT_EQ(calls, "aac");
}

TEST_F(EventSystemTest, FirstFingerOnlyReachesTheUiWhenMultiTouchIsOff) {
    Input::SetMultiTouchEnabled(false);
    Button* a = MakeButton("a", {200, 200}, {100, 100});
    Button* b = MakeButton("b", {400, 200}, {100, 100});
    int clicks = 0;
    a->OnClick().AddListener([&] { ++clicks; });
    // Adding 10 instead of 1 shows in the total which button was clicked: a click on b would make
    // it 11.
    b->OnClick().AddListener([&] { clicks += 10; });
    Down({200, 200}, 0);
    // The second finger goes down and up while the first is still held, so it is the one that must
    // be ignored.
    Down({400, 200}, 1);
    Up({400, 200}, 1);
    Up({200, 200}, 0);
    EXPECT_EQ(clicks, 1);
}

// ---- slider and input field ------------------------------------------------------------------

TEST_F(EventSystemTest, SliderLimitsItsValueNotifiesChangesAndFollowsTheDrag) {
    auto* rect = Widget("slider", {540, 500}, {400, 40});
    auto* slider = rect->GetGameObject().AddComponent<Slider>();
    GameObject* fillObject = GameObject::Create("fill", &rect->GetTransform());
    auto* fill = fillObject->AddComponent<RectTransform>();
    // The fill is stretched over the slider, and the slider then moves its right anchor to show
    // the value.
    fill->Stretch();
    slider->SetFillRect(fill);
    slider->SetMaxValue(200.f);
    std::vector<float> changes;
    slider->OnValueChanged().AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(150.f);
    slider->SetValue(150.f);  // unchanged: no event
    // Limited to the maximum first, so listeners get 200 and not 500.
    slider->SetValue(500.f);
    EXPECT_EQ(slider->Value(), 200.f);
    slider->SetValueWithoutNotify(50.f);
    // 50 of 200 is a quarter. The fill follows even when listeners are not told.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.25f);
    EXPECT_EQ(changes, (std::vector<float>{150.f, 200.f}));

    slider->SetWholeNumbers(true);
    // The slider spans 340 to 740, so this point is 100.4 / 400 of the way. That makes 50.2, which
    // whole numbers turn into 50.
    Down({340 + 100.4f, 500});  // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 50.f);
    Move({340 + 300, 500});
    Up({340 + 300, 500});
    EXPECT_FLOAT_EQ(slider->Value(), 150.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
}

TEST_F(EventSystemTest, InputFieldEditsWhileSelectedAndReportsSubmitAndEndEdit) {
    auto* rect = Widget("field", {540, 800}, {400, 80});
    auto* field = rect->GetGameObject().AddComponent<InputField>();
    auto* shown = rect->GetGameObject().AddComponent<Text>();
    // The text sits on the same object as the field and is only there to display it, so it is kept
    // out of raycasts.
    shown->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetContentType(InputContentType::IntegerNumber);
    std::vector<std::string> log;
    field->OnSubmit().AddListener([&](const std::string& t) { log.push_back("submit " + t); });
    field->OnEndEdit().AddListener([&](const std::string& t) { log.push_back("end " + t); });

    Input::QueueText("12");
    world.Step();
    EXPECT_EQ(field->GetText(), "") << "typing goes nowhere before it is selected";

    Tap({540, 800});
    EXPECT_TRUE(field->IsFocused());
    // An integer field drops the letter, and the minus too because it is not at the front, leaving
    // 512.
    Input::QueueText("5a1-2");
    world.Step();
    EXPECT_EQ(field->GetText(), "512");
    Input::QueueKeyDown(KeyCode::Backspace);
    world.Step();
    EXPECT_EQ(field->GetText(), "51");
    EXPECT_EQ(shown->GetText(), "51");
    Input::QueueKeyUp(KeyCode::Backspace);
    // Text and Return arrive in the same frame, and the text must be applied first: the submit has
    // to report 512 and not 51.
    Input::QueueText("2");
    Input::QueueKeyDown(KeyCode::Return);
    world.Step();
    // Return raises the submit before the end of editing, and then the focus is lost.
    EXPECT_EQ(log, (std::vector<std::string>{"submit 512", "end 512"}));
    EXPECT_FALSE(field->IsFocused());

    Tap({540, 800});
    Tap({100, 100});  // elsewhere: editing ends without a submit
    EXPECT_EQ(log.back(), "end 512");
    // Two entries from Return and one from tapping elsewhere, so the second round of editing
    // raised no submit.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
