#pragma once
// Routes pointers to widgets and keeps the selected element.
//
// Once a frame, right after the input is applied (an Input frame listener, so before any Update),
// the live event system looks at every pointer of the frame:
//   - down: the topmost raycast-target graphic under it is hit (screen-space canvases front to
//     back; inside a canvas the reverse of the drawing order); from the hit object upwards, the
//     first active and enabled component that is a PointerHandler receives OnPointerDown and owns
//     the press. The selection becomes that handler's object when it is an interactable
//     Selectable, and is cleared otherwise (also when nothing was hit).
//   - moved while down: OnDrag to the press owner;
//   - up: OnPointerUp to the press owner, then OnPointerClick when the handler under the pointer
//     at that moment is the owner again (a click is a down and an up on the same handler). A
//     cancelled pointer gets the up but never a click.
// A press owner that is no longer active and enabled gets nothing more for that press.
// Hit testing uses the whole rectangle of a graphic (a partly filled image still blocks).
#include <optional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Vector.h"

namespace Engine {

class Graphic;

struct PointerEventData {
    int PointerId = 0;
    Vector2 Position{0.f};
    Vector2 PressPosition{0.f};
    Vector2 Delta{0.f};
    Vector2 ScreenSize{0.f};
    GameObject* PressedObject = nullptr;  // the press owner's object
};

// Implemented by components that react to pointers (buttons, sliders, the joystick, ...).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
};

struct RaycastHit {
    Graphic* Target = nullptr;
    GameObject* Object = nullptr;
};

class EventSystem : public Component {
public:
    // The event system enabled last that is still live, or nullptr.
    static EventSystem* Current();

    GameObject* SelectedGameObject() const;
    // Selects object (nullptr clears); the old selection's Selectable gets OnDeselect, the new
    // one's OnSelect.
    void SetSelectedGameObject(GameObject* object);

    // Every raycast-target graphic under a screen point, front to back.
    static std::vector<RaycastHit> RaycastAll(Vector2 screenPoint, Vector2 screenSize);
    // The topmost one, if any.
    static std::optional<RaycastHit> Raycast(Vector2 screenPoint, Vector2 screenSize);
    // The pointer handler that would get a press at a screen point.
    static PointerHandler* HandlerAt(Vector2 screenPoint, Vector2 screenSize);
    // True when a pointer is over a raycast target (e.g. to keep world input from reacting).
    static bool IsPointerOverUi(Vector2 screenPoint, Vector2 screenSize);

    // Runs the routing for this frame's pointers; called by the input stage.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Press {
        int PointerId;
        Ref<Component> Owner;
        PointerHandler* Handler;
    };

    std::vector<Press> _presses;
    Ref<GameObject> _selected;
    int _listenerId = 0;
};

// The component on object (or above it) that handles pointers: the first active and enabled
// PointerHandler, searched from object up to its canvas root.
Component* FindPointerHandler(GameObject& object);

}  // namespace Engine
