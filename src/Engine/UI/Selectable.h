#pragma once
// Widgets the player acts on: buttons, sliders, input fields. Each sits on an object with a
// RectTransform and (usually) a raycast-target graphic that catches the pointer.
//
// A Selectable that is not interactable still catches pointers (it blocks what is behind it) but
// ignores them. The renderer multiplies the target graphic's colour by CurrentTint(): white when
// interactable, the pressed tint while held, the disabled tint when not interactable.
#include <optional>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiEvent.h"

namespace Engine {

class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, active and enabled.
    bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    Color PressedTint() const { return _pressedTint; }
    void SetPressedTint(const Color& tint) { _pressedTint = tint; }
    Color DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(const Color& tint) { _disabledTint = tint; }
    Color CurrentTint() const;

    // A pointer went down on it and has not been lifted (only while interactable).
    bool IsPressed() const { return _pressedPointer.has_value(); }
    bool IsSelected() const;

    // Selection changes (by the event system or SetSelectedGameObject).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    void OnDisable() override;
    // Start and end of a press; the base keeps IsPressed.
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    // Called instead of an OnPointerUp that can no longer arrive (deactivated while held).
    virtual void OnPressAbandoned(const PointerEventData& /*last*/) {}

    std::optional<int> _pressedPointer;
    PointerEventData _lastPress;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

// Clicks (a down and an up on it) and, for hold-to-act buttons, its pointer down and up. Every
// down is followed by exactly one up, also when the button is deactivated while held.
class Button : public Selectable {
public:
    UiEvent<>& OnClick() { return _onClick; }
    UiEvent<const PointerEventData&>& OnPointerDownEvent() { return _onDown; }
    UiEvent<const PointerEventData&>& OnPointerUpEvent() { return _onUp; }

    // A click from code (the bot, keyboard shortcuts): the listeners run when interactable.
    void Click();

protected:
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPressAbandoned(const PointerEventData& last) override;

private:
    UiEvent<> _onClick;
    UiEvent<const PointerEventData&> _onDown;
    UiEvent<const PointerEventData&> _onUp;
};

// A value between MinValue and MaxValue, set from code or by dragging along the slider's
// rectangle (left = min, right = max). When a fill rectangle is set, its horizontal anchors
// follow the value (0 .. normalised value).
class Slider : public Selectable {
public:
    float MinValue() const { return _min; }
    void SetMinValue(float min);
    float MaxValue() const { return _max; }
    void SetMaxValue(float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    // Limited to the range (rounded with whole numbers); OnValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at MinValue, 1 at MaxValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill);

    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

protected:
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEventData& event);
    void UpdateFill();

    float _min = 0.f;
    float _max = 1.f;
    float _value = 0.f;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fillRect;
    UiEvent<float> _onValueChanged;
};

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

// A line of text the player types. Selecting it (a click on it) starts editing; while editing it
// takes the frame's typed text and Backspace; Return submits (OnSubmit, then OnEndEdit) and ends
// editing; losing the selection ends editing (OnEndEdit). The shown text goes to TextComponent.
class InputField : public Selectable {
public:
    const std::string& GetText() const { return _text; }
    // Filtered by the content type and the character limit; OnValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    InputContentType ContentType() const { return _contentType; }
    void SetContentType(InputContentType type) { _contentType = type; }
    // At most this many characters (0: no limit).
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();    // starts editing (and selects it)
    void DeactivateInputField();  // ends editing: OnEndEdit

    UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return _onEndEdit; }
    UiEvent<const std::string&>& OnSubmit() { return _onSubmit; }

    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& text) const;
    void Assign(std::string text, bool notify);

    std::string _text;
    InputContentType _contentType = InputContentType::Standard;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    bool _focused = false;
    UiEvent<const std::string&> _onValueChanged;
    UiEvent<const std::string&> _onEndEdit;
    UiEvent<const std::string&> _onSubmit;
};

}  // namespace Engine
