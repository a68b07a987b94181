#pragma once
// Runs that wait to be sent to the score service, one file each in a folder of the data
// folder (outbox/), so that a run finished offline is sent when the service can be reached.
//
// Bounded: at most `maxRuns` runs and `maxBytes` bytes; a new run that would pass either
// drops the oldest first, and a single run larger than `maxBytes` is refused. It never
// stands in the way of a save: a run is not written when the disk would keep less than
// `keepFreeBytes` free. Each file is written atomically and is the player's alone (0600);
// its name is the queue's own counter, never anything from the run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class RunQueue {
public:
    struct Limits {
        size_t maxRuns = 20;
        uint64_t maxBytes = 64ull << 20;
        uint64_t keepFreeBytes = 64ull << 20;
    };

    // `folder`: the queue's own folder, made when the first run is added.
    explicit RunQueue(std::string folder) : RunQueue(std::move(folder), Limits{}) {}
    RunQueue(std::string folder, Limits limits);

    // Adds a run (its text as sent). False with `error` set when it was not kept.
    bool Add(const std::string& run, std::string& error);
    // The files of the waiting runs, oldest first.
    std::vector<std::string> Waiting() const;
    // A run's text, or "" when it cannot be read (it is then removed).
    std::string Read(const std::string& file) const;
    // A run sent (or refused for good by the service): it waits no more.
    void Remove(const std::string& file) const;

private:
    std::string folder_;
    Limits limits_;
};
