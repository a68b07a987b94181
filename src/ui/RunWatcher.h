#pragma once
// Plays a run downloaded from a board, away from the player's own game: the player's
// preferences, saved game and bests are never the watched run's. The application installs
// the one its platform has (app/RunWatchers); where there is none (the browser), the
// boards' runs are not offered for watching.

#include <memory>
#include <string>

class RunWatcher {
public:
    virtual ~RunWatcher() = default;

    // Starts playing `replay` (its text, outside input). "" when it plays; else why not,
    // and nothing was started.
    virtual std::string Play(const std::string& replay) = 0;
    // True while the run plays; false once it has ended (what it used is removed then),
    // with `refusal` set when it was not played to its end (the player refused it).
    virtual bool Playing(std::string& refusal) = 0;
    // Ends the playback at once.
    virtual void Stop() = 0;

    // The installed watcher, or null.
    static RunWatcher* Installed() { return installed_.get(); }
    static void Install(std::unique_ptr<RunWatcher> watcher) { installed_ = std::move(watcher); }

private:
    static inline std::unique_ptr<RunWatcher> installed_;
};
