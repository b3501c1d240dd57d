/*
 * Turns raw events, queued at any time, into a picture of pointers and keys that holds still for a
 * frame. BeginFrame, run by the world's input stage, clears the marks of the last frame, takes the
 * whole queue and feeds it to Apply until an event conflicts with something already seen in this
 * frame. That event and those behind it return to the front of the queue, so their order is kept.
 * The frame listeners run last, and the queries read the result. Only the queue is locked; the
 * rest of the state belongs to the main thread.
 */
#include "Engine/Input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "Engine/Device/Device.h"
#include "Engine/Loop/World.h"

namespace Engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

struct FrameListener {
    int Id;
    std::function<void()> Call;
};

// QueueMutex guards Queue alone. Held, Down and Up are indexed by key code, and their slot 0
// (KeyCode::None) is never set.
struct InputState {
    std::mutex QueueMutex;
    std::deque<InputEvent> Queue;

    std::vector<Pointer> Pointers;
    std::set<int> Ignored;  // pointers that went down while another was held (multi-touch off)
    Vector2 MousePosition{0.f};
    std::array<bool, kKeyCount> Held{};
    std::array<bool, kKeyCount> Down{};
    std::array<bool, kKeyCount> Up{};
    std::string Text;
    bool MultiTouch = true;

    std::vector<FrameListener> Listeners;
    int NextListenerId = 1;
};

InputState& State() {
    static InputState state;
    return state;
}

// A code out of range shares slot 0 with None, so a query for it reads false instead of reaching
// past the arrays.
std::size_t KeyIndex(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? index : 0;
}

// The result points into the vector, so it is good only until a pointer is added or removed.
Pointer* FindPointer(int id) {
    for (Pointer& p : State().Pointers)
        if (p.Id == id)
            return &p;
    return nullptr;
}

bool AnyPointerHeld() {
    for (const Pointer& p : State().Pointers)
        if (p.Held())
            return true;
    return false;
}

// Delta adds up over the moves of one frame: from x 10 to 12 and then to 15 gives 5. A pointer in
// phase Began keeps it when moved, since DownThisFrame would otherwise turn false and hide the
// press.
void MovePointer(Pointer& p, Vector2 position) {
    p.Delta += position - p.Position;
    p.Position = position;
    if (p.Phase == PointerPhase::Stationary && p.Delta != Vector2(0.f))
        p.Phase = PointerPhase::Moved;
}

// Cancels every held pointer and lifts every held key; false (wait a frame) while one of them
// went down this frame, so that its press is seen first.
bool ReleaseAllHeld() {
    InputState& s = State();
    // Both checks come before any change, because a false result makes the whole event run again
    // next frame; nothing may be half released by then.
    for (const Pointer& p : s.Pointers)
        if (p.DownThisFrame())
            return false;
    for (std::size_t k = 1; k < kKeyCount; ++k)
        if (s.Held[k] && s.Down[k])
            return false;
    for (Pointer& p : s.Pointers)
        if (p.Held())
            p.Phase = PointerPhase::Canceled;
    for (std::size_t k = 1; k < kKeyCount; ++k)
        if (s.Held[k]) {
            s.Held[k] = false;
            s.Up[k] = true;
        }
    // When a forgotten finger is lifted later, no listed pointer has its id and the event does
    // nothing.
    s.Ignored.clear();
    return true;
}

