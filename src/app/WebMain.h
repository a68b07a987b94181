#pragma once
// The game in a browser page: the same run as RunHarness, driven by the page's
// animation frames instead of a loop (the browser never lets a loop block).
//
// Before the first frame, the preference folder is read in from the page's IndexedDB;
// every write of the preference file reaches IndexedDB at once. Hiding the page (another
// tab, the phone's home button), freezing it or leaving it (pagehide: a reload, a closed
// tab) sends the game to the background (so it is saved) and showing it again brings it
// back, as a phone does for an app. Sound starts with the first touch or click, as
// browsers require (SDL resumes the page's audio then).
//
// Frames are drawn at most 60 times a second and no more often than the game's screen
// asks for (eng::FramePolicy, as on the desktop). On a phone the help names touch, a game
// that starts asks for fullscreen, the screen is kept on while a game runs, the device's
// vibrator gives the game's vibrations, and a phone held sideways is reported to the game
// (eng::Device). The browser's back is the back key, except on the main menu with nothing
// open, where it leaves the page.
//
// For the page's scripts and its tests, the module exports velkaro_dump() (the state
// dump as JSON), velkaro_page_point(x, y) (a world point in page pixels) and
// velkaro_control(name) (a named control's rectangle in page pixels), and
// velkaro_online(command, argument), the game's score-service client as the page's
// checks drive it (see WebMain.cpp).
//
// The online settings (online.json, beside the preferences) reach IndexedDB at once
// whenever they are saved, as the preference file does.
//
// Only in the browser build (__EMSCRIPTEN__).
#include "app/Harness.h"

namespace app {

// Starts the run and returns at once; the page then calls the frames. The exit code
// of a run that cannot start.
int RunInBrowser(int argc, const char* const* argv, const SceneFactory& factory);

}  // namespace app
