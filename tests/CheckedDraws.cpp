// In this test program a scripted random draw of another kind or range than the test
// scripted fails the test that made it.
#include <gtest/gtest.h>

#include "engine/core/ScriptedRandom.h"

namespace {

const bool kInstalled = [] {
    eng::ScriptedRandom::SetDefaultMismatchHandler(
        [](const std::string& message) { ADD_FAILURE() << message; });
    return true;
}();

}  // namespace
