#pragma once
// The built game binary and other programs, run as scripts and CI run them.

#include <string>

namespace test {

// Runs `command` through the shell, standard error folded into the returned output;
// `status` gets the exit code (-1 for a signal or when it cannot start).
std::string RunCommand(const std::string& command, int& status);

// Runs the binary with `args` (the test's own text). `prefix` goes before the
// binary's path, e.g. "env -u DISPLAY".
std::string RunBinary(const std::string& args, int& status, const std::string& prefix = "");

}  // namespace test
