/*
 * Finds what lies under a pointer and turns each frame's pointers into handler callbacks. Process
 * runs as an input frame listener: a down goes through Raycast and FindPointerHandler and records
 * a Press, and later frames look that press up by pointer id to deliver drag, up and click.
 * Callbacks may disable objects, change the selection or clear the press list, so the code checks
 * the owner again between them. The hit tests are static and keep nothing between calls.
 */
#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

namespace {

// Kept in the order of enabling; the last entry is the current system, and disabling it hands the
// role back to the one before.
std::vector<EventSystem*>& LiveSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Visits object's subtree in the reverse of the drawing order (children last to first, each
// before its parent) and collects the raycast targets under point. True once it may stop.
bool CollectHits(GameObject& object, const RectPlacement& parent, bool isRoot, Vector2 point,
                 Vector2 screenSize, bool firstOnly, std::vector<RaycastHit>& hits) {
    if (!object.ActiveInHierarchy())
        return false;
    // An object without a RectTransform passes its parent's placement on unchanged, so rectangles
    // below it are laid out against the nearest one above. With isRoot the object must have a
    // Canvas.
    RectPlacement placement = parent;
    if (isRoot)
        placement = object.GetComponent<Canvas>()->Placement(screenSize);
    else if (const auto* rect = object.GetComponent<RectTransform>())
        placement = rect->PlaceInside(parent);

    const Transform& t = object.GetTransform();
    // Children are searched even when the point is outside this object's rectangle, so a child
    // that sticks out of its parent can still be hit.
    for (std::size_t i = t.ChildCount(); i-- > 0;)
        if (CollectHits(t.GetChild(i).GetGameObject(), placement, false, point, screenSize,
                        firstOnly, hits))
            return true;

    const std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->IsActiveAndEnabled() || !g->RaycastTarget())
            continue;
        if (!placement.ContainsScreenPoint(point))
            continue;
        hits.push_back({g, &object});
        if (firstOnly)
            return true;
    }
    return false;
}

std::vector<RaycastHit> Hits(Vector2 point, Vector2 screenSize, bool firstOnly) {
    std::vector<RaycastHit> hits;
    // Without firstOnly CollectHits never returns true, so the loop then visits all the canvases.
    for (Canvas* canvas : Canvas::ScreenCanvasesFrontToBack())
        if (CollectHits(canvas->GetGameObject(), {}, true, point, screenSize, firstOnly, hits))
            break;
    return hits;
}

// Asked again before each callback, as an earlier one may have disabled or destroyed the owner.
bool IsLive(const Ref<Component>& owner) {
    const Component* c = owner.Get();
    return c && c->IsActiveAndEnabled();
}

}  // namespace

Component* FindPointerHandler(GameObject& object) {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        GameObject& o = t->GetGameObject();
        for (Component* c : o.GetComponents<Component>())
            if (c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c))
                return c;
        // The root canvas's own components are still tried before the search stops; a nested
        // canvas does not stop it.
        if (const auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
            break;
    }
    return nullptr;
}

EventSystem* EventSystem::Current() {
    auto& systems = LiveSystems();
    return systems.empty() ? nullptr : systems.back();
}

GameObject* EventSystem::SelectedGameObject() const {
    return _selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object)
        return;
    // Stored before the callbacks run, so OnDeselect and OnSelect already see the new selection
    // and a nested call compares against it.
    _selected = object;
    if (old)
        if (auto* s = old->GetComponent<Selectable>())
            s->OnDeselect();
    if (object && _selected.Get() == object)  // OnDeselect may have selected something else
        if (auto* s = object->GetComponent<Selectable>())
            s->OnSelect();
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vector2 screenPoint, Vector2 screenSize) {
    return Hits(screenPoint, screenSize, false);
}

std::optional<RaycastHit> EventSystem::Raycast(Vector2 screenPoint, Vector2 screenSize) {
    auto hits = Hits(screenPoint, screenSize, true);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

PointerHandler* EventSystem::HandlerAt(Vector2 screenPoint, Vector2 screenSize) {
    const auto hit = Raycast(screenPoint, screenSize);
    Component* c = hit ? FindPointerHandler(*hit->Object) : nullptr;
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint, Vector2 screenSize) {
    return Raycast(screenPoint, screenSize).has_value();
}

void EventSystem::Process() {
    if (Current() != this)
        return;  // only one system routes pointers
    const Vector2 screen = Input::ScreenSize();
    const std::vector<Pointer> pointers = Input::Pointers();
    for (const Pointer& p : pointers) {
        PointerEventData data{p.Id, p.Position, p.PressPosition, p.Delta, screen, nullptr};
        auto press = std::find_if(_presses.begin(), _presses.end(),
                                  [&](const Press& pr) { return pr.PointerId == p.Id; });

        if (p.DownThisFrame()) {
            if (press != _presses.end())
                _presses.erase(press);  // a press whose up was lost
            const auto hit = Raycast(p.Position, screen);
            Component* owner = hit ? FindPointerHandler(*hit->Object) : nullptr;
            auto* selectable = dynamic_cast<Selectable*>(owner);
            // The selection callbacks run before the press is recorded and may disable the owner,
            // hence the check that follows.
            SetSelectedGameObject(
                selectable && selectable->IsInteractable() ? &owner->GetGameObject() : nullptr);
            if (!owner || !owner->IsActiveAndEnabled())
                continue;
            auto* handler = dynamic_cast<PointerHandler*>(owner);
            // Handler is a raw pointer to the same component as Owner, so it may be used only
            // after IsLive(Owner) has succeeded.
            _presses.push_back({p.Id, owner, handler});
            data.PressedObject = &owner->GetGameObject();
            handler->OnPointerDown(data);
            continue;
        }
        if (press == _presses.end())
            continue;
        // A copy, because OnDrag may change _presses (disabling this system clears it) and the
        // erase below would invalidate the iterator.
        const Press current = *press;
        if (IsLive(current.Owner))
            data.PressedObject = &current.Owner->GetGameObject();
        if (p.Phase == PointerPhase::Moved && IsLive(current.Owner))
            current.Handler->OnDrag(data);
        if (!p.UpThisFrame())
            continue;
        // Removed before OnPointerUp, so the press is already over when the handler runs. Erasing
        // by id also works if OnDrag has emptied the list.
        std::erase_if(_presses, [&](const Press& pr) { return pr.PointerId == p.Id; });
        if (!IsLive(current.Owner))
            continue;
        current.Handler->OnPointerUp(data);
        if (p.Phase != PointerPhase::Ended || !IsLive(current.Owner))
            continue;
        // The hit test is repeated at the release point: pressing button A and releasing over
        // button B gives A its up but neither a click. Returning to A before the release still
        // counts as a click.
        if (HandlerAt(p.Position, screen) == current.Handler)
            current.Handler->OnPointerClick(data);
    }
    // Presses whose pointer vanished (input reset) are forgotten.
    std::erase_if(_presses, [&](const Press& pr) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&](const Pointer& p) { return p.Id == pr.PointerId; });
    });
}

void EventSystem::OnEnable() {
    LiveSystems().push_back(this);
    _listenerId = Input::AddFrameListener([this] { Process(); });
}

// Held presses are forgotten here, so after enabling again a pointer that is still down is ignored
// until its next down.
void EventSystem::OnDisable() {
    Input::RemoveFrameListener(_listenerId);
    _listenerId = 0;
    std::erase(LiveSystems(), this);
    _presses.clear();
}

}  // namespace Engine
