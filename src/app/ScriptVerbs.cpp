/*
 * Keeps the table of script verbs and fills in the built-in ones. Each verb pairs a parse
 * function, which checks the arguments when a script is read, with a run function, which acts on
 * the harness later. Arguments stay text in between, so the pointer and touch verbs convert them
 * once to check them and again to use them.
 */
#include "app/ScriptVerbs.h"

#include <charconv>
#include <cmath>

#include "app/Harness.h"
#include "engine/core/FloatChars.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/PlatformEvent.h"

namespace app {
namespace {

// The table is built on the first call, so a verb can be registered at any point in start-up,
// whatever the order of static initialisation.
std::vector<ScriptVerbs::Verb>& Verbs() {
    static std::vector<ScriptVerbs::Verb> verbs;
    return verbs;
}

bool IsPhase(const std::string& s) {
    return s == "down" || s == "move" || s == "up";
}

// Screen pixels from the top left, as in a screenshot, to Input's bottom-left origin.
eng::Vec2 FromTopLeft(float x, float y) {
    // On a screen 960 pixels high, y 700 from the top becomes 260 from the bottom. The height is
    // read when the verb runs, not when the script is loaded.
    return {x, float(eng::Screen::Height()) - y};
}

}  // namespace

std::string ScriptVerbs::NoArgs(const Args& a) {
    return a.empty() ? "" : "takes no arguments";
}

void ScriptVerbs::Register(std::string name, Parse parse, Run run) {
    for (Verb& v : Verbs())
        if (v.name == name) {
            // Replaced in its slot, so the verb keeps its place in the order Names returns.
            v = {std::move(name), std::move(parse), std::move(run)};
            return;
        }
    // Growing the vector can move its elements, so a pointer from Find must not be kept across a
    // Register call.
    Verbs().push_back({std::move(name), std::move(parse), std::move(run)});
}

const ScriptVerbs::Verb* ScriptVerbs::Find(std::string_view name) {
    for (const Verb& v : Verbs())
        if (v.name == name) return &v;
    return nullptr;
}

std::vector<std::string> ScriptVerbs::Names() {
    std::vector<std::string> names;
    for (const Verb& v : Verbs()) names.push_back(v.name);
    return names;
}

// Read out only when this returns true; it may be left unset on failure.
bool ScriptVerbs::ToFloat(const std::string& text, float& out) {
    auto [end, ec] = eng::FloatFromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
           std::isfinite(out);
}

// Decimal digits with an optional minus sign, filling the whole text: "12x", "+1" and "1.5" are
// refused, as is a number too large for 64 bits. After "12x", out holds 12 although the result is
// false.
bool ScriptVerbs::ToInt(const std::string& text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

void RegisterBuiltinVerbs() {
    ScriptVerbs::Register(
        "dump",
        [](const ScriptVerbs::Args& a) { return a.size() == 1 ? "" : "expected one file name"; },
        [](Harness& h, const ScriptVerbs::Args& a) {
            // A failed dump marks the run as failed through its exit code but does not end it, so
            // later lines still run.
            if (!h.WriteDump(a[0])) h.SetExitCode(1);
        });
    ScriptVerbs::Register(
        "background", ScriptVerbs::NoArgs, [](Harness& h, const ScriptVerbs::Args&) {
            h.Deliver(eng::PlatformEvent::Simple(eng::PlatformEvent::Kind::Background));
        });
    ScriptVerbs::Register(
        "foreground", ScriptVerbs::NoArgs, [](Harness& h, const ScriptVerbs::Args&) {
            h.Deliver(eng::PlatformEvent::Simple(eng::PlatformEvent::Kind::Foreground));
        });
    ScriptVerbs::Register("quit", ScriptVerbs::NoArgs,
                          [](Harness& h, const ScriptVerbs::Args&) { h.RequestQuit(); });

    ScriptVerbs::Register(
        "pointer",
        [](const ScriptVerbs::Args& a) -> std::string {
            // These values serve only the check and are then dropped.
            float x, y;
            if (a.size() != 3 || !IsPhase(a[0]) || !ScriptVerbs::ToFloat(a[1], x) ||
                !ScriptVerbs::ToFloat(a[2], y))
                return "expected 'pointer down|move|up <x> <y>'";
            return "";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            using Kind = eng::PlatformEvent::Kind;
            float x, y;
            // The results can be ignored because the parse function above accepted these same
            // strings before the script could run.
            ScriptVerbs::ToFloat(a[1], x);
            ScriptVerbs::ToFloat(a[2], y);
            // IsPhase let through only three words, so what is neither "down" nor "move" is "up".
            Kind kind = a[0] == "down"   ? Kind::PointerDown
                        : a[0] == "move" ? Kind::PointerMove
                                         : Kind::PointerUp;
            eng::Vec2 p = FromTopLeft(x, y);
            h.Deliver(eng::PlatformEvent::Pointer(kind, p.x, p.y));
        });
    ScriptVerbs::Register(
        "touch",
        [](const ScriptVerbs::Args& a) -> std::string {
            // Any 64-bit id passes, negative ones included; a script tells its fingers apart by
            // this number.
            int64_t finger;
            float x, y;
            if (a.size() != 4 || !ScriptVerbs::ToInt(a[0], finger) || !IsPhase(a[1]) ||
                !ScriptVerbs::ToFloat(a[2], x) || !ScriptVerbs::ToFloat(a[3], y))
                return "expected 'touch <finger> down|move|up <x> <y>'";
            return "";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            using Kind = eng::PlatformEvent::Kind;
            int64_t finger;
            float x, y;
            ScriptVerbs::ToInt(a[0], finger);
            ScriptVerbs::ToFloat(a[2], x);
            ScriptVerbs::ToFloat(a[3], y);
            Kind kind = a[1] == "down"   ? Kind::TouchDown
                        : a[1] == "move" ? Kind::TouchMove
                                         : Kind::TouchUp;
            eng::Vec2 p = FromTopLeft(x, y);
            h.Deliver(eng::PlatformEvent::Touch(kind, finger, p.x, p.y));
        });
}

}  // namespace app