// Applies one event; false when it conflicts with what already happened this frame (a second
// press or release of the same pointer or key), so it and everything after it wait a frame.
bool Apply(const InputEvent& e) {
    InputState& s = State();
    // Key and text events also carry the mouse's id, with a zero position, so the type has to be
    // tested too, or a key press would send the mouse to the corner. A cancel has no position of
    // its own and is left out.
    if (e.PointerId == MousePointerId &&
        (e.Type == InputEventType::PointerDown || e.Type == InputEventType::PointerMove ||
         e.Type == InputEventType::PointerUp))
        s.MousePosition = e.Position;

    switch (e.Type) {
        case InputEventType::PointerDown: {
            if (Pointer* p = FindPointer(e.PointerId)) {
                if (p->UpThisFrame())
                    return false;             // lifted this frame: pressed again next frame
                MovePointer(*p, e.Position);  // already held: a repeated press is a move
                return true;
            }
            // An ignored finger stays ignored until its own lift, even if the finger that counted
            // has gone up in the meantime.
            if (s.Ignored.contains(e.PointerId))
                return true;
            // A pointer that ended in this frame no longer counts as held, so a new finger can
            // take over in the same frame.
            if (!s.MultiTouch && AnyPointerHeld()) {
                s.Ignored.insert(e.PointerId);
                return true;
            }
            Pointer p;
            p.Id = e.PointerId;
            p.Position = p.PressPosition = e.Position;
            p.Phase = PointerPhase::Began;
            s.Pointers.push_back(p);
            return true;
        }
        case InputEventType::PointerMove: {
            Pointer* p = FindPointer(e.PointerId);
            // A hovering mouse has no listed pointer; its move has already been stored in
            // MousePosition above.
            if (p && p->Held())
                MovePointer(*p, e.Position);
            return true;
        }
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel: {
            // The lift of an ignored finger only ends the ignoring; the game sees no release.
            if (s.Ignored.erase(e.PointerId) > 0)
                return true;
            Pointer* p = FindPointer(e.PointerId);
            if (!p || p->UpThisFrame())
                return true;  // not held: nothing to lift
            if (p->DownThisFrame())
                return false;  // pressed this frame: lift next frame
            // The lift's position counts as a last move. It must come before the phase is set, as
            // MovePointer may change the phase to Moved. A cancelled pointer keeps its last
            // position.
            if (e.Type == InputEventType::PointerUp)
                MovePointer(*p, e.Position);
            p->Phase =
                e.Type == InputEventType::PointerUp ? PointerPhase::Ended : PointerPhase::Canceled;
            return true;
        }
        case InputEventType::KeyDown: {
            const std::size_t k = KeyIndex(e.Key);
            if (k == 0)
                return true;
            if (s.Up[k])
                return false;
            if (s.Held[k])
                return true;  // auto-repeat
            s.Held[k] = s.Down[k] = true;
            return true;
        }
        case InputEventType::KeyUp: {
            const std::size_t k = KeyIndex(e.Key);
            if (k == 0 || !s.Held[k])
                return true;
            // A key tapped twice between two frames is spread over four: down, up, down, up.
            if (s.Down[k])
                return false;
            s.Held[k] = false;
            s.Up[k] = true;
            return true;
        }
        case InputEventType::Text:
            s.Text += e.Text;
            return true;
        case InputEventType::ReleaseAll:
            return ReleaseAllHeld();
    }
    return true;
}

// Press-release pairs of one pointer or key in a backlog: all but the last are dropped.
void CompactBacklog(std::deque<InputEvent>& backlog) {
    constexpr int kKeyBase = 1 << 20;  // keys apart from pointer ids
    std::map<int, std::size_t> open;   // a press not yet released, by pointer or key
    std::map<int, std::vector<std::pair<std::size_t, std::size_t>>> pairs;
    // Keys and pointers share one map, so key ids are shifted: KeyCode::A (1) becomes 1048577 and
    // does not meet the touch with id 1.
    const auto idOf = [](const InputEvent& e) {
        return e.Type == InputEventType::KeyDown || e.Type == InputEventType::KeyUp
                   ? kKeyBase + static_cast<int>(e.Key)
                   : e.PointerId;
    };
    for (std::size_t i = 0; i < backlog.size(); ++i) {
        const InputEvent& e = backlog[i];
        switch (e.Type) {
            case InputEventType::PointerDown:
            case InputEventType::KeyDown:
                open.try_emplace(idOf(e), i);
                break;
            case InputEventType::PointerUp:
            case InputEventType::PointerCancel:
            case InputEventType::KeyUp:
                // A release without an open press here may belong to a press applied in an earlier
                // frame. It is not paired and so stays in the backlog, or that pointer or key
                // would remain held.
                if (const auto it = open.find(idOf(e)); it != open.end()) {
                    pairs[it->first].emplace_back(it->second, i);
                    open.erase(it);
                }
                break;
            case InputEventType::ReleaseAll:
                open.clear();  // a barrier: presses before it are never merged with later ones
                pairs.clear();
                break;
            default:
                break;
        }
    }
    std::vector<bool> drop(backlog.size(), false);
    for (const auto& [id, list] : pairs) {
        // Keep the last pair unless a press still held at the end follows it.
        const std::size_t keep = open.contains(id) ? 0 : 1;
        // With three pairs and no open press, keep is 1: the first two are dropped and the third
        // stays. With a press still open, keep is 0 and all three go, since the open press is the
        // latest one.
        for (std::size_t k = 0; k + keep < list.size(); ++k)
            drop[list[k].first] = drop[list[k].second] = true;
    }
    std::deque<InputEvent> kept;
    for (std::size_t i = 0; i < backlog.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(backlog[i]));
    backlog.swap(kept);
}

}  // namespace

