#pragma once
// The common part of every control the pointer can operate: Button, Slider, Toggle,
// Scrollbar.
//
// A control reacts only while `interactable` is set and its object is active in the
// hierarchy. Its state (normal, highlighted under the mouse or by the keyboard's focus,
// pressed, disabled) picks a tint that the painter multiplies into the UiImage on the same
// object; a disabled control is also drained of colour (disabledSaturation) and fades
// everything below it by disabledAlpha, and a pressed one sinks its content by pressDepth.
// The event system (EventSystem.h) calls the pointer hooks on the main thread during frame
// step 1; game code never needs to.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Selectable : public Component {
public:
    bool interactable = true;

    Color normalTint{1, 1, 1, 1};
    Color highlightedTint{1.08f, 1.08f, 1.1f, 1};
    Color pressedTint{0.78f, 0.78f, 0.84f, 1};
    Color disabledTint{0.62f, 0.64f, 0.72f, 1};
    // The ring around a control that holds the keyboard's focus.
    Color focusColor{0.45f, 0.88f, 1.0f, 1};
    float disabledSaturation = 0.15f;  // 0 grey .. 1 full colour, before the disabled tint
    float disabledAlpha = 0.55f;       // multiplies the alpha of the control's children
    float pressDepth = 4;              // reference units the content sinks while pressed

    // Accepts the pointer now: interactable and active in the hierarchy.
    bool IsInteractable() const;
    // Held down by at least one pointer.
    bool IsPressed() const { return pressCount_ > 0; }
    // Under the mouse pointer (touches do not hover).
    bool IsHighlighted() const { return hovered_; }
    // The tint for the current state.
    Color CurrentTint() const;

    // Pointer hooks, in screen pixels (origin bottom left). Down and up always pair.
    virtual void OnPointerDown(Vec2 position);
    virtual void OnDrag(Vec2 position) { (void)position; }
    virtual void OnPointerUp(Vec2 position);
    // A press released over the same control (not after it turned into a scroll).
    virtual void OnClick() {}
    // Takes every movement of its pointer for itself (sliders, scroll bars), so that a
    // scroll view around it does not scroll.
    virtual bool CapturesDrag() const { return false; }

    // Holds the keyboard's and the gamepad's focus, shown (FocusNavigator.h).
    bool IsFocused() const { return focused_; }

    // Set by the event system.
    void SetHighlighted(bool on) { hovered_ = on; }
    void SetFocused(bool on) { focused_ = on; }
    // Drops every press without a click (the pointer went to a scroll view instead).
    void CancelPress() { pressCount_ = 0; }

private:
    int pressCount_ = 0;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace eng
