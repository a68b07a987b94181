/*
 * Adds the desktop and packaging options to the option table and builds the manual page from that
 * table. Fixed roff text covers the description, controls, files and exit status, while the
 * options section is written by walking the registered options. Registration only stores the
 * entries; the exports and the page are made when an option's last function is called.
 */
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
    // The input is read one character at a time and the output built apart, so a backslash added
    // for a dash is not doubled again.
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The loop leaves dots and quotes as they are, so looking at the result is as good as looking
    // at the input. The prefix \& prints nothing but moves the dot off the line's start: '.x-y'
    // becomes '\&.x\-y'.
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
        ".PP\nThe same program runs headless for tests and scripted games.\n";
    page +=
        ".SH CONTROLS\n"
        "The ship fires on its own; steering is all there is to do in play.\n"
        ".TP\n.B Mouse\n"
        "Hold the left button: the ship follows the pointer. A click presses a button; the "
        "wheel scrolls the authors text.\n"
        ".TP\n.B Touch\n"
        "The first finger steers the ship, as the held mouse button does; a tap presses a "
        "button.\n"
        ".TP\n.B Keyboard\n"
        "Arrows or W, A, S, D steer. P or Space pause and resume. Esc or Backspace go back; "
        "on the main menu with no game behind it they ask whether to quit. "
        "F11 or Alt+Enter toggle fullscreen. M turns the sound off and on again, keeping the "
        "volumes. In the menus the arrows, Tab and Shift+Tab move "
        "the focus, Enter or Space press the focused control, Left and Right move a slider.\n"
        ".TP\n.B Key bindings\n"
        "Settings, Controls shows the keyboard and gamepad bindings: press an action's key or "
        "button, then the new one. A key another action has, or one the game keeps (Space, Tab, "
        "Shift, F11, M), is refused; Reset to defaults brings back the keys above.\n"
        ".TP\n.B Gamepad\n"
        "The left stick or the d-pad steers. Start pauses and resumes, B goes back. In the "
        "menus the d-pad or the stick moves the focus and A presses.\n";
    page += ".SH OPTIONS\n";
    // Reads the table as it stands at the call, so an option has to be registered before the page
    // is made to appear in it.
    for (const OptionSpec& option : OptionRegistry::All()) {
        page += ".TP\n.B \\-\\-" + Roff(option.name);
        // The quotes keep the value one argument of .B even with spaces in it. For export-icons
        // the line reads: .B \-\-export\-icons " DIR"
        if (!option.valueName.empty()) page += " \" " + Roff(option.valueName) + "\"";
        // The help text starts a line of its own, where a leading dot would be taken as a request;
        // Roff guards against that.
        page.append(1, '\n').append(Roff(option.help)) += '\n';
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
    // This option and the next carry no functions, so registering them only makes their names and
    // help known to the table.
    OptionRegistry::Register(
        {"quiet", "", "standard error shows only warnings and errors", nullptr, nullptr, nullptr});
    OptionRegistry::Register({"verbose", "",
                              "standard error shows every line of the log, also in a window",
                              nullptr, nullptr, nullptr});
    // The first function checks the value and returns an error text, empty when the value is good.
    // The last one does the export and turns its success into 0 and its failure into 1, in line
    // with the page's exit status section.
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
                                  // ManPage runs here, inside the function, and not at
                                  // registration, so options registered later are listed too. The
                                  // flush pushes the text out before the function returns.
                                  std::cout << ManPage() << std::flush;
                                  return 0;
                              }});
}

}  // namespace app
