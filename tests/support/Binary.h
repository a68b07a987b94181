#pragma once
// The built game binary, run as scripts and CI run it.

#include <string>

namespace test {

// Runs the binary with `args` (the test's own text, through the shell), standard
// error folded into the returned output; `status` gets the exit code (-1 for a
// signal). `prefix` goes before the binary's path, e.g. "env -u DISPLAY".
std::string RunBinary(const std::string& args, int& status, const std::string& prefix = "");

}  // namespace test
