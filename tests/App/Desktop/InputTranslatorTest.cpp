/*
 * Feeds hand-built SDL events to the translator and checks the engine events that come out, with
 * no window opened. MouseButton, Finger and Key each fill in one kind of event, and Translate
 * turns it into a list that is empty when the event is dropped. The translator remembers which
 * pointers are held, so the order of calls within a test matters and each test starts with a new
 * one. AsksToQuit is static and judges a single event without that memory.
 */
#include <gtest/gtest.h>

#include "App/Desktop/InputTranslator.h"

using namespace Gulpa::App;
using Engine::InputEventType;
using Engine::KeyCode;

namespace {

// The height is needed to turn y over, because SDL counts from the top and the engine from the
// bottom: a mouse at y 160 becomes 960 - 160 = 800.
constexpr int kW = 540, kH = 960;

// Leaving out the last argument gives mouse 0, an ordinary mouse. Passing SDL_TOUCH_MOUSEID marks
// the event as one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    // SDL_Event is a union, so it is zeroed first; fields a helper does not set then read as 0 and
    // not as garbage.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sets the physical key only. The typed letter and the modifiers stay 0, so a test about Ctrl+Q
// has to fill them in itself. A repeat other than 0 marks an event from a key being held down.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

TEST(InputTranslatorTest, TheLeftMouseButtonIsAPointerWithTheOriginBottomLeft) {
    InputTranslator t;
    auto down = t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 160), kW, kH);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].Type, InputEventType::PointerDown);
    EXPECT_EQ(down[0].PointerId, Engine::MousePointerId);
    EXPECT_EQ(down[0].Position, Engine::Vector2(100.f, 800.f));

    // Built by hand because motion has its own part of the union, apart from the button fields.
    // The left button is still held from the press above.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 200;
    auto move = t.Translate(motion, kW, kH);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].Type, InputEventType::PointerMove);
    EXPECT_EQ(move[0].Position, Engine::Vector2(120.f, 760.f));

    auto up = t.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 200), kW, kH);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].Type, InputEventType::PointerUp);
}

// Touch makes SDL send mouse events too; the finger alone counts, so a tap is one pointer.
TEST(InputTranslatorTest, OtherButtonsRepeatsAndTouchMiceAreDropped) {
    InputTranslator t;
    EXPECT_TRUE(
        t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), kW, kH).empty());
    EXPECT_TRUE(
        t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), kW,
                    kH)
            .empty());
    // The two presses before this were dropped and must not count as held either; had one been
    // remembered, this release would come through.
    EXPECT_TRUE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), kW, kH).empty())
        << "an up without a down";
    // Only the repeat flag makes the difference here, as a first press of W is translated.
    EXPECT_TRUE(t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1), kW, kH).empty()) << "key repeat";
    EXPECT_TRUE(t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_5), kW, kH).empty()) << "unmapped";
}

TEST(InputTranslatorTest, FingersGetSmallIdsInWindowPixels) {
    InputTranslator t;
    // Ids are given in the order the fingers go down, not by SDL's numbers, so 9001 gets 0 and 42
    // gets 1.
    auto first = t.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), kW, kH);
    auto second = t.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), kW, kH);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].PointerId, 0);
    EXPECT_EQ(second[0].PointerId, 1);
    // 0.5 * 540 = 270 across, and a quarter down from the top leaves 0.75 * 960 = 720 from the
    // bottom.
    EXPECT_EQ(first[0].Position, Engine::Vector2(270.f, 720.f));
    auto move = t.Translate(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f), kW, kH);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].PointerId, 0);
    // Lifting this finger frees id 0 while finger 42 still holds 1. The next finger down therefore
    // gets 0 and not 2.
    auto up = t.Translate(Finger(SDL_FINGERUP, 9001, 0.6f, 0.25f), kW, kH);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].Type, InputEventType::PointerUp);
    // The freed id is reused; a finger never seen going down is ignored.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 7, 0.f, 0.f), kW, kH).at(0).PointerId, 0);
    EXPECT_TRUE(t.Translate(Finger(SDL_FINGERMOTION, 1234, 0.f, 0.f), kW, kH).empty());
}

