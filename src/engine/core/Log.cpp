/*
 * Sends each line to as many as three places: standard error, an open log file and a capture list.
 * Quiet mode and the threshold hold back only the first. The settings, file and captured lines
 * belong to the current Context, so two games in one process log separately, and no locking is
 * done here.
 */
#include "engine/core/Log.h"

#include "engine/core/Context.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace eng {
namespace {

struct LogState {
    std::ofstream file;
    std::string path;
    bool quiet = false;
    LogLevel threshold = LogLevel::Info;
    bool capturing = false;
    std::vector<std::string> captured;
    std::set<std::string, std::less<>> unwired;  // "owner what" already reported
};

// The current game's log.
struct GameLog {
    LogState state{};
};
// Looked up afresh on each call, so installing another Context::Scope switches the log at once.
LogState& State() {
    return Context::Current().Get<GameLog>().state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (!s.quiet && level >= s.threshold) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed per line, so the file is up to date if the process aborts and lines appended by
        // others fall in order.
        s.file.flush();
    }
    if (s.capturing) s.captured.emplace_back(line);
}

void Log::Unwired(std::string_view owner, std::string_view what) {
    std::string key = std::string(owner) + " " + std::string(what);
    // The insert fails for a pair already seen, which ends the call. The pair is remembered for
    // the context's lifetime, even if quiet mode hid the warning.
    if (!State().unwired.insert(std::move(key)).second) return;
    Warn(std::string(owner) + ": " + std::string(what) + " is not wired; skipped");
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    // An ofstream that is already open refuses another open, so the old file is closed first; it
    // stays closed, with an empty path, if the new one fails.
    s.file.close();
    s.path.clear();
    // Emptied, then written in append mode: what another process appends (the link
    // opener's output) stays between our lines instead of being written over.
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) return false;
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::app);
    if (s.file.is_open()) s.path = path;
    return s.file.is_open();
}

void Log::CloseFile() {
    State().file.close();
    State().path.clear();
}

const std::string& Log::FilePath() {
    return State().path;
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

void Log::SetThreshold(LogLevel level) {
    State().threshold = level;
}

LogLevel Log::Threshold() {
    return State().threshold;
}

void Log::BeginCapture() {
    State().capturing = true;
    State().captured.clear();
}

std::vector<std::string> Log::EndCapture() {
    State().capturing = false;
    // Moving the list out leaves it empty, so use Captured and Contains before this call.
    return std::move(State().captured);
}

const std::vector<std::string>& Log::Captured() {
    return State().captured;
}

// The fragment must lie within a single captured line; text spanning two lines is not found.
bool Log::Contains(std::string_view fragment) {
    for (const std::string& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
