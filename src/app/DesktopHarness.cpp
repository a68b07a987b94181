#include "app/DesktopHarness.h"

#include <iostream>

#include "app/GameIcon.h"
#include "app/OptionRegistry.h"
#include "app/Options.h"
#include "app/Version.h"

namespace app {
namespace {

// Text as roff shows it: backslashes doubled, dashes as minus signs (so options can
// be searched for and copied), and a leading dot or quote kept from reading as a request.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string ManPage() {
    std::string page;
    page += ".TH VELKARO 6 \"\" \"velkaro " + std::string(Version()) + "\" \"Games\"\n";
    page += ".SH NAME\nvelkaro \\- portrait space shooter\n";
    page += ".SH SYNOPSIS\n.B velkaro\n[\\fIoptions\\fR]\n";
    page +=
        ".SH DESCRIPTION\n"
        "Your ship follows the mouse (a held button), a finger, the keyboard or a gamepad "
        "and fires on its own; enemy ships come down the screen along curved routes, walls "
        "and asteroids come with them, loot changes the weapon, and every third level ends "
        "with a boss. Three modes (Relax, Challenge, Hardcore), eight interface languages.\n"
        ".PP\nF11 or Alt+Enter toggles fullscreen. The same program runs headless for tests "
        "and scripted games.\n";
    page += ".SH OPTIONS\n";
    for (const OptionSpec& option : OptionRegistry::All()) {
        page += ".TP\n.B \\-\\-" + Roff(option.name);
        if (!option.valueName.empty()) page += " \" " + Roff(option.valueName) + "\"";
        page += "\n" + Roff(option.help) + "\n";
    }
    page +=
        ".SH FILES\n.TP\n.I $XDG_DATA_HOME/velkaro/preferences.json\n"
        "Settings, best scores, the saved game and the window's place "
        "(else under \\fI~/.local/share/velkaro\\fR).\n";
    page +=
        ".SH EXIT STATUS\n0 a run that ended normally; 1 the window could not be opened (no "
        "display) or a file could not be written; 2 a bad option or script line.\n";
    return page;
}

void RegisterDesktopHarness() {
    OptionRegistry::Register(
        {"quiet", "", "standard error shows only warnings and errors", nullptr, nullptr, nullptr});
    OptionRegistry::Register(
        {"export-icons", "DIR", "writes the game's icons as DIR/<N>x<N>/apps/velkaro.png and exits",
         [](const std::string& v, Options&) {
             return v.empty() ? std::string("expected a directory") : std::string();
         },
         nullptr, [](const std::string& dir) { return ExportIcons(dir) ? 0 : 1; }});
    OptionRegistry::Register(
        {"export-web-icons", "DIR", "writes the web page's icons into DIR and exits",
         [](const std::string& v, Options&) {
             return v.empty() ? std::string("expected a directory") : std::string();
         },
         nullptr, [](const std::string& dir) { return ExportWebIcons(dir) ? 0 : 1; }});
    OptionRegistry::Register({"help-man", "", "prints the manual page (roff) and exits", nullptr,
                              nullptr, [](const std::string&) {
                                  std::cout << ManPage() << std::flush;
                                  return 0;
                              }});
}

}  // namespace app
