/*
 * Holds the keys, buttons and axes of the current game and a two-stage queue of presses. Events
 * write the held state at once and append presses to pending_; BeginFrame moves those into
 * presses_, where Take marks an entry so that it answers once. A key therefore reads as held
 * immediately, while its press can be taken only after the next BeginFrame. Steering adds the held
 * direction actions to the left stick, and the name tables turn codes into text and back.
 */
#include "engine/input/KeyInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/input/KeyBindings.h"

namespace eng {
namespace {

// Indexed by Key value, so the order must follow the enum: "f12" comes right after "f10" because
// F11 has its place further up. The size check below finds a missing name, not two swapped ones.
constexpr const char* kKeyNames[] = {
    "none",  "left",  "right",   "up",        "down",      "w",      "a",     "s",   "d",   "p",
    "space", "enter", "tab",     "escape",    "backspace", "f11",    "shift", "m",   "b",   "c",
    "e",     "f",     "g",       "h",         "i",         "j",      "k",     "l",   "n",   "o",
    "q",     "r",     "t",       "u",         "v",         "x",      "y",     "z",   "0",   "1",
    "2",     "3",     "4",       "5",         "6",         "7",      "8",     "9",   "f1",  "f2",
    "f3",    "f4",    "f5",      "f6",        "f7",        "f8",     "f9",    "f10", "f12", "ctrl",
    "home",  "end",   "page-up", "page-down", "insert",    "delete",
};
static_assert(std::size(kKeyNames) == size_t(Key::Count));

constexpr const char* kButtonNames[] = {
    "a",       "b",         "x",         "y",          "back",          "start",
    "dpad-up", "dpad-down", "dpad-left", "dpad-right", "left-shoulder", "right-shoulder",
};
static_assert(std::size(kButtonNames) == size_t(PadButton::Count));

template <class E, size_t N>
bool Lookup(const char* const (&names)[N], const std::string& name, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = E(i);
            return true;
        }
    return false;
}

// Codes arrive as plain numbers and index the state arrays, so each is checked against its range
// first. None counts as no key; for buttons 0 is A and valid.
bool Valid(Key key) {
    return int(key) > int(Key::None) && int(key) < int(Key::Count);
}
bool Valid(PadButton button) {
    return int(button) >= 0 && int(button) < int(PadButton::Count);
}

}  // namespace

bool KeyInput::Held(Key key) {
    return Valid(key) && S().keys_[int(key)];
}

bool KeyInput::Held(PadButton button) {
    return Valid(button) && S().buttons_[int(button)];
}

float KeyInput::Axis(PadAxis axis) {
    int i = int(axis);
    return i >= 0 && i < int(PadAxis::Count) ? S().axes_[i] : 0.0f;
}

Vec2 KeyInput::SteerDirection() {
    auto held = [](Action a) { return float(KeyBindings::Held(a)); };
    // Opposite directions held together cancel to 0.
    Vec2 digital{
        held(Action::Right) - held(Action::Left),
        held(Action::Up) - held(Action::Down),
    };
    Vec2 stick{Axis(PadAxis::LeftX), Axis(PadAxis::LeftY)};
    // The dead zone is measured on the stick's length, not per axis: (0.15, 0.15) has length 0.21
    // and still steers.
    if (stick.Length() < kStickDeadZone) stick = {};
    // Keys and stick together never steer faster than either alone.
    Vec2 d = digital + stick;
    float length = d.Length();
    // Only lengths above 1 are scaled: Right and Up give (1, 1), which becomes about (0.71, 0.71),
    // while a half-pushed stick stays at half.
    return length > 1.0f ? d / length : d;
}

bool KeyInput::Take(Key key) {
    // Takes the oldest untaken match; a second press of the same key in the frame is left for
    // another call.
    for (KeyPress& p : S().presses_)
        if (!p.pad && !p.taken && p.code == int(key)) {
            p.taken = true;
            return true;
        }
    return false;
}

bool KeyInput::Take(PadButton button) {
    for (KeyPress& p : S().presses_)
        if (p.pad && !p.taken && p.code == int(button)) {
            p.taken = true;
            return true;
        }
    return false;
}

