#pragma once
// SIGTERM, SIGINT and SIGHUP end a run the way closing the window does: the game goes
// to the background (so the running game is saved), then the run quits and shuts down.
//
// The handler only records the signal (async-signal-safe); the frame loop takes it
// between frames and acts there. The first signal taken puts the previous handlers
// back, so a second one acts as it would without the game (a hung shutdown can still
// be stopped); destroying the object puts them back too.
//
// A windowed run leaves SIGINT and SIGTERM to SDL, which reports them as a quit
// event (the same close); SIGHUP, which SDL leaves alone, is handled here in every run.
// One instance at a time; main thread only.

#include <csignal>

namespace app {

class QuitSignals {
public:
    explicit QuitSignals(bool headless);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that arrived since the last call (the first of several), or 0.
    int Take();

    // "SIGTERM", "SIGINT", "SIGHUP", or the number.
    static const char* Name(int signal);

private:
    void Restore();

    struct Saved {
        int signal = 0;
        struct sigaction previous {};
        bool installed = false;
    };
    Saved saved_[3];
};

}  // namespace app
