// Writes what the build needs to subset the game's fonts, from the game's own sources:
//
//   velkaro_font_plan TEXT_FILE PLAN_FILE
//
// TEXT_FILE gets every character of every text the game shows (app::GameTextCharacters)
// and the faces' sample letters, as UTF-8. PLAN_FILE gets one line per text face:
//
//   <subset file name> TAB <face number in it> TAB <full font file> TAB <face number in it>
//
// The full fonts are the ones the game would use without a subset (fontconfig's match,
// else Debian's files). subset_fonts.py reads both files. Exit code 1 when a file cannot
// be written, 2 for a wrong command line.

#include <fstream>
#include <iostream>

#include "app/GameText.h"
#include "engine/backend/sdl/TextFonts.h"
#include "engine/core/Log.h"
#include "engine/ui/TextScript.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velkaro_font_plan TEXT_FILE PLAN_FILE\n";
        return 2;
    }
    eng::Log::SetQuiet(true);
    std::string characters = app::GameTextCharacters();
    std::string plan;
    for (int i = 0; i < eng::kTextFaceCount; ++i) {
        const auto face = eng::TextFace(i);
        // A stand-in for a missing face is chosen by these letters, so every font keeps them.
        eng::AppendUtf8(characters, eng::TextFaceSampleLetter(face));
        const eng::FontFile full = eng::FullFont(face);
        plan += eng::SubsetFileName(face) + "\t" + std::to_string(eng::SubsetFaceIndex(face)) +
                "\t" + full.path + "\t" + std::to_string(full.index) + "\n";
    }
    std::ofstream text(argv[1], std::ios::binary);
    text << characters;
    std::ofstream out(argv[2], std::ios::binary);
    out << plan;
    if (!text.flush() || !out.flush()) {
        std::cerr << "velkaro_font_plan: cannot write " << argv[1] << " or " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
