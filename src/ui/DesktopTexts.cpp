/*
 * Turns keys, pad buttons and actions into the words shown on the Controls page, and hands out
 * each language's desktop texts. Key caps are the same in every language; pad caps can differ,
 * because the direction buttons carry the language's own word for the pad. KeysText builds on
 * KeyCap, and All runs the same functions to collect strings as the page would show them.
 */
#include "ui/DesktopTexts.h"

#include <utility>

#include "ui/LanguagePack.h"

using Languages = SettingsManager::Languages;

namespace {

// What the caps say, where it is not the key's own letter or number.
constexpr std::pair<eng::Key, const char*> kCaps[] = {
    {eng::Key::Left, "←"},      {eng::Key::Right, "→"},     {eng::Key::Up, "↑"},
    {eng::Key::Down, "↓"},      {eng::Key::Space, "Space"}, {eng::Key::Enter, "Enter"},
    {eng::Key::Tab, "Tab"},     {eng::Key::Escape, "Esc"},  {eng::Key::Backspace, "Backspace"},
    {eng::Key::Shift, "Shift"}, {eng::Key::Ctrl, "Ctrl"},   {eng::Key::Home, "Home"},
    {eng::Key::End, "End"},     {eng::Key::PageUp, "PgUp"}, {eng::Key::PageDown, "PgDn"},
    {eng::Key::Insert, "Ins"},  {eng::Key::Delete, "Del"},
};

// Kept apart from kPadCaps because PadCap puts the language's dpad word in front of these.
constexpr std::pair<eng::PadButton, const char*> kPadArrows[] = {
    {eng::PadButton::DpadUp, "↑"},
    {eng::PadButton::DpadDown, "↓"},
    {eng::PadButton::DpadLeft, "←"},
    {eng::PadButton::DpadRight, "→"},
};

constexpr std::pair<eng::PadButton, const char*> kPadCaps[] = {
    {eng::PadButton::A, "A"},
    {eng::PadButton::B, "B"},
    {eng::PadButton::X, "X"},
    {eng::PadButton::Y, "Y"},
    {eng::PadButton::Back, "Back"},
    {eng::PadButton::Start, "Start"},
    {eng::PadButton::LeftShoulder, "LB"},
    {eng::PadButton::RightShoulder, "RB"},
};

// Replaces the first occurrence only; a text without the field is left unchanged.
void Replace(std::string& text, const std::string& field, const std::string& value) {
    if (size_t at = text.find(field); at != std::string::npos)
        text.replace(at, field.size(), value);
}

}  // namespace

// The reference points into the language's pack, so nothing is copied.
const DesktopTexts& DesktopTexts::Of(Languages language) {
    return Pack(language).desktop;
}

std::string DesktopTexts::KeyCap(eng::Key key) {
    for (const auto& [k, cap] : kCaps)
        if (k == key) return cap;
    // Letters, digits and function keys: their harness name, as the cap prints it.
    std::string name = eng::KeyInput::Name(key);
    // Plain ASCII arithmetic: 'w' is 119, and 119 - 97 + 65 gives 87, 'W'. Digits and capitals
    // pass unchanged.
    for (char& c : name) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

std::string DesktopTexts::PadCap(eng::PadButton button, Languages language) {
    for (const auto& [b, arrow] : kPadArrows)
        if (b == button) return std::string(Of(language).dpad) + " " + arrow;
    for (const auto& [b, cap] : kPadCaps)
        if (b == button) return cap;
    // A button in neither table still gets a visible caption.
    return "?";
}

std::string DesktopTexts::KeysText(eng::Action action) {
    std::string text;
    for (eng::Key key : eng::KeyBindings::Keys(action)) {
        // The separator goes in only before a second or later key, so one key stands alone and an
        // action without keys gives an empty string.
        if (!text.empty()) text += " / ";
        text += KeyCap(key);
    }
    return text;
}

// Takes the text by value, so the pack's template stays intact for the next use.
std::string DesktopTexts::Fill(std::string text, const std::string& key,
                               const std::string& action) {
    Replace(text, "{key}", key);
    Replace(text, "{action}", action);
    return text;
}

std::vector<std::string> DesktopTexts::All(Languages language) {
    const DesktopTexts& t = Of(language);
    std::vector<std::string> all = {
        t.quitQuestion, t.quitYes,    t.quitNo,     t.fullscreen,  t.controls,
        t.keyboard,     t.gamepad,    t.pressKey,   t.pressButton, t.resetDefaults,
        t.close,        t.linkOpened, t.linkFailed, t.soundOff,    t.soundOn,
    };
    for (const char* action : t.actions) all.push_back(action);
    // Starts one past None, which is no key and has no cap to show.
    for (int k = int(eng::Key::None) + 1; k < int(eng::Key::Count); ++k)
        all.push_back(KeyCap(eng::Key(k)));
    for (int b = 0; b < int(eng::PadButton::Count); ++b)
        all.push_back(PadCap(eng::PadButton(b), language));
    // The refusals at their longest: the widest cap and action name.
    for (const char* action : t.actions) {
        // Each action name is paired with a long key cap and a pad cap, as either device can be
        // refused.
        all.push_back(Fill(t.alreadyUsedFor, KeyCap(eng::Key::Backspace), action));
        all.push_back(Fill(t.alreadyUsedFor, PadCap(eng::PadButton::DpadRight, language), action));
    }
    // This template is filled with an empty action, just as the Controls page does for a reserved
    // key.
    all.push_back(Fill(t.keepsItsUse, KeyCap(eng::Key::Space), ""));
    return all;
}
