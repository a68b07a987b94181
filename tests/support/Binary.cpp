#include "support/Binary.h"

#include <sys/wait.h>

#include <cstdio>

namespace test {

std::string RunBinary(const std::string& args, int& status, const std::string& prefix) {
    std::string command = prefix + " " + VELKARO_BINARY + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = ::pclose(pipe);
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace test
