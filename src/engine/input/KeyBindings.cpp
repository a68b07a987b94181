/*
 * Maps each action to a list of keys and one pad button, and looks up either way. Reads use the
 * table from Current, which starts as a copy of Defaults. Bind checks the input, looks for another
 * owner, and only then changes the table and stores the result. Load fills a separate table and
 * checks it as a whole before copying it in. Both keep a key or button from belonging to two
 * actions, which ActionOf relies on, since Owner returns the first match.
 */
#include "engine/input/KeyBindings.h"

#include "engine/core/Context.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace eng {
namespace {

constexpr int kActions = int(Action::Count);

struct Binding {
    std::vector<Key> keys;
    PadButton button;
};

using Bindings = std::array<Binding, kActions>;

const Bindings& Defaults() {
    // An action's number is its index here and in kNames, so the rows must keep the order of the
    // enum.
    static const Bindings defaults = {{
        {{Key::Up, Key::W}, PadButton::DpadUp},
        {{Key::Down, Key::S}, PadButton::DpadDown},
        {{Key::Left, Key::A}, PadButton::DpadLeft},
        {{Key::Right, Key::D}, PadButton::DpadRight},
        {{Key::P}, PadButton::Start},
        {{Key::Escape, Key::Backspace}, PadButton::B},
        {{Key::Enter}, PadButton::A},
    }};
    return defaults;
}

// The current game's bindings.
struct GameBindings {
    Bindings current = Defaults();
};
Bindings& Current() {
    return Context::Current().Get<GameBindings>().current;
}

// These names also form the preference names, so changing one leaves a binding stored under the
// old name unread.
constexpr const char* kNames[] = {"Up", "Down", "Left", "Right", "Pause", "Back", "Activate"};
static_assert(std::size(kNames) == size_t(kActions));

// No action can be given these: Bind refuses them and Load rejects a stored one.
constexpr Key kReserved[] = {Key::Space, Key::Tab, Key::Shift, Key::F11, Key::M};

bool ValidKey(int code) {
    return code > int(Key::None) && code < int(Key::Count);
}
bool ValidButton(int code) {
    return code >= 0 && code < int(PadButton::Count);
}

// The action other than `except` that has the key (or button) in `set`.
std::optional<Action> Owner(const Bindings& set, Key key, int except = -1) {
    // Indexes start at 0, so the default except of -1 skips no action.
    for (int a = 0; a < kActions; ++a)
        if (a != except &&
            std::find(set[a].keys.begin(), set[a].keys.end(), key) != set[a].keys.end())
            return Action(a);
    return std::nullopt;
}
std::optional<Action> Owner(const Bindings& set, PadButton button, int except = -1) {
    for (int a = 0; a < kActions; ++a)
        if (a != except && set[a].button == button) return Action(a);
    return std::nullopt;
}

// Stores the action's keys and button where they differ from the defaults; removes its
// keys where they do not.
void Store(Action action, PreferenceStore* store) {
    // Without a store the new binding still holds in the current table but is not saved.
    if (!store) return;
    const int a = int(action);
    const Binding& now = Current()[a];
    const Binding& byDefault = Defaults()[a];
    const std::string keyName = KeyBindings::KeyPreference(action);
    const std::string padName = KeyBindings::PadPreference(action);
    // One number is enough to store: a list that differs from the defaults was set by Bind or Load
    // and has exactly one key. Up bound to W alone differs from {Up, W}, so W is stored.
    if (now.keys == byDefault.keys)
        store->DeleteKey(keyName);
    else
        store->SetInt(keyName, int(now.keys.front()));
    if (now.button == byDefault.button)
        store->DeleteKey(padName);
    else
        store->SetInt(padName, int(now.button));
}

}  // namespace

// The reference points into the live table, so a later Bind, Load or reset changes the list under
// a caller that keeps it.
const std::vector<Key>& KeyBindings::Keys(Action action) {
    return Current()[int(action)].keys;
}

PadButton KeyBindings::Button(Action action) {
    return Current()[int(action)].button;
}

std::optional<Action> KeyBindings::ActionOf(Key key) {
    return Owner(Current(), key);
}

std::optional<Action> KeyBindings::ActionOf(PadButton button) {
    return Owner(Current(), button);
}

bool KeyBindings::Held(Action action) {
    const Binding& b = Current()[int(action)];
    return KeyInput::Held(b.button) ||
           std::any_of(b.keys.begin(), b.keys.end(), [](Key k) { return KeyInput::Held(k); });
}

bool KeyBindings::Take(Action action) {
    const Binding& b = Current()[int(action)];
    // Stops at the first input whose Take succeeds; the ones after it are not asked.
    if (KeyInput::Take(b.button)) return true;
    return std::any_of(b.keys.begin(), b.keys.end(), [](Key k) { return KeyInput::Take(k); });
}

