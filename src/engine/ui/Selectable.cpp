/*
 * Decides whether a control reacts now and which tint it shows, and counts the pointers holding it
 * down.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Object.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && GetObject().ActiveInHierarchy() && !GetObject().IsDestroying();
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledTint;
    if (IsPressed()) return pressedTint;
    if (IsHighlighted() || IsFocused()) return highlightedTint;
    return normalTint;
}

void Selectable::OnPointerDown(Vec2 position) {
    (void)position;
    ++pressCount_;
}

void Selectable::OnPointerUp(Vec2 position) {
    (void)position;
    // CancelPress may have zeroed the count before this release arrives; it must not go negative.
    if (pressCount_ > 0) --pressCount_;
}

}  // namespace eng
