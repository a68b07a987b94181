#pragma once
// The game in a browser page: the same run as RunHarness, driven by the page's
// animation frames instead of a loop (the browser never lets a loop block).
//
// Before the first frame, the preference folder is read in from the page's IndexedDB;
// every write of the preference file is copied back. Hiding the page (another tab, the
// phone's home button) sends the game to the background and showing it brings it back,
// as a phone does for an app. Sound starts with the first touch or click, as browsers
// require (SDL resumes the page's audio then).
//
// For the page's scripts and its tests, the module exports velkaro_dump() (the state
// dump as JSON), velkaro_page_point(x, y) (a world point in page pixels) and
// velkaro_control(name) (a named control's rectangle in page pixels).
//
// Only in the browser build (__EMSCRIPTEN__).
#include "app/Harness.h"

namespace app {

// Starts the run and returns at once; the page then calls the frames. The exit code
// of a run that cannot start.
int RunInBrowser(int argc, const char* const* argv, const SceneFactory& factory);

}  // namespace app
