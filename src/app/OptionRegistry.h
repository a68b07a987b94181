#pragma once
// The harness's options, registered by name. The built-in ones (--headless,
// --seed, --data-dir, --frame-time, --frames, --seconds, --script, --dump, --log,
// --window, --help, --version) are registered by RegisterBuiltinOptions; other
// code adds its own from app::RegisterExtensions (Extensions.h), e.g.
//
//     app::OptionRegistry::Register({"ads", "on|nofill|off", "the advertising stand-in",
//         [](const std::string& v, app::Options&) {
//             return v == "on" || v == "nofill" || v == "off" ? "" : "expected on, nofill or off";
//         },
//         [](app::Harness& h, const std::string& v) { ... }});
//
// Parsing checks every value before anything is run or written; `apply` runs
// after the scene is built, before the first frame, in command-line order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Harness;
struct Options;

struct OptionSpec {
    std::string name;       // without the leading dashes: "ads"
    std::string valueName;  // shown in --help ("FILE", "on|nofill|off"); empty for a flag
    std::string help;       // one line for --help
    // Checks the value and may store it in the options; returns "" when it is good,
    // else what is wrong with it (the parser adds the option's name). May be empty.
    std::function<std::string(const std::string& value, Options& options)> parse;
    // Acts on the option once the scene is built. May be empty.
    std::function<void(Harness& harness, const std::string& value)> apply;
    // A task run instead of the game, as --help is (nothing else starts, nothing is
    // written but what it writes); returns the exit code. May be empty.
    std::function<int(const std::string& value)> instead = nullptr;
};

class OptionRegistry {
public:
    // Adds an option, or replaces the one with the same name.
    static void Register(OptionSpec option);
    static const OptionSpec* Find(std::string_view name);
    // In registration order.
    static const std::vector<OptionSpec>& All();
};

// Registers the harness's own options (idempotent).
void RegisterBuiltinOptions();

}  // namespace app
