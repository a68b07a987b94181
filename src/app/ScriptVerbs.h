#pragma once
// The verbs a harness script may use, registered by name.
//
// The harness's own verbs (RegisterBuiltinVerbs):
//   dump FILE                        the state dump, now
//   background | foreground          the application goes to the background / comes back
//   quit                             ends the run after this point (the exit dump and the
//                                    shutdown follow as after the last frame)
//   pointer down|move|up X Y         the mouse: left button pressed, moved, released at X Y
//   touch FINGER down|move|up X Y    a finger (id, a whole number) goes down, moves, lifts
// X and Y are screen pixels with the origin at the top left, as a person reads a
// screenshot; Input gets them with the origin at the bottom left.
//
// Other code adds verbs from app::RegisterExtensions (Extensions.h):
//
//     app::ScriptVerbs::Register("loot",
//         [](const app::ScriptVerbs::Args& a) { return a.size() == 1 ? "" : "expected a kind"; },
//         [](app::Harness& h, const app::ScriptVerbs::Args& a) { ... });
//
// `parse` runs when the script is read and returns "" or what is wrong (the script
// adds the file, line and verb); `run` runs between frames on the main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Harness;

class ScriptVerbs {
public:
    using Args = std::vector<std::string>;
    using Parse = std::function<std::string(const Args& args)>;
    using Run = std::function<void(Harness& harness, const Args& args)>;

    struct Verb {
        std::string name;
        Parse parse;
        Run run;
    };

    // Adds a verb, or replaces the one with the same name.
    static void Register(std::string name, Parse parse, Run run);
    static const Verb* Find(std::string_view name);
    // Every verb's name, in registration order (--help lists them).
    static std::vector<std::string> Names();

    // Helpers for parse and run: a whole text as a number.
    static bool ToFloat(const std::string& text, float& out);
    static bool ToInt(const std::string& text, int64_t& out);
    // A parse for a verb that takes no arguments.
    static std::string NoArgs(const Args& args);
};

// Registers the harness's own verbs (idempotent).
void RegisterBuiltinVerbs();

}  // namespace app
