/*
 * Forwards to the static engine log, so the object holds no lines of its own and captures alive
 * together share one buffer.
 */
#include "support/LogCapture.h"

#include "engine/core/Log.h"

namespace test {

LogCapture::LogCapture() {
    eng::Log::SetQuiet(true);
    eng::Log::BeginCapture();
}

LogCapture::~LogCapture() {
    eng::Log::EndCapture();
    eng::Log::SetQuiet(false);
}

const std::vector<std::string>& LogCapture::Lines() const {
    return eng::Log::Captured();
}

bool LogCapture::Contains(std::string_view fragment) const {
    return eng::Log::Contains(fragment);
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const std::string& line : Lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    // Beginning a new capture is what drops the lines gathered so far.
    eng::Log::BeginCapture();
}

}  // namespace test
