/*
 * Checks how UTF-8 text becomes runs of one font face, wrapped lines, sizes and finally pixels.
 * Most tests share one rasterizer that lives as long as the suite, and they hold its answers
 * against each other: a rendered surface against Measure, the lines against the text they came
 * from, the position of a glyph against the width of what stands before it. Pixel checks go
 * through a small helper that finds the box of visible ink in part of a surface. The last test
 * builds its own rasterizers over broken font paths and reads the log lines that their
 * construction writes.
 */
#include "engine/backend/sdl/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "engine/core/Log.h"

namespace eng {

// GoogleTest finds this by argument-dependent lookup, so it stands in eng itself and not in the
// unnamed namespace below. Without it a failed comparison of runs would not print readable text.
void PrintTo(const TextRun& run, std::ostream* os) {
    *os << TextFaceName(run.face) << " \"" << run.text << "\"";
}

namespace {

// The texts of the death panel and the menu in the game's eight languages.
struct LanguageText {
    const char* language;
    const char* continueCaption;
    const char* videoQuestion;
};
// The order matters: the wrapping test picks its texts by index, for example 1 for English and 5
// for German, so a new language belongs at the end.
const LanguageText kLanguages[] = {
    {"Russian", "Продолжить",
     "Посмотреть рекламное видео (полностью) и продолжить уровень с того же места?"},
    {"English", "Continue",
     "Watch the advertising video (in full) and continue the level from the same place?"},
    {"Chinese", "继续", "是否观看视频广告，在当前位置继续此关卡？"},
    {"Korean", "계속하다", "광고 비디오 (전체)를보고 같은 장소에서 레벨을 계속 유지 하시겠습니까?"},
    {"Spanish", "Seguir",
     "¿Mira el video publicitario (en su totalidad) y continúa el nivel desde el mismo lugar?"},
    {"German", "Fortsetzen",
     "Sehen Sie sich das Werbevideo (vollständig) an und setzen Sie das Level vom selben Ort "
     "aus fort?"},
    {"Hindi", "जारी रखें", "विज्ञापन वीडियो देखें (पूर्ण रूप से) और उसी स्थान से स्तर जारी रखें?"},
    {"Portuguese", "Continuar",
     "Assista ao vídeo publicitário (na íntegra) e continue o nível no mesmo local?"},
};

// Some expectations hold for this size only, such as the line height of 40 and the wrap widths;
// changing it means working those out again.
constexpr int kSize = 32;

// Rows and columns of a surface that hold any glyph coverage.
struct Ink {
    // The minimums start huge and the maximums at -1, so the first visible pixel sets all four. A
    // maxX that is still -1 means no pixel was found.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool Empty() const { return maxX < 0; }
};

// Takes four bytes per pixel with alpha last, which is the RGBA32 layout the rendering test
// asserts. Rows are stepped by pitch, since a row in memory can be longer than w * 4 bytes.
Uint8 AlphaAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

// Searches columns x0 up to but not including x1, and rows likewise, clamped to the surface: x0 =
// -5 and x1 = 10 scan columns 0 to 9. The result is in surface coordinates, not relative to x0 and
// y0. The default threshold, 96 of 255, leaves out the faint pixels of smoothed edges.
Ink InkIn(const SDL_Surface* s, int x0, int x1, int y0, int y1, Uint8 threshold = 96) {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            if (AlphaAt(s, x, y) < threshold) continue;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

Ink InkOf(const SDL_Surface* s) {
    return InkIn(s, 0, s->w, 0, s->h);
}

class TextRasterizerTest : public ::testing::Test {
protected:
    // One rasterizer serves every test of this fixture, so whatever it keeps between calls carries
    // over from one test to the next.
    static void SetUpTestSuite() { text_ = std::make_unique<TextRasterizer>(); }
    // Lets the rasterizer go when the suite ends instead of leaving it to static destruction.
    static void TearDownTestSuite() { text_.reset(); }
    static std::unique_ptr<TextRasterizer> text_;
};
std::unique_ptr<TextRasterizer> TextRasterizerTest::text_;

TEST_F(TextRasterizerTest, SplitsTextIntoRunsByScriptAndKeepsNeutralsWithTheirNeighbours) {
    using F = TextFace;
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Joined together, the runs of a case give its text back, with one exception: the invalid byte
    // FF comes out as the replacement character U+FFFD, bytes EF BF BD, inside the Latin run.
    // Empty text gives no runs at all, not one empty run.
    const Case cases[] = {
        {"Continue ", {{F::Latin, "Continue "}}},
        {"Внимание: БОСС!", {{F::Latin, "Внимание: БОСС!"}}},
        {"得分: 1200", {{F::Chinese, "得分: 1200"}}},
        {"是否观看视频广告，在当前位置继续此关卡？",
         {{F::Chinese, "是否观看视频广告，在当前位置继续此关卡？"}}},
        {"광고 비디오 (전체)를보고?", {{F::Korean, "광고 비디오 (전체)를보고?"}}},
        {"विज्ञापन वीडियो देखें (पूर्ण रूप से) और?", {{F::Devanagari, "विज्ञापन वीडियो देखें (पूर्ण रूप से) और?"}}},
        {"आराम करें। |", {{F::Devanagari, "आराम करें। |"}}},
        {"स्कोर: 1200", {{F::Devanagari, "स्कोर: 1200"}}},
        {"मुश्किल है, लेकिन संभव है.", {{F::Devanagari, "मुश्किल है, लेकिन संभव है."}}},
        // Neutrals that open a line go with the first letters after them.
        {"1200 得分", {{F::Chinese, "1200 得分"}}},
        {"(전체) OK", {{F::Korean, "(전체) "}, {F::Latin, "OK"}}},
        {"Level 关卡 5", {{F::Latin, "Level "}, {F::Chinese, "关卡 5"}}},
        {"Boss: मालिक!", {{F::Latin, "Boss: "}, {F::Devanagari, "मालिक!"}}},
        {"स्तर Boss 3", {{F::Devanagari, "स्तर "}, {F::Latin, "Boss 3"}}},
        {"Score 점수 得分", {{F::Latin, "Score "}, {F::Korean, "점수 "}, {F::Chinese, "得分"}}},
        // CJK punctuation stays with the CJK face beside it, even after Latin letters.
        {"OK，好", {{F::Latin, "OK"}, {F::Chinese, "，好"}}},
        {"한국어，中文", {{F::Korean, "한국어，"}, {F::Chinese, "中文"}}},
        // A joiner never leaves its cluster; an accent stays on its letter.
        {"क्\u200Dष", {{F::Devanagari, "क्\u200Dष"}}},
        {"Cafe\xCC\x81 中", {{F::Latin, "Cafe\xCC\x81 "}, {F::Chinese, "中"}}},
        {"A\xFF", {{F::Latin, "A\xEF\xBF\xBD"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_->SplitRuns(c.text), c.runs) << c.text;
    }
}

TEST_F(TextRasterizerTest, RendersEveryLanguageVisiblyWithoutMissingGlyphs) {
    for (const LanguageText& l : kLanguages) {
        for (const char* s : {l.continueCaption, l.videoQuestion}) {
            SCOPED_TRACE(std::string(l.language) + ": " + s);
            EXPECT_TRUE(text_->CoversAll(s));
            TextSurface surface = text_->Render(s, kSize, Color::White(), 0, TextAlign::Left);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
            // Measure without a wrap width has to agree with Render at width 0, to the pixel in
            // both directions.
            EXPECT_EQ((TextSize{surface->w, surface->h}), text_->Measure(s, kSize));
            const Ink ink = InkOf(surface.get());
            ASSERT_FALSE(ink.Empty());
            // The ink spans nearly the whole width: no run was dropped.
            EXPECT_GT(ink.maxX - ink.minX, surface->w * 9 / 10);
        }
    }
}

TEST_F(TextRasterizerTest, ShapesDevanagariConjuncts) {
    const std::string word = "क्षत्रिय";
    const TextFontPaths paths;  // the full font
    TTF_Font* plain = TTF_OpenFont(paths.devanagari.path.c_str(), kSize);
    ASSERT_NE(plain, nullptr);
    int unshaped = 0, shaped = 0, h = 0;
    // Measured before the script is set, this is the width without conjuncts; the same call after
    // TTF_SetFontScriptName gives the shaped one, so the order of the two cannot change.
    TTF_SizeUTF8(plain, word.c_str(), &unshaped, &h);
    // The shaping is done by HarfBuzz inside SDL_ttf; a library built without it fails here.
    ASSERT_EQ(TTF_SetFontScriptName(plain, "Deva"), 0);
    TTF_SizeUTF8(plain, word.c_str(), &shaped, &h);
    TTF_CloseFont(plain);

    // Unshaped, क्ष and त्र are drawn as letters with a visible virama between them, which
    // is far wider than the two conjunct glyphs.
    EXPECT_LT(shaped, unshaped * 85 / 100);
    // The script was set on plain alone, which is closed by now, so an equal width means the
    // rasterizer set it on its own font.
    EXPECT_EQ(text_->Measure(word, kSize).width, shaped);
    // Still shaped after the size changed back and forth.
    text_->Measure(word, 2 * kSize);
    EXPECT_EQ(text_->Measure(word, kSize).width, shaped);
}

TEST_F(TextRasterizerTest, RunsOfDifferentFontsShareOneBaseline) {
    // 'A' comes from Noto Sans and the final '1' from the other font; both stand on the
    // baseline, so their lowest rows of ink must meet.
    for (const char* s : {"A 中1", "A 한1", "A क1"}) {
        SCOPED_TRACE(s);
        const std::vector<TextRun> runs = text_->SplitRuns(s);
        // For "A 中1" the runs are "A " and "中1": the digit is neutral and stays with the letter
        // before it, which is what brings in the second font.
        ASSERT_EQ(runs.size(), 2u);
        TextSurface surface = text_->Render(s, kSize, Color::White());
        ASSERT_NE(surface, nullptr);
        // Cutting one byte is enough because the last character is the ASCII digit 1; a multi-byte
        // character would be torn apart here.
        const std::string withoutDigit = std::string(s).substr(0, std::string(s).size() - 1);
        const int aWidth = text_->Measure("A", kSize).width;
        // The digit starts where the text before it ends, so for "A 中1" the width of "A 中" is its
        // left edge.
        const int digitX = text_->Measure(withoutDigit, kSize).width;
        const Ink a = InkIn(surface.get(), 0, aWidth, 0, surface->h);
        const Ink one = InkIn(surface.get(), digitX, surface->w, 0, surface->h);
        ASSERT_FALSE(a.Empty());
        ASSERT_FALSE(one.Empty());
        // One row of difference is allowed, as the smoothed lower edges of two fonts can cross the
        // ink threshold a row apart.
        EXPECT_NEAR(a.maxY, one.maxY, 1);
    }
}

TEST_F(TextRasterizerTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    struct Case {
        const char* name;
        std::string text;
        int wrapWidth;
        const char* joiner;  // what the line breaks took out
        size_t minLines;
    };
    const Case cases[] = {
        {"English", kLanguages[1].videoQuestion, 300, " ", 3},
        {"German", kLanguages[5].videoQuestion, 300, " ", 3},
        {"Hindi", kLanguages[6].videoQuestion, 300, " ", 3},
        {"Korean", kLanguages[3].videoQuestion, 300, " ", 3},
        {"Chinese", kLanguages[2].videoQuestion, 150, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = text_->Lines(c.text, kSize, c.wrapWidth);
        EXPECT_GE(lines.size(), c.minLines);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(text_->Measure(line, kSize).width, c.wrapWidth) << line;
            // rfind with position 0 looks at the start of the line only, so it gives 0 for a line
            // that begins with the comma and npos for one that has it further in.
            EXPECT_NE(line.rfind("，", 0), 0u) << "line starts with a comma: " << line;
            EXPECT_NE(line.rfind("？", 0), 0u) << "line starts with a question mark: " << line;
            // The joiner goes between lines, not before the first.
            joined += (joined.empty() ? "" : c.joiner) + line;
        }
        // Equality shows that each break took out exactly one space, or nothing at all in Chinese,
        // and that no character was lost or doubled.
        EXPECT_EQ(joined, c.text);
        // Lines of one script stand LineHeight apart.
        EXPECT_EQ(text_->Measure(c.text, kSize, c.wrapWidth).height,
                  text_->Measure(lines[0], kSize).height +
                      TextRasterizer::LineHeight(kSize) * static_cast<int>(lines.size() - 1));
    }
}

TEST_F(TextRasterizerTest, WordsWiderThanTheLineStayWholeExceptKorean) {
    // The word has no place to break, so it stays on one line and the measured width goes past the
    // limit of 40.
    EXPECT_EQ(text_->Lines("Retroalimentación", kSize, 40),
              std::vector<std::string>{"Retroalimentación"});
    EXPECT_GT(text_->Measure("Retroalimentación", kSize, 40).width, 40);

    // At 80 the word itself has to be cut between syllables. In the wrapping test, at 300, the
    // Korean lines join up again with spaces, so there the breaks fall only between words.
    const std::vector<std::string> korean = text_->Lines("하시겠습니까?", kSize, 80);
    EXPECT_GE(korean.size(), 2u);
    std::string joined;
    for (const std::string& line : korean) joined += line;
    EXPECT_EQ(joined, "하시겠습니까?");
    // The closing question mark has to keep at least one syllable beside it on the last line.
    EXPECT_NE(korean.back(), "?");
}

TEST_F(TextRasterizerTest, BreaksAtNewlinesAndKeepsEmptyLines) {
    EXPECT_EQ(text_->Lines("Relax\n\nRelaxing and soothing.", kSize),
              (std::vector<std::string>{"Relax", "", "Relaxing and soothing."}));
    // Without wrapping, a trailing space is part of the line and is not trimmed.
    EXPECT_EQ(text_->Lines("Continue ", kSize), std::vector<std::string>{"Continue "});
    const int one = text_->Measure("Relax", kSize).height;
    // The empty line in the middle takes a full line height, so the three lines measure the height
    // of one plus 2 * 40.
    EXPECT_EQ(text_->Measure("Relax\n\nRelax", kSize).height,
              one + 2 * TextRasterizer::LineHeight(kSize));
    EXPECT_EQ(TextRasterizer::LineHeight(kSize), 40);
}

TEST_F(TextRasterizerTest, AlignsEachLineWithinTheWidestLine) {
    struct Case {
        TextAlign align;
        const char* name;
    };
    for (const Case& c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "center"},
                          Case{TextAlign::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        TextSurface surface =
            text_->Render("Continue the level\nOK", kSize, Color::White(), 0, c.align);
        ASSERT_NE(surface, nullptr);
        const int lineHeight = TextRasterizer::LineHeight(kSize);
        // Looks from the second line's top downwards. The first line has no letters with
        // descenders that could put ink into these rows.
        const Ink ok = InkIn(surface.get(), 0, surface->w, lineHeight, surface->h);
        ASSERT_FALSE(ok.Empty());
        const int okWidth = text_->Measure("OK", kSize).width;
        // Keeps the three expected positions well apart: on a surface 300 wide with OK under 100,
        // left is 0, centre is above 100 and right is above 200.
        ASSERT_LT(okWidth, surface->w / 3);
        const int expectedLeft = c.align == TextAlign::Left     ? 0
                                 : c.align == TextAlign::Center ? (surface->w - okWidth) / 2
                                                                : surface->w - okWidth;
        // The ink of the O starts a little to the right of where its advance begins, hence the
        // tolerance.
        EXPECT_NEAR(ok.minX, expectedLeft, 4);
    }
}

TEST_F(TextRasterizerTest, ColoursEveryPixelAndScalesCoverageByAlpha) {
    const Color color{0.2f, 0.4f, 0.6f, 0.5f};
    TextSurface surface = text_->Render("Agxy中한क्ष", kSize, color);
    ASSERT_NE(surface, nullptr);
    Uint8 maxAlpha = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Uint8* p =
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
            // The components are 0.2, 0.4 and 0.6 of 255. They must hold in every pixel, fully
            // transparent ones included, so colour is not multiplied by coverage; only alpha
            // carries the glyph shape.
            ASSERT_EQ(p[0], 51);
            ASSERT_EQ(p[1], 102);
            ASSERT_EQ(p[2], 153);
            maxAlpha = std::max(maxAlpha, p[3]);
        }
    }
    // Full coverage at alpha 0.5 is 127.5 of 255, so the strongest pixel may be 127, 128 or 129.
    EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST_F(TextRasterizerTest, NothingToDrawGivesAnEmptyResult) {
    for (const char* s : {"", "\n", "\n\n"}) {
        EXPECT_EQ(text_->Render(s, kSize, Color::White()), nullptr) << s;
        // Text made only of newlines has no size, although an empty line between two others does
        // add height.
        EXPECT_EQ(text_->Measure(s, kSize), TextSize{}) << s;
    }
    EXPECT_EQ(text_->Render("Continue", 0, Color::White()), nullptr);
    EXPECT_EQ(text_->Render("Continue", -5, Color::White()), nullptr);
}

TEST(TextRasterizerFallbackTest, MissingFontsLogOneLineEachAndOtherFontsStandIn) {
    struct Case {
        const char* name;
        TextFontPaths paths;
        const char* text;
        bool drawn;
        bool coversAll;
        std::vector<std::string> logFragments;  // one log line expected per fragment
    };
    const std::string missing = "/nonexistent/velkaro/Missing.ttf";
    TextFontPaths noLatin, noCjk, noDeva, badFace, none;
    noLatin.latin.path = missing;
    // Both faces point at the same missing file, and the case below expects one log line that
    // names them both.
    noCjk.chinese.path = noCjk.korean.path = missing;
    noDeva.devanagari.path = missing;
    // The file itself stays the default one; only the face number is out of range, so this tests a
    // failure to open a face and not a missing file.
    badFace.korean.index = 99;
    // Three different paths for four faces, as Chinese and Korean share one: that gives the three
    // log lines of the last case.
    none.latin.path = missing + ".latin";
    none.chinese.path = none.korean.path = missing + ".cjk";
    none.devanagari.path = missing + ".deva";
    const Case cases[] = {
        {"no Latin font",
         noLatin,
         "Продолжить",
         true,
         true,
         {missing + "\" (Couldn't open " + missing + "); Latin text uses Noto Sans CJK SC"}},
        {"no CJK font",
         noCjk,
         "继续 계속하다",
         true,
         false,
         {missing + "\" (Couldn't open " + missing + "); Chinese text uses Noto Sans, Korean"}},
        {"no Devanagari font", noDeva, "जारी रखें", true, false, {"Devanagari text uses Noto Sans"}},
        {"no Korean face in the collection",
         badFace,
         "계속하다",
         true,
         true,
         {"Korean text uses Noto Sans CJK SC"}},
        {"no font at all",
         none,
         "Continue",
         false,
         false,
         {"Latin text is not drawn", "Chinese text is not drawn, Korean text is not drawn",
          "Devanagari text is not drawn"}},
    };
    Log::SetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture surrounds the constructor alone, so what later calls might log does not
        // count.
        Log::BeginCapture();
        std::unique_ptr<TextRasterizer> text = std::make_unique<TextRasterizer>(c.paths);
        const std::vector<std::string> lines = Log::EndCapture();
        // Fatal on purpose: the loop below indexes both lists with the same i. The fragments must
        // also stand in the order the lines were logged.
        ASSERT_EQ(lines.size(), c.logFragments.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(c.logFragments[i]), std::string::npos) << lines[i];
        }

        EXPECT_EQ(text->HasAnyFont(), c.drawn);
        EXPECT_EQ(text->CoversAll(c.text), c.coversAll);
        TextSurface surface = text->Render(c.text, kSize, Color::White(), 200, TextAlign::Center);
        if (c.drawn) {
            ASSERT_NE(surface, nullptr);
            EXPECT_FALSE(InkOf(surface.get()).Empty());
        } else {
            EXPECT_EQ(surface, nullptr);
            EXPECT_EQ(text->Measure(c.text, kSize), TextSize{});
            // With no font there are no lines either, not even one holding the unbroken text.
            EXPECT_TRUE(text->Lines(c.text, kSize).empty());
        }
    }
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace eng
