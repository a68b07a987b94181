/*
 * Checks the text helpers that turn UTF-8 into code points, sort each code point into a script
 * class, and decide where a line may break between two neighbours. Each test runs a table of cases
 * through plain functions that share no state, so tests and cases can be reordered or extended
 * freely. Decoding never fails outright: a bad sequence becomes one U+FFFD and the text around it
 * is kept.
 */
#include "engine/ui/TextScript.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(TextScriptTest, DecodeUtf8KeepsValidTextAndReplacesEachBadSequenceOnce) {
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it: "\x80B" would be read as one escape, not as a byte and the letter B.
    const DecodeCase cases[] = {
        {"mixed scripts", "Aж中한क", U"Aж中한क"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation",
         "A\x80"
         "B",
         U"A\uFFFDB"},
        {"invalid lead byte",
         "A\xFF"
         "B",
         U"A\uFFFDB"},
        {"truncated at end", "A\xE4\xB8", U"A\uFFFD"},
        {"truncated before ASCII",
         "\xE4\xB8"
         "A",
         U"\uFFFDA"},
        {"overlong slash", "\xE0\x80\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const DecodeCase& c : cases) {
        const std::u32string decoded = DecodeUtf8(c.bytes);
        EXPECT_EQ(decoded, c.expected) << c.name;
        // The round trip compares code points, not bytes, because replaced bytes do not come back.
        // "A", 0xFF, "B" decodes to three code points, which encode to 5 bytes and decode to the
        // same three.
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(decoded)), decoded) << c.name << " (round trip)";
    }
}

TEST(TextScriptTest, ClassifyCodepointPicksTheScriptOfEachLanguage) {
    const std::pair<char32_t, ScriptClass> cases[] = {
        {U'A', ScriptClass::Latin},       {U'ß', ScriptClass::Latin},
        {U'Ж', ScriptClass::Latin},       {U'中', ScriptClass::Han},
        {U'한', ScriptClass::Hangul},     {U'क', ScriptClass::Devanagari},
        {U'्', ScriptClass::Devanagari},   {U'।', ScriptClass::Devanagari},
        {U'1', ScriptClass::Neutral},     {U' ', ScriptClass::Neutral},
        {U'?', ScriptClass::Neutral},     {U'¿', ScriptClass::Neutral},
        {U'—', ScriptClass::Neutral},     {U'，', ScriptClass::CjkNeutral},
        {U'？', ScriptClass::CjkNeutral}, {U'。', ScriptClass::CjkNeutral},
        {0x200D, ScriptClass::Joiner},    {0x0301, ScriptClass::Joiner},
        {0xFE0F, ScriptClass::Joiner},
    };
    for (const auto& [cp, expected] : cases) {
        EXPECT_EQ(ClassifyCodepoint(cp), expected) << "U+" << std::hex << static_cast<int>(cp);
    }
}

TEST(TextScriptTest, LineBreaksFollowChineseAndKoreanHabits) {
    struct Case {
        char32_t before, after;
        // The first flag is an ordinary break; the second is a fallback for a word that does not
        // fit on a line by itself. No pair here has both: two ideographs give true and false, two
        // Hangul syllables false and true.
        bool between, insideWord;
    };
    const Case cases[] = {
        {U'继', U'续', true, false},  // between ideographs
        {U'1', U'分', true, false},   // a digit next to an ideograph
        {U'中', U'a', true, false},
        {U'告', U'：', false, false},  // never before closing punctuation
        {U'卡', U'？', false, false},
        {U'：', U'首', true, false},   // after it, yes
        {U'（', U'中', false, false},  // never after opening punctuation
        {U'a', U'b', false, false},
        {U'한', U'국', false, true},  // Korean only inside a word too wide for the line
        {U'까', U'?', false, false},
        {U'क', U'ष', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanBreakBetween(c.before, c.after), c.between)
            << EncodeUtf8(std::u32string{c.before, c.after});
        EXPECT_EQ(CanBreakInsideWord(c.before, c.after), c.insideWord)
            << EncodeUtf8(std::u32string{c.before, c.after});
    }
}

}  // namespace
}  // namespace eng