// ---- front-end side ---------------------------------------------------------------------------

void Input::QueueEvent(InputEvent event) {
    InputState& s = State();
    std::lock_guard lock(s.QueueMutex);
    s.Queue.push_back(std::move(event));
}

void Input::QueuePointerDown(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerDown, pointerId, position, KeyCode::None, {}});
}
void Input::QueuePointerMove(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerMove, pointerId, position, KeyCode::None, {}});
}
void Input::QueuePointerUp(int pointerId, Vector2 position) {
    QueueEvent({InputEventType::PointerUp, pointerId, position, KeyCode::None, {}});
}
void Input::QueuePointerCancel(int pointerId) {
    QueueEvent({InputEventType::PointerCancel, pointerId, {}, KeyCode::None, {}});
}
void Input::QueueKeyDown(KeyCode key) {
    QueueEvent({InputEventType::KeyDown, MousePointerId, {}, key, {}});
}
void Input::QueueKeyUp(KeyCode key) {
    QueueEvent({InputEventType::KeyUp, MousePointerId, {}, key, {}});
}
void Input::QueueText(std::string utf8) {
    QueueEvent({InputEventType::Text, MousePointerId, {}, KeyCode::None, std::move(utf8)});
}

void Input::QueueReleaseAll() {
    QueueEvent({InputEventType::ReleaseAll, MousePointerId, {}, KeyCode::None, {}});
}

Vector2 Input::ScreenPointFromTopLeft(Vector2 topLeftPoint, int screenHeight) {
    // On a screen 1080 pixels high, a point 100 from the top becomes y 980; x is unchanged.
    return {topLeftPoint.x, static_cast<float>(screenHeight) - topLeftPoint.y};
}

// ---- frame side ---------------------------------------------------------------------------------

void Input::Install(World& world, std::function<void()> pump) {
    // The pump runs first, so the events it queues are applied in this same frame. It is tested
    // because calling an empty std::function throws.
    world.SetInputStage([pump = std::move(pump)] {
        if (pump)
            pump();
        BeginFrame();
    });
}

void Input::BeginFrame() {
    InputState& s = State();
    // Pointers that ended last frame must go before the phases are reset, or they would come back
    // to life as Stationary.
    std::erase_if(s.Pointers, [](const Pointer& p) { return p.UpThisFrame(); });
    for (Pointer& p : s.Pointers) {
        p.Phase = PointerPhase::Stationary;
        p.Delta = Vector2(0.f);
    }
    s.Down.fill(false);
    s.Up.fill(false);
    s.Text.clear();

    std::deque<InputEvent> events;
    {
        std::lock_guard lock(s.QueueMutex);
        // Swapping keeps the lock short: other threads can go on queueing while the events are
        // applied.
        events.swap(s.Queue);
    }
    while (!events.empty()) {
        if (!Apply(events.front()))
            break;
        events.pop_front();
    }
    if (!events.empty()) {  // the rest waits for the next frame, ahead of newer events
        constexpr std::size_t kFloodBacklog = 64;
        if (events.size() > kFloodBacklog)
            CompactBacklog(events);
        std::lock_guard lock(s.QueueMutex);
        // Newer events may have been queued since the swap, so the leftovers go in front of them.
        s.Queue.insert(s.Queue.begin(), std::make_move_iterator(events.begin()),
                       std::make_move_iterator(events.end()));
    }

    // Because of the copy, a listener removed by an earlier one is still called in this frame, and
    // one added now is first called in the next.
    const std::vector<FrameListener> listeners = s.Listeners;  // a listener may remove itself
    for (const FrameListener& l : listeners)
        l.Call();
}

