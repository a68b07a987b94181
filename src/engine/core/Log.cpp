#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>

namespace eng {
namespace {

struct LogState {
    std::ofstream file;
    bool quiet = false;
    LogLevel threshold = LogLevel::Info;
    bool capturing = false;
    std::vector<std::string> captured;
};

LogState& State() {
    static LogState state;
    return state;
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
        s.file.flush();
    }
    if (s.capturing) s.captured.emplace_back(line);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::CloseFile() {
    State().file.close();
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
    return std::move(State().captured);
}

const std::vector<std::string>& Log::Captured() {
    return State().captured;
}

bool Log::Contains(std::string_view fragment) {
    for (const std::string& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
