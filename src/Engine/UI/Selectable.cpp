/*
 * Turns pointer, selection and keyboard input into widget state and events. A press lives in
 * _pressedPointer from the down to the matching up or to OnDisable, and the derived widgets
 * compare it with an event's pointer to ignore presses they did not take. Slider and InputField
 * send their value changes through one function each, Set and Assign, which limits the value,
 * stores it, refreshes the linked widget and only then notifies. An input field edits in Update
 * while _focused is set.
 */
#include "Engine/UI/Selectable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// ---- Selectable ---------------------------------------------------------------------------------

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // The flag is already false here, so code run by the deselection sees the widget as not
    // interactable.
    if (!interactable && IsSelected())
        if (EventSystem* es = EventSystem::Current())
            es->SetSelectedGameObject(nullptr);
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable())
        return _disabledTint;
    return IsPressed() ? _pressedTint : Color::White();
}

bool Selectable::IsSelected() const {
    const EventSystem* es = EventSystem::Current();
    return es && es->SelectedGameObject() == &GetGameObject();
}

void Selectable::OnDisable() {
    if (!_pressedPointer)
        return;
    // Cleared before the call, so listeners find the press ended and disabling again from one of
    // them sends no second up.
    _pressedPointer.reset();
    OnPressAbandoned(_lastPress);
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable())
        return;
    _pressedPointer = event.PointerId;
    // Kept for OnDisable, which has no event of its own to pass on.
    _lastPress = event;
}

void Selectable::OnPointerUp(const PointerEventData& event) {
    if (_pressedPointer == event.PointerId)
        _pressedPointer.reset();
}

// ---- Button -------------------------------------------------------------------------------------

void Button::Click() {
    if (IsInteractable())
        _onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable())
        return;
    // The base runs first so that IsPressed is true for the listeners.
    Selectable::OnPointerDown(event);
    _onDown.Invoke(event);
}

void Button::OnPointerUp(const PointerEventData& event) {
    if (_pressedPointer != event.PointerId)
        return;  // its down was ignored or abandoned
    // The press ends before the listeners run; one that deactivates the button then does not cause
    // another up through OnDisable.
    Selectable::OnPointerUp(event);
    _onUp.Invoke(event);
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    Click();
}

void Button::OnPressAbandoned(const PointerEventData& last) {
    // The event carries the position of the down, since later moves are not recorded.
    _onUp.Invoke(last);
}

// ---- Slider -------------------------------------------------------------------------------------

void Slider::SetMinValue(float min) {
    _min = min;
    // Setting the same value again pulls it into the new range: 0.2 becomes 0.5 when the minimum
    // rises to 0.5, and listeners hear of it. The fill is refreshed even when the value stands,
    // because its share of the range has changed.
    Set(_value, true);
}

void Slider::SetMaxValue(float max) {
    _max = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    const float range = _max - _min;
    // Also works with reversed limits: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::abs(range) < 1e-12f ? 0.f : (_value - _min) / range;
}

void Slider::SetNormalizedValue(float normalized) {
    Set(_min + (_max - _min) * std::clamp(normalized, 0.f, 1.f), true);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateFill();
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value))
        value = _min;
    // std::clamp needs its limits in order, and the minimum may lie above the maximum, for
    // instance between two setter calls.
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    value = std::clamp(value, lo, hi);
    if (_wholeNumbers)
        value = std::round(value);
    // Compared after limiting, so asking for 5 on a slider already at its maximum of 1 notifies
    // nobody.
    const bool changed = value != _value;
    _value = value;
    UpdateFill();
    if (changed && notify)
        _onValueChanged.Invoke(_value);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = _fillRect.Get()) {
        // Only the horizontal anchors move; the vertical ones keep their layout.
        fill->SetAnchorMin({0.f, fill->AnchorMin().y});
        fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
    }
}

void Slider::SetFromPointer(const PointerEventData& event) {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const RectPlacement placement = rect->Placement(event.ScreenSize);
    const auto local = placement.FromScreenPoint(event.Position);
    const float width = placement.LocalRect.Size().x;
    if (!local || width <= 0.f)
        return;
    // Local x is measured from the pivot, so the left edge is subtracted: at width 200 with a
    // centred pivot, x = 50 gives (50 + 100) / 200 = 0.75. Beyond the ends the value stops at the
    // limit.
    SetNormalizedValue((local->x - placement.LocalRect.Min.x) / width);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable())
        return;
    Selectable::OnPointerDown(event);
    SetFromPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable() && _pressedPointer == event.PointerId)
        SetFromPointer(event);
}

// ---- InputField ---------------------------------------------------------------------------------

void InputField::SetText(std::string text) {
    Assign(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    if (text)
        text->SetText(_text);
}

// The rules look at what has been kept so far, not at the input: as a decimal number "a-5" gives
// "-5", and "12-3.4.5" gives "123.45".
std::string InputField::Filter(const std::string& text) const {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n' || c == '\r')
            continue;  // a single line
        if (_contentType == InputContentType::IntegerNumber &&
            !(std::isdigit(c) || (ch == '-' && out.empty())))
            continue;
        if (_contentType == InputContentType::DecimalNumber &&
            !(std::isdigit(c) || (ch == '-' && out.empty()) ||
              (ch == '.' && out.find('.') == std::string::npos)))
            continue;
        out += ch;
    }
    if (_characterLimit > 0) {
        // Counted in code points, cut without splitting one.
        std::size_t count = 0, i = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The limit is
        // tested at the next first byte, so the last allowed character stays whole: limit 2 cuts
        // "aéb" after 3 bytes.
        for (; i < out.size(); ++i) {
            if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80)
                continue;
            if (count == static_cast<std::size_t>(_characterLimit))
                break;
            ++count;
        }
        out.resize(i);
    }
    return out;
}

void InputField::Assign(std::string text, bool notify) {
    std::string filtered = Filter(text);
    const bool changed = filtered != _text;
    _text = std::move(filtered);
    // Written even when the text is unchanged, so the shown text matches again after rejected
    // input.
    if (Text* shown = _textComponent.Get())
        shown->SetText(_text);
    if (changed && notify)
        _onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable())
        return;
    if (EventSystem* es = EventSystem::Current(); es && !IsSelected())
        es->SetSelectedGameObject(&GetGameObject());  // OnSelect focuses
    // Covers the cases where no selection is made above: there is no event system, or the field is
    // already selected.
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused)
        return;
    // Cleared before the event, so a listener that ends the edit again gets no second OnEndEdit.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::OnSelect() {
    if (IsInteractable())
        _focused = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!_focused)
        return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Edits a copy, so that Assign can filter the result and tell whether the text really changed.
    std::string text = _text;
    if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
        std::size_t cut = text.size() - 1;  // back to the start of the last code point
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    text += Input::TextThisFrame();
    if (text != _text)
        Assign(std::move(text), true);
    // Handled after the typed text, so characters that arrive in the same frame are submitted too.
    if (Input::GetKeyDown(KeyCode::Return)) {
        _onSubmit.Invoke(_text);
        // Cleared before the selection is dropped below; OnDeselect then finds no edit to end and
        // does not repeat OnEndEdit.
        _focused = false;
        _onEndEdit.Invoke(_text);
        // Asked again after the listeners, which may have moved the selection to another widget.
        if (IsSelected())
            if (EventSystem* es = EventSystem::Current())
                es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace Engine
