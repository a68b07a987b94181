#pragma once
// The page a browser build runs in, as the backends that draw into it see it: the folder
// of the program's own files, and the hidden input that brings up a phone's keyboard
// while a text field is edited. The web backend supplies these in the browser build
// (backend/web/WebPage.cpp), so that a backend beside it reaches the page without seeing
// the web backend; elsewhere there is no page (HostPage.cpp): the folder is empty and the
// input calls do nothing.
//
// Main thread only.
#include <string>

namespace eng::page {

// The folder of the running program: the script's folder under node, "/" in a page
// (where the program's files are in the packaged file system's root); "" with no page.
std::string ProgramFolder();

// Focuses the page's hidden input over a text field at `left`, `top` (CSS pixels from the
// game canvas's top left), `width` by `height`, without scrolling the page.
void FocusTextInput(float left, float top, float width, float height);
// Takes the focus from it again.
void BlurTextInput();

}  // namespace eng::page
