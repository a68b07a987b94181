/*
 * Turns the command line into an Options value and prints the help text. RegisterBuiltinOptions
 * must run before Parse, which looks up each name in OptionRegistry, lets that option's parse
 * function check and store the value, and then records the pair in `given`. Has and Value read
 * that record, which serves options without a field of their own. Parse stops at the first error,
 * leaving the fields set so far as they are, so its result is usable only when it returned "".
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "engine/core/FloatChars.h"
#include "game/DailyRecord.h"
#include "game/OnlineSettings.h"

namespace app {
namespace {

// Accepts the text only if the whole of it is one number of type T. Empty text is refused, and so
// is a sign before an unsigned number.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if constexpr (std::is_unsigned_v<T>) {
        if (*begin == '-' || *begin == '+') return false;
    }
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<T>)
        read = eng::FloatFromChars(begin, text.data() + text.size(), out);
    else
        read = std::from_chars(begin, text.data() + text.size(), out);
    // Both tests are needed: `ec` reports missing digits or a number too large for T, and `ptr`
    // shows whether anything was left over. "60x" reads as 60 but stops at the x, so it is
    // refused.
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

std::string NeedsPath(const std::string& value) {
    return value.empty() ? "expected a file name" : "";
}

}  // namespace

bool Options::Has(std::string_view name) const {
    return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; });
}

std::string Options::Value(std::string_view name) const {
    // Searching from the back makes the last one win: `--ads on --ads off` gives "off". A flag and
    // an absent option both give "", so use Has to tell them apart.
    for (auto it = given.rbegin(); it != given.rend(); ++it)
        if (it->first == name) return it->second;
    return "";
}

// Calling this again does no harm, because Register replaces an option of the same name.
void RegisterBuiltinOptions() {
    // These options get no apply function: they work through the fields of Options or through
    // `given`.
    auto reg = [](std::string name, std::string valueName, std::string help,
                  std::function<std::string(const std::string&, Options&)> parse) {
        OptionRegistry::Register(
            {std::move(name), std::move(valueName), std::move(help), std::move(parse), {}});
    };
    reg("headless", "", "no window, no audio device, fixed frame time",
        [](const std::string&, Options& o) {
            o.headless = true;
            return std::string();
        });
    reg("seed", "N", "seed of the random sources (default: drawn at start and logged)",
        [](const std::string& v, Options& o) {
            // The field is optional, so a given seed of 0 stays distinct from no seed.
            uint64_t seed;
            if (!ParseNumber(v, seed)) return std::string("expected a whole number >= 0");
            o.seed = seed;
            return std::string();
        });
    // Kept in `given`: a recording holds it with the game's options, and the session writes
    // the day into the preference store, where a replay finds it.
    reg("daily", "YYYY-MM-DD", "the day of the daily challenge (default: today, UTC)",
        [](const std::string& v, Options&) {
            return DailyRecord::DayOfDate(v) ? std::string()
                                             : std::string("expected a date from 1970 to 9999");
        });
    // Kept in `given`; the online settings read it as the session's address.
    reg("server", "URL", "the score service's address for this session (default: the setting)",
        [](const std::string& v, Options&) {
            // CheckServer returns "" for a good address, or the reason, which is added to the
            // message.
            const std::string bad = OnlineSettings::CheckServer(v);
            return bad.empty() ? bad : "expected an http:// or https:// address: " + bad;
        });
    reg("data-dir", "DIR", "directory of preferences.json (default $XDG_DATA_HOME/velkaro)",
        [](const std::string& v, Options& o) {
            if (v.empty()) return std::string("expected a directory");
            o.dataDir = v;
            return std::string();
        });
    reg("frame-time", "S", "fixed frame time in seconds (default 1/60; windowed: real time)",
        [](const std::string& v, Options& o) {
            // The run uses the float: a value that is positive as a double can still be
            // 0 (or a denormal) as a float, and a run whose clock never moves never ends.
            double t;
            // The negated comparison also refuses NaN, which a plain `<` would let through. The
            // stated minimum itself passes, since 0.000001 as a float equals kMinFrameTime.
            if (!ParseNumber(v, t) || !(float(t) >= kMinFrameTime) || t > kMaxFrameTime)
                return std::string("expected seconds, at least 0.000001 and at most 1");
            o.frameTime = float(t);
            o.frameTimeGiven = true;
            return std::string();
        });
    // Nothing is stored here; Has("pace") finds the flag in `given`.
    reg("pace", "", "headless: each frame waits for its time on the wall clock, as a window's does",
        [](const std::string&, Options&) { return std::string(); });
    reg("frames", "N", "run N frames, then quit", [](const std::string& v, Options& o) {
        int64_t n;
        if (!ParseNumber(v, n) || n < 0) return std::string("expected a whole number >= 0");
        o.frames = n;
        return std::string();
    });
    reg("seconds", "S", "run S seconds of game time, then quit",
        [](const std::string& v, Options& o) {
            double s;
            // NaN fails the `>=` test, and infinity is refused because a run of that length would
            // not end.
            if (!ParseNumber(v, s) || !(s >= 0.0) || !std::isfinite(s))
                return std::string("expected seconds >= 0");
            o.seconds = s;
            return std::string();
        });
    reg("script", "FILE", "timed actions: lines 'at <seconds> <verb> [args]', # comments",
        [](const std::string& v, Options& o) {
            o.script = v;
            return NeedsPath(v);
        });
    reg("dump", "FILE", "write the state as JSON after the last frame",
        [](const std::string& v, Options& o) {
            o.dump = v;
            return NeedsPath(v);
        });
    reg("log", "FILE", "write the log to FILE as well as to standard error",
        [](const std::string& v, Options& o) {
            o.log = v;
            return NeedsPath(v);
        });
    reg("window", "WxH", "window size (headless: screen size) in pixels (default 540x960)",
        [](const std::string& v, Options& o) {
            // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part
            // is "960x2", which ParseNumber refuses. The tests run left to right, so `w` and `h`
            // are compared only after both have been read.
            size_t x = v.find('x');
            int w, h;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return std::string("expected WIDTHxHEIGHT, e.g. 540x960");
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowGiven = true;
            return std::string();
        });
    reg("help", "", "show this help and exit", [](const std::string&, Options& o) {
        o.help = true;
        return std::string();
    });
    reg("version", "", "show the version and exit", [](const std::string&, Options& o) {
        o.version = true;
        return std::string();
    });
}

std::string Options::Parse(const std::vector<std::string>& args, Options& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || arg.size() == 2)
            return "unexpected argument '" + arg + "' (options begin with --; see --help)";
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so `--script=a=b.txt` has the value "a=b.txt". The value is
        // copied before `resize` cuts it off the name.
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const OptionSpec* option = OptionRegistry::Find(name);
        if (!option) return "unknown option --" + name + " (see --help)";
        // Testing `inlineValue` and not the value itself means that `--headless=` is refused too.
        if (option->valueName.empty()) {
            if (inlineValue) return "option --" + name + " takes no value";
        } else if (!inlineValue) {
            if (i + 1 >= args.size())
                return "option --" + name + " needs a value: --" + name + " " + option->valueName;
            // The next argument is taken whatever it looks like, and the increment keeps the loop
            // from reading it as an option. In `--frames -5` the -5 reaches the check of `frames`,
            // which refuses it.
            value = args[++i];
        }
        if (option->parse) {
            std::string error = option->parse(value, options);
            if (!error.empty()) return "option --" + name + ": bad value '" + value + "': " + error;
        }
        // Recorded only after the check has passed. Repeats are kept, in command-line order.
        options.given.emplace_back(name, value);
    }
    // Only what was given counts: an option may imply a frame count of its own
    // (--export-audio ends before the first frame) without clashing with --seconds.
    if (options.Has("frames") && options.Has("seconds"))
        return "options --frames and --seconds cannot be given together";
    return "";
}

std::string Options::HelpText() {
    std::string text = "Usage: velkaro [options]\n";
    for (const OptionSpec& option : OptionRegistry::All()) {
        std::string left = "  --" + option.name;
        if (!option.valueName.empty()) left += " " + option.valueName;
        // Help starts at column 24: "  --seed N" has 10 characters and is padded with 14 spaces. A
        // left part of 24 or more gets two spaces, so the texts do not run together.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + option.help + "\n";
    }
    // The verbs a --script line may use (the soak checks its tables against this line).
    text += "Script verbs:";
    for (const std::string& verb : ScriptVerbs::Names()) text += " " + verb;
    return text + "\n";
}

}  // namespace app
