#pragma once
// Every text the game can show, gathered from the game itself: the build subsets the fonts
// to these characters, and a test checks that the fonts draw all of them.
//
// For each interface language the real interface is built (headless, with the desktop
// advertising stand-in and its pages) and every label's text is taken, before and after the
// language is applied, with the start buttons' texts, the death panel's, the controls
// hint's (every device named) and the in-game texts of that language. Captions and numbers that
// code composes from those texts add printable ASCII (digits, signs, separators), which is always
// included.
//
// Builds and destroys scenes of its own; the preference store is left empty and in memory,
// and the advertising service is reset to its default. Main thread only, outside a game.

#include <string>
#include <vector>

namespace app {

// The texts, each once, in the order found.
std::vector<std::string> GameTexts();
// Every character of those texts (and printable ASCII) once, in code point order, as UTF-8.
std::string GameTextCharacters();

}  // namespace app
