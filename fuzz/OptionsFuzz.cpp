// libFuzzer target: the command-line parser on argument vectors.
//
// The input is split at line breaks into arguments (after the program name).
// Parse must return "" or a message, and never crash or hang.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Extensions.h"
#include "app/Options.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetQuiet(true);
    app::RegisterExtensions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += char(data[i]);
        }
    }
    if (size > 0) args.push_back(arg);

    app::Options options;
    (void)app::Options::Parse(args, options);
    return 0;
}
