#pragma once
// The text faces and where their fonts are found.
//
// Four faces draw every script the game speaks: Latin (also Cyrillic), Simplified Chinese,
// Korean and Devanagari. For each face the game looks, in this order, for
//   1. the subset font the build makes from the game's own texts (SubsetFileName), in the
//      folder "fonts" next to the binary (the build tree), then in the installed data folder
//      (<prefix>/share/velkaro/fonts, relative to the binary and as configured);
//   2. the full font that fontconfig matches for the face's family and language, when that
//      font has the face's sample letter;
//   3. the Debian file of the Noto fonts (TextFontPaths' defaults).
// Whatever is chosen may still fail to open; TextRasterizer then logs one line and lets
// another font stand in.

#include <string>
#include <vector>

namespace eng {

// The four faces a run of text can ask for.
enum class TextFace { Latin, Chinese, Korean, Devanagari };
constexpr int kTextFaceCount = 4;
const char* TextFaceName(TextFace face);
// A letter each face exists for: a stand-in font that has it is preferred, and a matched
// font without it is not the face's font.
char32_t TextFaceSampleLetter(TextFace face);

// One face of a font file (index: the face's number inside a collection, 0 for a plain file).
struct FontFile {
    std::string path;
    long index = 0;
    bool operator==(const FontFile&) const = default;
};

// The font file of each face. The defaults are Debian's Noto files.
struct TextFontPaths {
    FontFile latin{"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0};
    // Noto Sans CJK SC and KR inside one collection; both also cover Latin and Cyrillic.
    FontFile chinese{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2};
    FontFile korean{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1};
    FontFile devanagari{"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0};

    FontFile& Of(TextFace face);
    const FontFile& Of(TextFace face) const;
};

// The name of the face's subset font as the build writes it, and the face's number in it:
// the Chinese and Korean faces share one collection that keeps the face numbers of
// Debian's (2 and 1), wherever the build found their full fonts.
std::string SubsetFileName(TextFace face);
long SubsetFaceIndex(TextFace face);
// The folders searched for subset fonts, in order.
std::vector<std::string> SubsetFolders();
// The face's full font: fontconfig's match, else the Debian file.
FontFile FullFont(TextFace face);
// The fonts the game uses (the order above), with subset fonts looked for in `folders`.
// Looks at the file system each call.
TextFontPaths FindTextFonts(const std::vector<std::string>& folders = SubsetFolders());

}  // namespace eng
