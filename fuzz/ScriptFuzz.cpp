// libFuzzer target: the harness's script parser on any text.
//
// A script is outside input (a file named on the command line): whatever it holds,
// Parse must return, either with the lines or with an error naming a line, and
// never crash, hang or grow without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Extensions.h"
#include "app/Script.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetQuiet(true);
    app::RegisterExtensions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    std::string error;
    const bool ok = script.Parse(text, "fuzz.txt", error);
    // Either lines or a message, never both missing; a message names the file.
    if (!ok && error.rfind("fuzz.txt:", 0) != 0) std::abort();
    if (ok) {
        double last = 0;
        for (const app::ScriptLine& line : script.Lines()) {
            if (!(line.at >= last) || line.verb.empty()) std::abort();  // sorted, named
            last = line.at;
        }
    }
    return 0;
}
