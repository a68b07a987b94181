/*
 * Sorts code points into font classes, converts between UTF-8 and UTF-32, and decides where a line
 * of text may be cut. The classes come from a chain of range tests, and CanBreakBetween and
 * CanBreakInsideWord build on them, so moving a range to another class also moves line breaks. The
 * decoder turns bad input into U+FFFD instead of failing, and the encoder puts the same character
 * in place of values that UTF-8 cannot carry. Nothing here keeps state between calls.
 */
#include "engine/ui/TextScript.h"

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Both ends belong to the range.
bool In(char32_t cp, char32_t first, char32_t last) {
    return cp >= first && cp <= last;
}

bool IsOpeningPunctuation(char32_t cp) {
    switch (cp) {
        case U'(':
        case U'[':
        case U'{':
        case U'¿':
        case U'¡':
        case U'〈':
        case U'《':
        case U'「':
        case U'『':
        case U'【':
        case U'〔':
        case U'〖':
        case U'〘':
        case U'〚':
        case U'〝':
        case U'（':
        case U'［':
        case U'｛':
        case U'｢':
            return true;
        default:
            return false;
    }
}

bool IsClosingPunctuation(char32_t cp) {
    switch (cp) {
        case U'!':
        case U')':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U'?':
        case U']':
        case U'}':
        case U'%':
        case U'।':
        case U'॥':
        case U'…':
        case U'、':
        case U'。':
        case U'〉':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'〗':
        case U'〙':
        case U'〛':
        case U'〞':
        case U'，':
        case U'．':
        case U'：':
        case U'；':
        case U'？':
        case U'！':
        case U'）':
        case U'］':
        case U'｝':
        case U'｣':
        case U'､':
        case U'｡':
            return true;
        default:
            return false;
    }
}

// CjkNeutral counts here so that a line can also end after a fullwidth comma. Hangul does not,
// which leaves Korean to break at its spaces.
bool IsIdeographic(char32_t cp) {
    ScriptClass c = ClassifyCodepoint(cp);
    return c == ScriptClass::Han || c == ScriptClass::CjkNeutral;
}

}  // namespace

