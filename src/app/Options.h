#pragma once
// The harness's command-line options, as parsed.
//
// Every option is a registered OptionSpec (see OptionRegistry): the built-in ones
// fill the fields below; options that later code registers keep their values in
// `given`, read with Has and Value. `--name value` and `--name=value` are the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// The frame times a run accepts, seconds (--frame-time, and every frame of a replay): a
// million frames a second at most, and a clock that moves.
inline constexpr float kMinFrameTime = 1e-6f;
inline constexpr float kMaxFrameTime = 1.0f;

struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;    // unset: drawn from the system, and logged
    std::string dataDir;             // empty: the preference store's default directory
    float frameTime = 1.0f / 60.0f;  // seconds; fixed headless, or when given
    bool frameTimeGiven = false;
    std::optional<int64_t> frames;  // frames to run, or
    std::optional<double> seconds;  // seconds of scene time to run
    std::string script;             // timed actions, see Script
    std::string dump;               // the state dump written at exit
    std::string log;                // a file that receives the log as well
    int windowWidth = 540;          // --window WxH: the window, or the headless screen
    int windowHeight = 960;
    bool windowGiven = false;
    bool noPreferences = false;  // the run neither reads nor writes preferences.json
    bool help = false;
    bool version = false;

    // Every option given, in command-line order, by name without dashes, with its
    // value ("" for a flag).
    std::vector<std::pair<std::string, std::string>> given;
    bool Has(std::string_view name) const;
    // The value given last for `name`, or "" when it was not given.
    std::string Value(std::string_view name) const;

    // Parses the arguments after the program name. Returns "" when they are good,
    // else a message naming the offending argument.
    static std::string Parse(const std::vector<std::string>& args, Options& options);
    // Every registered option, one line each.
    static std::string HelpText();
};

}  // namespace app