bool KeyBindings::IsReserved(Key key) {
    return std::find(std::begin(kReserved), std::end(kReserved), key) != std::end(kReserved);
}

KeyBindings::Outcome KeyBindings::Bind(Action action, Key key, PreferenceStore* store) {
    Outcome outcome;
    // The reserved flag also covers codes that name no key.
    if (!ValidKey(int(key)) || IsReserved(key)) {
        outcome.reserved = true;
        return outcome;
    }
    // The action itself is left out of the search, so binding Up to W, which it already has,
    // succeeds and narrows its list from {Up, W} to {W}.
    outcome.takenBy = Owner(Current(), key, int(action));
    if (outcome.takenBy) return outcome;
    Current()[int(action)].keys = {key};
    Store(action, store);
    outcome.bound = true;
    return outcome;
}

KeyBindings::Outcome KeyBindings::Bind(Action action, PadButton button, PreferenceStore* store) {
    Outcome outcome;
    // No pad button is reserved; here the flag means only a code out of range.
    if (!ValidButton(int(button))) {
        outcome.reserved = true;
        return outcome;
    }
    outcome.takenBy = Owner(Current(), button, int(action));
    if (outcome.takenBy) return outcome;
    Current()[int(action)].button = button;
    Store(action, store);
    outcome.bound = true;
    return outcome;
}

void KeyBindings::ResetToDefaults(PreferenceStore* store) {
    Current() = Defaults();
    // The table now equals the defaults, so Store deletes each saved key and button.
    for (int a = 0; a < kActions; ++a) Store(Action(a), store);
}

bool KeyBindings::AreDefaults() {
    for (int a = 0; a < kActions; ++a)
        if (Current()[a].keys != Defaults()[a].keys || Current()[a].button != Defaults()[a].button)
            return false;
    return true;
}

void KeyBindings::Load(PreferenceStore& store) {
    // Starting from the defaults lets an action with nothing stored keep its own inputs.
    Bindings loaded = Defaults();
    // Keys and buttons are judged apart: one bad key code discards every stored key but leaves the
    // stored buttons in use.
    bool keysGood = true, padGood = true;
    for (int a = 0; a < kActions; ++a) {
        const Action action = Action(a);
        if (const std::string name = KeyPreference(action); store.HasKey(name)) {
            const int code = store.GetInt(name, 0);
            if (ValidKey(code) && !IsReserved(Key(code))) {
                loaded[a].keys = {Key(code)};
            } else {
                Log::Warn("KeyBindings: " + name + " holds " + std::to_string(code) +
                          ", which is no key an action can have");
                keysGood = false;
            }
        }
        if (const std::string name = PadPreference(action); store.HasKey(name)) {
            const int code = store.GetInt(name, -1);
            if (ValidButton(code)) {
                loaded[a].button = PadButton(code);
            } else {
                Log::Warn("KeyBindings: " + name + " holds " + std::to_string(code) +
                          ", which is no pad button");
                padGood = false;
            }
        }
    }
    // Duplicates are looked for only after all actions are read. If Down was moved off S and Up
    // then bound to S, a check during reading would still find S on Down. With S stored for Up and
    // nothing for Down, the clash is real.
    for (int a = 0; a < kActions && (keysGood || padGood); ++a) {
        for (Key key : loaded[a].keys)
            if (keysGood && Owner(loaded, key, a)) {
                Log::Warn(std::string("KeyBindings: the stored keys give ") + KeyInput::Name(key) +
                          " to two actions");
                keysGood = false;
            }
        if (padGood && Owner(loaded, loaded[a].button, a)) {
            Log::Warn(std::string("KeyBindings: the stored pad buttons give ") +
                      KeyInput::Name(loaded[a].button) + " to two actions");
            padGood = false;
        }
    }
    Bindings& current = Current();
    for (int a = 0; a < kActions; ++a) {
        // The whole set falls back together, because a default given back to one action could
        // clash with a key stored for another.
        current[a].keys = keysGood ? loaded[a].keys : Defaults()[a].keys;
        current[a].button = padGood ? loaded[a].button : Defaults()[a].button;
    }
    if (!keysGood) Log::Warn("KeyBindings: the default keys hold; the stored ones are kept");
    if (!padGood) Log::Warn("KeyBindings: the default pad buttons hold; the stored ones are kept");
}

const char* KeyBindings::Name(Action action) {
    // Guards the array index against values outside the table, such as Action::Count.
    const int a = int(action);
    return a >= 0 && a < kActions ? kNames[a] : "?";
}

std::string KeyBindings::KeyPreference(Action action) {
    // Pause gives "KeyPause" here and "PadPause" below, so the two settings of an action are
    // stored apart.
    return std::string("Key") + Name(action);
}

std::string KeyBindings::PadPreference(Action action) {
    return std::string("Pad") + Name(action);
}

}  // namespace eng
