/*
 * Collects what a shell command prints, read from a popen pipe in blocks until end of file; the
 * binary's runner only assembles a command line for it.
 */
#include "support/Binary.h"

#include <sys/wait.h>

#include <cstdio>

namespace test {

std::string RunCommand(const std::string& command, int& status) {
    status = -1;
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int result = ::pclose(pipe);
    // pclose gives a wait status, which has to be unpacked.
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

std::string RunBinary(const std::string& args, int& status, const std::string& prefix) {
    return RunCommand(prefix + " " + VELKARO_BINARY + " " + args, status);
}

}  // namespace test