void KeyInput::KeyDown(Key key) {
    if (!Valid(key)) return;
    S().keys_[int(key)] = true;
    // Shift is read after the held flag is set, so a press of Shift itself carries shift = true.
    S().pending_.push_back({false, int(key), S().keys_[int(Key::Shift)], false});
}

void KeyInput::KeyUp(Key key) {
    if (Valid(key)) S().keys_[int(key)] = false;
}

void KeyInput::PadDown(PadButton button) {
    if (!Valid(button)) return;
    S().buttons_[int(button)] = true;
    S().pending_.push_back({true, int(button), false, false});
}

void KeyInput::PadUp(PadButton button) {
    if (Valid(button)) S().buttons_[int(button)] = false;
}

void KeyInput::SetAxis(PadAxis axis, float value) {
    int i = int(axis);
    // NaN would pass through the clamp below and end up in the steering, so non-finite values
    // leave the axis as it was.
    if (i < 0 || i >= int(PadAxis::Count) || !std::isfinite(value)) return;
    S().axes_[i] = std::clamp(value, -1.0f, 1.0f);
    // The left stick pushed out from the middle is a press of the d-pad that way, so the
    // menus follow the stick too (steering reads the stick itself). It presses again only
    // after it came back near the middle.
    if (axis != PadAxis::LeftX && axis != PadAxis::LeftY) return;
    const float v = S().axes_[i];
    // The gap between the two thresholds keeps a trembling stick from repeating: 0.7 presses, 0.5
    // does nothing, 0.3 arms again, 0.6 presses again. LeftX and LeftY are axes 0 and 1, so they
    // index stickArmed_ directly.
    if (std::fabs(v) <= kStickRelease) {
        S().stickArmed_[i] = true;
        return;
    }
    if (!S().stickArmed_[i] || std::fabs(v) < kStickPress) return;
    S().stickArmed_[i] = false;
    PadButton way = axis == PadAxis::LeftX ? (v > 0 ? PadButton::DpadRight : PadButton::DpadLeft)
                                           : (v > 0 ? PadButton::DpadUp : PadButton::DpadDown);
    S().pending_.push_back({true, int(way), false, false});
}

void KeyInput::PadAdded() {
    ++S().devices_.pads;
}

void KeyInput::PadRemoved() {
    S().devices_.pads = std::max(0, S().devices_.pads - 1);
    if (S().devices_.pads > 0) return;
    std::fill(std::begin(S().buttons_), std::end(S().buttons_), false);
    std::fill(std::begin(S().axes_), std::end(S().axes_), 0.0f);
    std::fill(std::begin(S().stickArmed_), std::end(S().stickArmed_), true);
}

void KeyInput::BeginFrame() {
    // Clearing first drops last frame's untaken presses; without it the swap would put them back
    // into pending_ to arrive again.
    S().presses_.clear();
    S().presses_.swap(S().pending_);
}

void KeyInput::Reset() {
    std::fill(std::begin(S().keys_), std::end(S().keys_), false);
    std::fill(std::begin(S().stickArmed_), std::end(S().stickArmed_), true);
    std::fill(std::begin(S().buttons_), std::end(S().buttons_), false);
    std::fill(std::begin(S().axes_), std::end(S().axes_), 0.0f);
    S().pending_.clear();
    S().presses_.clear();
    S().devices_ = {};
}

const char* KeyInput::Name(Key key) {
    return Valid(key) ? kKeyNames[int(key)] : "none";
}

bool KeyInput::FromName(const std::string& name, Key& out) {
    // "none" is in the table, so it is found and written to `out`, but the result is still false.
    return Lookup(kKeyNames, name, out) && out != Key::None;
}

const char* KeyInput::Name(PadButton button) {
    return Valid(button) ? kButtonNames[int(button)] : "?";
}

bool KeyInput::FromName(const std::string& name, PadButton& out) {
    return Lookup(kButtonNames, name, out);
}

}  // namespace eng
