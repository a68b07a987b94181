#pragma once
// The application's lifecycle as the game meets it: in the foreground, in the
// background, quitting.
//
// Going to the background (minimise, focus loss, closing the window, the
// harness's `background` line) tells every component `OnApplicationPause(true)`
// once, not again while already in the background, and then saves the
// preference store, so what the game stored in its pause handler reaches the
// disk. Coming back tells `OnApplicationPause(false)`, only when it was in the
// background. Quitting goes to the background first, then saves what is still
// unsaved, so the running game is saved however the application ends.
//
// Main thread only; the scene and the store must outlive this object.

#include "engine/core/Context.h"

namespace eng {

class PreferenceStore;
class Scene;

class AppLifecycle {
public:
    AppLifecycle(Scene& scene, PreferenceStore& store) : scene_(scene), store_(store) {}

    void GoToBackground();
    void ComeBack();
    bool InBackground() const { return background_; }

    // The game's own way out (its quit question answered yes): the frame loop takes the
    // request between frames and closes the run as closing the window does (to the
    // background, so the running game is saved, then quits).
    static void AskToClose() { S().closeAsked_ = true; }
    static bool TakeCloseRequest() {
        const bool asked = S().closeAsked_;
        S().closeAsked_ = false;
        return asked;
    }

    // Asks the frame loop to stop after the current frame; the loop then calls Shutdown.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The end of the application: to the background unless already there, then
    // the store is saved if anything changed since (one write per quit). Safe to
    // call more than once.
    void Shutdown();

private:
    Scene& scene_;
    PreferenceStore& store_;
    bool background_ = false;
    bool quitRequested_ = false;

    // The state of the current game (see Context.h).
    struct State {
        bool closeAsked_ = false;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
