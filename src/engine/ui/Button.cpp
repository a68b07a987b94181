#include "engine/ui/Button.h"

namespace eng {

bool Button::Press() {
    if (!IsInteractable()) return false;
    // A copy: the handler may replace onClick or destroy the button's object.
    auto handler = onClick;
    if (handler) handler();
    return true;
}

}  // namespace eng
