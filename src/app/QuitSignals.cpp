#include "app/QuitSignals.h"

#include <atomic>

namespace app {
namespace {

// A signal is the process's: it ends every game that listens. Atomic, since games on
// other threads set up and take it too (lock-free, so the handler may write it).
std::atomic<int> g_arrived{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) {
    int none = 0;
    g_arrived.compare_exchange_strong(none, signal);
}

}  // namespace

QuitSignals::QuitSignals(bool headless) {
    g_arrived = 0;
    const int signals[3] = {SIGHUP, headless ? SIGTERM : 0, headless ? SIGINT : 0};
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        saved_[i].signal = signals[i];
        if (signals[i] != 0)
            saved_[i].installed = ::sigaction(signals[i], &action, &saved_[i].previous) == 0;
    }
}

QuitSignals::~QuitSignals() {
    Restore();
    g_arrived = 0;
}

int QuitSignals::Take() {
    const int signal = g_arrived.exchange(0);
    if (signal == 0) return 0;
    Restore();
    return signal;
}

void QuitSignals::Restore() {
    for (Saved& s : saved_)
        if (s.installed) {
            ::sigaction(s.signal, &s.previous, nullptr);
            s.installed = false;
        }
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
    }
    return "a signal";
}

}  // namespace app
