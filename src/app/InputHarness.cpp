/*
 * Adds the script verbs `key`, `pad` and `text`, with a Parse and a Run function for each. Parse
 * returns "" for good arguments or else the message to show. Run reads the same words again,
 * builds platform events and hands them to Harness::Deliver, so they take the path of the
 * platform's own events. Run relies on Parse having accepted the line and reports no error itself.
 */
#include "app/InputHarness.h"

#include <string>

#include "app/Harness.h"
#include "app/Replay.h"
#include "app/ScriptVerbs.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"
#include "engine/platform/PlatformEvent.h"

namespace app {
namespace {

using Kind = eng::PlatformEvent::Kind;

// The harness's virtual pad has this number, as a backend numbers its pads.
constexpr int64_t kVirtualPad = 0;

bool IsUpDown(const std::string& s) {
    return s == "down" || s == "up";
}

void DeliverAll(Harness& h, const std::vector<eng::PlatformEvent>& events) {
    for (const eng::PlatformEvent& e : events) h.Deliver(e);
}

// `back` is a complete press and stands alone, while any other name needs a direction: `key a
// down` passes, `key a` does not.
std::string ParseKey(const ScriptVerbs::Args& a) {
    eng::Key key;
    if (a.size() == 1 && a[0] == "back") return "";
    if (a.size() != 2 || !eng::KeyInput::FromName(a[0], key) || !IsUpDown(a[1]))
        return "expected 'key back' or 'key <name> down|up', the name one of left, right, up, "
               "down, w, a, s, d, p, space, enter, tab, escape, backspace, f11, shift";
    return "";
}

void RunKey(Harness& h, const ScriptVerbs::Args& a) {
    if (a.size() == 1) {
        h.Deliver(eng::PlatformEvent::Simple(Kind::Back));
        return;
    }
    // The result of FromName can be ignored here because ParseKey accepted the same name. ForKey
    // gives a list since one key can mean several events, as escape going down is also the back
    // key unless rebound.
    eng::Key key = eng::Key::None;
    eng::KeyInput::FromName(a[0], key);
    DeliverAll(h, eng::PlatformEvent::ForKey(int(key), a[1] == "down"));
}

std::string ParsePad(const ScriptVerbs::Args& a) {
    float x, y;
    eng::PadButton button;
    if (a.size() == 1 && (a[0] == "connect" || a[0] == "disconnect")) return "";
    // Two numbers out of range get the range message, as in `pad stick 2 0`. A word that is no
    // number falls through to the general message below.
    if (a.size() == 3 && a[0] == "stick" && ScriptVerbs::ToFloat(a[1], x) &&
        ScriptVerbs::ToFloat(a[2], y))
        return x >= -1 && x <= 1 && y >= -1 && y <= 1 ? "" : "the stick's X and Y are -1..1";
    if (a.size() == 2 && eng::KeyInput::FromName(a[0], button) && IsUpDown(a[1])) return "";
    return "expected 'pad connect|disconnect', 'pad stick <x> <y>' or 'pad <button> down|up', "
           "the button one of a, b, x, y, back, start, dpad-up, dpad-down, dpad-left, "
           "dpad-right, left-shoulder, right-shoulder";
}

void RunPad(Harness& h, const ScriptVerbs::Args& a) {
    if (a[0] == "connect" || a[0] == "disconnect") {
        h.Deliver(eng::PlatformEvent::Code(a[0] == "connect" ? Kind::PadAdded : Kind::PadRemoved,
                                           kVirtualPad));
        return;
    }
    if (a[0] == "stick") {
        float x = 0, y = 0;
        ScriptVerbs::ToFloat(a[1], x);
        ScriptVerbs::ToFloat(a[2], y);
        // The stick moves as two events, X before Y, so between them the new X stands beside the
        // old Y. Both are sent even when unchanged, and `pad stick 0 0` centres the stick again.
        h.Deliver(eng::PlatformEvent::Code(Kind::PadAxis, int(eng::PadAxis::LeftX), x));
        h.Deliver(eng::PlatformEvent::Code(Kind::PadAxis, int(eng::PadAxis::LeftY), y));
        return;
    }
    eng::PadButton button = eng::PadButton::A;
    eng::KeyInput::FromName(a[0], button);
    DeliverAll(h, eng::PlatformEvent::ForPadButton(int(button), a[1] == "down"));
}

// `text WORD` types WORD into the field being edited, as an input method commits it;
// `text compose CURSOR WORD` shows WORD as being composed ("" ends it). WORD is written as
// in a replay (EscapeText): "text Nova\x2049". Read as the replay's event lines are.
std::vector<std::string> TextEventWords(const ScriptVerbs::Args& a) {
    // `compose` is a keyword only with two words after it, so `text compose` types the word
    // "compose". `text compose 2 Nova` becomes composition, 2, Nova, and `text Nova` becomes text,
    // Nova.
    std::vector<std::string> words{a.size() == 3 && a[0] == "compose" ? "composition" : "text"};
    words.insert(words.end(), a.begin() + (words[0] == "text" ? 0 : 1), a.end());
    return words;
}

std::string ParseText(const ScriptVerbs::Args& a) {
    eng::PlatformEvent e;
    std::string error;
    if (a.empty() || !ParseEvent(TextEventWords(a), e, error))
        return "expected 'text WORD' or 'text compose CURSOR WORD', WORD one word of valid "
               "UTF-8 (space, '#', '\"' and '\\' as \\xHH; \"\" for none) of at most " +
               std::to_string(eng::TextInput::kMaxTextBytes) + " bytes";
    return "";
}

void RunText(Harness& h, const ScriptVerbs::Args& a) {
    eng::PlatformEvent e;
    std::string error;
    // The event read by ParseText was not kept, so the words are read a second time.
    if (ParseEvent(TextEventWords(a), e, error)) h.Deliver(e);
}

}  // namespace

void RegisterInputHarness() {
    ScriptVerbs::Register("key", ParseKey, RunKey);
    ScriptVerbs::Register("pad", ParsePad, RunPad);
    ScriptVerbs::Register("text", ParseText, RunText);
}

}  // namespace app