// Focus lost in mid-drag: the engine lifts what was held; releases that arrive afterwards are
// not passed on, and the first press after focus returns counts.
TEST(InputTranslatorTest, AfterFocusIsLostLateReleasesAreDroppedAndTheNextPressCounts) {
    InputTranslator t;
    // Both presses have to be accepted first, or the empty results after ForgetHeld would prove
    // nothing.
    ASSERT_EQ(t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), kW, kH).size(),
              1u);
    ASSERT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), kW, kH).size(), 1u);
    // Clears the mouse button and the fingers together. Without it, the late releases below would
    // reach the engine as second releases of pointers it has already lifted.
    t.ForgetHeld();
    EXPECT_TRUE(t.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5), kW, kH).empty());
    EXPECT_TRUE(t.Translate(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.5f), kW, kH).empty());
    EXPECT_TRUE(t.Translate(Finger(SDL_FINGERUP, 9001, 0.6f, 0.5f), kW, kH).empty());
    // Forgetting must not leave the button blocked: a new press counts although SDL's release of
    // the old one was dropped.
    auto press = t.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 6, 6), kW, kH);
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].Type, InputEventType::PointerDown);
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), kW, kH).at(0).PointerId, 0)
        << "the lost finger's id is free again";
}

TEST(InputTranslatorTest, KeysMapToTheEnginesKeyCodes) {
    // A sample from each group of keys, with 0 and 9 as the ends of the digit row.
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_W, KeyCode::W},           {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_S, KeyCode::S},           {SDL_SCANCODE_D, KeyCode::D},
        {SDL_SCANCODE_Z, KeyCode::Z},           {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_9, KeyCode::Alpha9},      {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_F12, KeyCode::F12},
    };
    InputTranslator t;
    // One translator serves all rows, so each key is released before the next is pressed.
    for (const auto& [scancode, key] : cases) {
        auto down = t.Translate(Key(SDL_KEYDOWN, scancode), kW, kH);
        auto up = t.Translate(Key(SDL_KEYUP, scancode), kW, kH);
        // Checked before down[0] is read, since indexing an empty list is undefined; at(0) below
        // throws instead, which GoogleTest reports as a failure.
        ASSERT_EQ(down.size(), 1u) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(down[0].Type, InputEventType::KeyDown);
        EXPECT_EQ(down[0].Key, key) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(up.at(0).Type, InputEventType::KeyUp);
    }
}

// Esc and Ctrl+Q quit like closing the window; Q alone steers nothing and quits nothing, and the
// letter counts where the layout puts it (Ctrl and the key that types "q").
TEST(InputTranslatorTest, EscCtrlQAndClosingTheWindowAskToQuit) {
    // Scancode is the key's place and Sym the letter it types. They differ in the row with Q
    // elsewhere, as on a French keyboard, where the key at the A position types q. The Ctrl+Shift
    // row shows that extra modifiers do not stop the quit.
    const struct {
        const char* Name;
        Uint32 Type;
        SDL_Scancode Scancode;
        SDL_Keycode Sym;
        Uint16 Mod;
        bool Quits;
    } cases[] = {
        {"Esc", SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, true},
        {"Esc released", SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false},
        {"left Ctrl+Q", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, true},
        {"right Ctrl+Q", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_RCTRL, true},
        {"Ctrl+Shift+Q", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, true},
        {"Ctrl+Q on a layout with Q elsewhere", SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL,
         true},
        {"Q alone", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, false},
        {"Shift+Q", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, false},
        {"Ctrl+W", SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL, false},
        {"Ctrl+Q released", SDL_KEYUP, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, false},
    };
    for (const auto& c : cases) {
        SDL_Event e = Key(c.Type, c.Scancode);
        // Key leaves both of these at 0, and with them unset no row could count as Ctrl+Q.
        e.key.keysym.sym = c.Sym;
        e.key.keysym.mod = c.Mod;
        EXPECT_EQ(InputTranslator::AsksToQuit(e), c.Quits) << c.Name;
    }
    // SDL sends this event when the last window is closed; it has no key, so the type alone must
    // be enough.
    SDL_Event closed{};
    closed.type = SDL_QUIT;
    EXPECT_TRUE(InputTranslator::AsksToQuit(closed));
    EXPECT_FALSE(
        InputTranslator::AsksToQuit(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)));
}

}  // namespace
