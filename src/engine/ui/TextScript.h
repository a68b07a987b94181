#pragma once
// Character facts that text layout needs: UTF-8 decoding, which script (and so which font)
// a code point belongs to, and where a line may be broken.
//
// Pure functions on Unicode code points; no font is consulted here. TextRasterizer combines
// them with the glyph coverage of the fonts it has open.

#include <string>
#include <string_view>

namespace eng {

// How a code point chooses its font.
enum class ScriptClass {
    Latin,       // letters of Latin, Cyrillic, Greek and every script without a font of its own
    Han,         // Chinese ideographs, kana, bopomofo: the Simplified Chinese face
    Hangul,      // Korean syllables and jamo: the Korean face
    Devanagari,  // U+0900..U+097F (dandas included) and the Devanagari extensions
    Neutral,     // spaces, digits, ASCII and general punctuation, symbols: any font with the glyph
    CjkNeutral,  // CJK symbols and punctuation, fullwidth forms: the Chinese or Korean face
    Joiner,      // combining marks, ZWJ/ZWNJ, variation selectors, controls: the run before them
};

ScriptClass ClassifyCodepoint(char32_t cp);

// Decodes UTF-8; every malformed or truncated sequence, surrogate or overlong form becomes one
// U+FFFD, so the result is always valid and the rest of the text survives.
std::u32string DecodeUtf8(std::string_view utf8);

// Appends the UTF-8 form of `cp` (U+FFFD for a value that is not a scalar value).
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

// True for the spaces that separate words and at which a wrapped line may end: U+0020, the
// tab, U+1680, U+2000..U+200A, U+205F and the ideographic space U+3000; not the no-break
// spaces U+00A0, U+2007 and U+202F.
bool IsBreakingSpace(char32_t cp);

// True when a line may be broken between `before` and `after`, which stand next to each other
// with no space between them: next to a Han character or CJK punctuation, except before
// closing punctuation (，。？) and after opening punctuation (（「), so that no line starts
// with a comma or ends with an open bracket. Korean separates its words with spaces and is
// broken there, like Latin text (see CanBreakInsideWord for a word too long for the line).
bool CanBreakBetween(char32_t before, char32_t after);

// True when a word too wide for a whole line may still be cut between `before` and `after`:
// before a precomposed Hangul syllable that follows Hangul.
bool CanBreakInsideWord(char32_t before, char32_t after);

}  // namespace eng