// The order of the tests matters: a bare `cp < limit` relies on the lines above having returned
// for everything lower, and narrow exceptions stand before the wide range that would swallow them.
// What no test claims ends as Latin.
ScriptClass ClassifyCodepoint(char32_t cp) {
    using S = ScriptClass;
    if (cp < 0x80) {
        // The tab lands here as a Joiner, though IsBreakingSpace counts it as a space.
        if (cp < 0x20 || cp == 0x7F) return S::Joiner;
        if (In(cp, U'A', U'Z') || In(cp, U'a', U'z')) return S::Latin;
        return S::Neutral;
    }
    if (cp < 0xA0) return S::Joiner;  // C1 controls
    if (cp < 0xC0) return (cp == 0xAA || cp == 0xB5 || cp == 0xBA) ? S::Latin : S::Neutral;
    if (cp == 0xD7 || cp == 0xF7) return S::Neutral;  // × and ÷
    // Has to precede the next line, which would call these combining marks Latin and part them
    // from the run of their base letter.
    if (In(cp, 0x0300, 0x036F)) return S::Joiner;
    if (cp < 0x0900) return S::Latin;
    if (cp <= 0x097F) return S::Devanagari;
    if (cp < 0x1100) return S::Latin;
    if (cp <= 0x11FF) return S::Hangul;
    if (In(cp, 0x1680, 0x1680)) return S::Neutral;
    if (In(cp, 0x1AB0, 0x1AFF)) return S::Joiner;
    if (In(cp, 0x1CD0, 0x1CFF)) return S::Devanagari;  // Vedic extensions
    if (In(cp, 0x1DC0, 0x1DFF)) return S::Joiner;
    if (cp < 0x2000) return S::Latin;
    if (cp <= 0x206F) {
        // U+202F, the narrow no-break space, lies just past the second range and stays Neutral.
        if (In(cp, 0x200B, 0x200F) || In(cp, 0x2028, 0x202E) || In(cp, 0x2060, 0x206F))
            return S::Joiner;
        return S::Neutral;
    }
    if (In(cp, 0x20D0, 0x20FF)) return S::Joiner;
    if (cp < 0x2C00) return S::Neutral;  // super/subscripts, currency, symbols, arrows, shapes
    if (cp < 0x2E00) return S::Latin;
    if (cp < 0x2E80) return S::Neutral;  // supplemental punctuation
    if (cp < 0x3000) return S::Han;      // radicals, ideographic description
    if (cp <= 0x303F) {
        if (cp == 0x3005 || cp == 0x3006 || cp == 0x3007 || In(cp, 0x3021, 0x3029) ||
            In(cp, 0x3038, 0x303B))
            return S::Han;
        if (In(cp, 0x302A, 0x302F)) return S::Joiner;
        return S::CjkNeutral;
    }
    if (In(cp, 0x3099, 0x309A)) return S::Joiner;
    if (cp < 0x3130) return S::Han;  // kana, bopomofo
    if (cp < 0x3190) return S::Hangul;
    if (cp < 0x3200) return S::Han;
    // The Hangul among the enclosed letters is picked out before the next line gives the rest of
    // the block to CjkNeutral.
    if (In(cp, 0x3200, 0x321E) || In(cp, 0x3260, 0x327E)) return S::Hangul;
    if (cp < 0x3400) return S::CjkNeutral;  // enclosed letters, CJK compatibility
    if (cp < 0x4DC0) return S::Han;
    if (cp < 0x4E00) return S::CjkNeutral;  // Yijing hexagrams
    if (cp < 0xA000) return S::Han;
    if (In(cp, 0xA8E0, 0xA8FF)) return S::Devanagari;
    if (In(cp, 0xA960, 0xA97F) || In(cp, 0xAC00, 0xD7FF)) return S::Hangul;
    if (In(cp, 0xD800, 0xDFFF)) return S::Neutral;  // cannot come out of DecodeUtf8
    if (In(cp, 0xE000, 0xF8FF)) return S::Neutral;  // private use
    if (In(cp, 0xF900, 0xFAFF)) return S::Han;
    if (In(cp, 0xFE00, 0xFE0F) || In(cp, 0xFE20, 0xFE2F) || cp == 0xFEFF) return S::Joiner;
    if (In(cp, 0xFE10, 0xFE1F) || In(cp, 0xFE30, 0xFE6F)) return S::CjkNeutral;
    if (In(cp, 0xFF00, 0xFF60) || In(cp, 0xFFE0, 0xFFEF)) return S::CjkNeutral;
    if (In(cp, 0xFF61, 0xFF9F)) return S::Han;
    if (In(cp, 0xFFA0, 0xFFDC)) return S::Hangul;
    if (In(cp, 0xFFF0, 0xFFFF)) return S::Neutral;
    if (In(cp, 0x1F000, 0x1FAFF)) return S::Neutral;  // emoji and other symbols
    if (In(cp, 0x20000, 0x3FFFF)) return S::Han;
    if (In(cp, 0xE0000, 0xE01EF)) return S::Joiner;
    return S::Latin;
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // C0 and C1 are left out because they could only start overlong forms. Overlong forms
        // behind E0 and F0 are caught later by `minimum`.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);  // stray continuation byte or invalid lead byte
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that does not continue the sequence and leaves it for the next
        // round: E4 B8 41 gives one U+FFFD for the first two bytes, then 'A'.
        while (taken < length && i + taken < n &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
            // Each step appends six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        if (taken < length || cp < minimum || cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) {
            out.push_back(kReplacement);
        } else {
            out.push_back(cp);
        }
        i += taken;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so a surrogate is written as the three bytes EF BF BD.
    if (cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For example U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // Three bytes per code point is only a first guess; a text of four-byte characters makes the
    // string grow.
    out.reserve(text.size() * 3);
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

bool IsBreakingSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x1680 || (In(cp, 0x2000, 0x200A) && cp != 0x2007) ||
           cp == 0x205F || cp == 0x3000;
}

bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsBreakingSpace(before) || IsBreakingSpace(after)) return false;
    // Keeps a combining mark with its base; after a Han character the last line would otherwise
    // allow the cut.
    if (ClassifyCodepoint(after) == ScriptClass::Joiner) return false;
    if (IsClosingPunctuation(after) || IsOpeningPunctuation(before)) return false;
    // One ideographic side is enough, so a line may break between 'A' and '中'.
    return IsIdeographic(before) || IsIdeographic(after);
}

bool CanBreakInsideWord(char32_t before, char32_t after) {
    // Only a full syllable may start the new line, so a conjoining vowel or final jamo is not torn
    // from the jamo before it.
    return In(after, 0xAC00, 0xD7A3) && ClassifyCodepoint(before) == ScriptClass::Hangul;
}

}  // namespace eng