int Input::AddFrameListener(std::function<void()> listener) {
    InputState& s = State();
    const int id = s.NextListenerId++;
    s.Listeners.push_back({id, std::move(listener)});
    return id;
}

void Input::RemoveFrameListener(int id) {
    std::erase_if(State().Listeners, [id](const FrameListener& l) { return l.Id == id; });
}

// ---- queries ------------------------------------------------------------------------------------

std::size_t Input::PointerCount() {
    return State().Pointers.size();
}
const Pointer& Input::GetPointer(std::size_t index) {
    // An index out of range throws std::out_of_range.
    return State().Pointers.at(index);
}
const std::vector<Pointer>& Input::Pointers() {
    return State().Pointers;
}

// The first pointer may have ended in this frame; it stays primary until the next BeginFrame
// removes it. The result points into the list and should not be kept across frames.
const Pointer* Input::PrimaryPointer() {
    const auto& pointers = State().Pointers;
    return pointers.empty() ? nullptr : &pointers.front();
}

bool Input::GetPointerDown() {
    return std::ranges::any_of(State().Pointers,
                               [](const Pointer& p) { return p.DownThisFrame(); });
}
bool Input::GetPointerHeld() {
    return AnyPointerHeld();
}
bool Input::GetPointerUp() {
    return std::ranges::any_of(State().Pointers, [](const Pointer& p) { return p.UpThisFrame(); });
}

Vector2 Input::PointerPosition() {
    if (const Pointer* p = PrimaryPointer())
        return p->Position;
    return State().MousePosition;
}

bool Input::GetKey(KeyCode key) {
    return State().Held[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return State().Down[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return State().Up[KeyIndex(key)];
}

bool Input::AnyKey() {
    const auto& held = State().Held;
    // Skips slot 0, which is no real key.
    return std::any_of(held.begin() + 1, held.end(), [](bool h) { return h; });
}

const std::string& Input::TextThisFrame() {
    return State().Text;
}

Vector2 Input::KeyAxis(KeyAxisKeys keys) {
    Vector2 sum(0.f);
    if (GetKey(keys.Up))
        sum += Vector2(0.f, 1.f);
    if (GetKey(keys.Left))
        sum += Vector2(-1.f, 0.f);
    if (GetKey(keys.Down))
        sum += Vector2(0.f, -1.f);
    if (GetKey(keys.Right))
        sum += Vector2(1.f, 0.f);
    // W and D together give (1, 1) with length 1.414, scaled to about (0.707, 0.707), so a
    // diagonal is no stronger than a single direction. Opposite keys sum to zero, which must not
    // be divided by its length.
    const float length = glm::length(sum);
    return length > 0.00001f ? sum / length : Vector2(0.f);
}

Vector2 Input::ScreenSize() {
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

bool Input::MultiTouchEnabled() {
    return State().MultiTouch;
}
// The setting is read only when a pointer goes down, so pointers already held stay when it is
// switched off.
void Input::SetMultiTouchEnabled(bool enabled) {
    State().MultiTouch = enabled;
}

// NextListenerId is not set back: an id handed out before the reset can never remove a listener
// added after it.
void Input::Reset() {
    InputState& s = State();
    {
        std::lock_guard lock(s.QueueMutex);
        s.Queue.clear();
    }
    s.Pointers.clear();
    s.Ignored.clear();
    s.MousePosition = Vector2(0.f);
    s.Held.fill(false);
    s.Down.fill(false);
    s.Up.fill(false);
    s.Text.clear();
    s.MultiTouch = true;
    s.Listeners.clear();
}

}  // namespace Engine
