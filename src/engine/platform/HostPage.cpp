// A build with no page around it; the browser build's page is the web backend's.
#include "engine/platform/HostPage.h"

namespace eng::page {
#if !defined(__EMSCRIPTEN__)
std::string ProgramFolder() {
    return {};
}

void FocusTextInput(float, float, float, float) {}

void BlurTextInput() {}
#endif
}  // namespace eng::page
