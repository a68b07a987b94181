#pragma once
// A push button: runs onClick when pressed while it is interactable.
//
// The look comes from a UiImage on the same object (tinted by state, see Selectable.h) and
// usually a Text child as its caption. A disabled button stays visible, faded, and ignores
// every press, from the pointer and from code alike.

#include <functional>

#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
public:
    std::function<void()> onClick;

    // Runs onClick when the button is interactable and active in the hierarchy; returns
    // whether it ran. This is what a tap does, and what the harness's "press" does.
    bool Press();

    void OnClick() override { Press(); }
};

}  // namespace eng
