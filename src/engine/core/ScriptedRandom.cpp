/*
 * Plays back a queue of prepared draws. Value and both Range methods describe their request as a
 * ScriptedDraw and pass it to Next, which takes the front entry, compares the two and hands back
 * the scripted number. With the queue empty Next returns false and the same request goes to
 * fallback_, which does not advance before that. The default mismatch handler sits in the current
 * Context, while onMismatch_ belongs to one source and goes first.
 */
#include "engine/core/ScriptedRandom.h"

#include "engine/core/Context.h"

#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace {
// The current game's handler.
struct GameHandler {
    ScriptedRandom::MismatchHandler handler{};
};
ScriptedRandom::MismatchHandler& DefaultHandler() {
    return Context::Current().Get<GameHandler>().handler;
}
}  // namespace

void ScriptedRandom::SetDefaultMismatchHandler(MismatchHandler handler) {
    DefaultHandler() = std::move(handler);
}

ScriptedDraw ScriptedDraw::Value(double value, const char* name) {
    // Next compares plain draws by kind alone, so this range is not checked.
    return {Kind::Value, 0, 1, value, name};
}

ScriptedDraw ScriptedDraw::Int(int min, int maxExclusive, double value, const char* name) {
    return {Kind::Int, double(min), double(maxExclusive), value, name};
}

ScriptedDraw ScriptedDraw::Float(float min, float max, double value, const char* name) {
    return {Kind::Float, double(min), double(max), value, name};
}

std::string ScriptedDraw::Describe() const {
    std::ostringstream out;
    switch (kind) {
        case Kind::Value:
            out << "a plain draw in 0..1";
            break;
        case Kind::Int:
            out << "an integer in [" << min << ", " << max << ")";
            break;
        case Kind::Float:
            out << "a float in [" << min << ", " << max << "]";
            break;
    }
    if (name && *name) out << " \"" << name << "\"";
    return out.str();
}

bool ScriptedRandom::Next(const ScriptedDraw& asked, double& out) {
    // Counted before the empty test, so fallback draws count too and messages number the draws
    // from 1.
    ++count_;
    if (draws_.empty()) return false;
    // A copy, because pop_front destroys the entry.
    const ScriptedDraw scripted = draws_.front();
    draws_.pop_front();
    // Float ranges arrive as floats: compare them as the code passed them.
    const bool same =
        scripted.kind == asked.kind &&
        (asked.kind == ScriptedDraw::Kind::Value ||
         (float(scripted.min) == float(asked.min) && float(scripted.max) == float(asked.max)));
    // With Int(0, 100, 88) in front, Range(0, 99) reports a mismatch and still returns 88; the
    // entry is used up either way.
    if (!same) {
        const std::string message = "scripted draw " + std::to_string(count_) + ": the test " +
                                    "expects " + scripted.Describe() + ", the code drew " +
                                    asked.Describe();
        if (onMismatch_)
            onMismatch_(message);
        else if (DefaultHandler())
            DefaultHandler()(message);
        else
            Log::Write("ScriptedRandom: " + message);
    }
    out = scripted.value;
    return true;
}

float ScriptedRandom::Value() {
    double v;
    return Next(ScriptedDraw::Value(0), v) ? float(v) : fallback_.Value();
}

int ScriptedRandom::Range(int min, int maxExclusive) {
    double v;
    // v is set only when Next returns true, so it must not be read otherwise.
    return Next(ScriptedDraw::Int(min, maxExclusive, 0), v) ? int(v)
                                                            : fallback_.Range(min, maxExclusive);
}

float ScriptedRandom::Range(float min, float max) {
    double v;
    return Next(ScriptedDraw::Float(min, max, 0), v) ? float(v) : fallback_.Range(min, max);
}

}  // namespace eng
