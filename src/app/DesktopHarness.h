#pragma once
// Options for the desktop player and for packaging:
//   --quiet              standard error shows warnings and errors only
//   --export-icons DIR   writes the game's icons (GameIcon.h) and exits
//   --help-man           prints the manual page (section 6) and exits; it is made
//                        from the same option table as --help, so the two agree

#include <string>

namespace app {

// The manual page in roff (man(7)) for every registered option.
std::string ManPage();

void RegisterDesktopHarness();

}  // namespace app
