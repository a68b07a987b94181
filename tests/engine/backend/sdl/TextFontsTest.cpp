// Where the fonts come from: the subset fonts first, then fontconfig's full fonts; a
// damaged font is one log line, and another font stands in.
#include "engine/backend/sdl/TextFonts.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/TextRasterizer.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

constexpr TextFace kFaces[] = {TextFace::Latin, TextFace::Chinese, TextFace::Korean,
                               TextFace::Devanagari};

class TextFontsTest : public ::testing::Test {
protected:
    // mkdtemp creates the folder and writes its unique name over the six X's in place, so pattern
    // has to be a writable string and holds the real path only after the call.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velkaro-fonts-XXXXXX").string();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unset folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        empty = pattern;
    }
    // Removes the folder with whatever a test wrote into it, such as the damaged font.
    void TearDown() override { std::filesystem::remove_all(empty); }
    std::string empty;  // a folder without fonts
};

// Each face's full font is a real font of that face: it opens at its number and has the
// face's own letter.
TEST_F(TextFontsTest, TheFullFontOfEachFaceHasTheFacesLetters) {
    ASSERT_EQ(TTF_Init(), 0);
    for (TextFace face : kFaces) {
        SCOPED_TRACE(TextFaceName(face));
        const FontFile full = FullFont(face);
        TTF_Font* font = TTF_OpenFontIndex(full.path.c_str(), 16, full.index);
        ASSERT_NE(font, nullptr) << full.path << " #" << full.index;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, TextFaceSampleLetter(face)));
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST_F(TextFontsTest, TheSubsetFontsComeFirstAndTheFullFontsStandInForMissingOnes) {
#ifndef VELKARO_SUBSET_FONTS
    // Leaves the test at run time; the code below still has to compile in such a build.
    GTEST_SKIP() << "built without the subset fonts";
#endif
    std::string built;
    // The loop goes on after a match, so of several folders with a Latin subset the last one is
    // kept.
    for (const std::string& folder : SubsetFolders())
        if (std::filesystem::exists(std::filesystem::path(folder) /
                                    SubsetFileName(TextFace::Latin)))
            built = folder;
    ASSERT_FALSE(built.empty()) << "the build writes the subset next to the binary";
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        bool subset;
    };
    const Case cases[] = {
        {"no folder", {}, false},
        {"a folder without fonts", {empty}, false},
        {"the build's folder after an empty one", {empty, built}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFontPaths paths = FindTextFonts(c.folders);
        for (TextFace face : kFaces) {
            const FontFile& got = paths.Of(face);
            // The extra parentheses around FontFile{...} are needed: the macro would otherwise
            // split its arguments at the comma inside the braces.
            if (c.subset)
                EXPECT_EQ(got,
                          (FontFile{(std::filesystem::path(built) / SubsetFileName(face)).string(),
                                    SubsetFaceIndex(face)}))
                    << TextFaceName(face);
            else
                EXPECT_EQ(got, FullFont(face)) << TextFaceName(face);
        }
    }
}

TEST_F(TextFontsTest, ADamagedSubsetFontIsOneLogLineAndAnotherFontStandsIn) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the search looks at the folder.
    std::ofstream(std::filesystem::path(empty) / SubsetFileName(TextFace::Latin)) << "not a font";
    const TextFontPaths paths = FindTextFonts({empty});
    // The search still names the damaged file; the damage comes to light only when the rasterizer
    // loads it.
    EXPECT_EQ(paths.latin.path,
              (std::filesystem::path(empty) / SubsetFileName(TextFace::Latin)).string());
    // The capture has to start before the rasterizer is built, because the constructor writes the
    // line.
    test::LogCapture log;
    TextRasterizer text(paths);
    EXPECT_EQ(log.Count("TextRasterizer:"), 1);
    EXPECT_TRUE(log.Contains("Latin text uses"));
    EXPECT_FALSE(text.HasOwnFont(TextFace::Latin));
    EXPECT_TRUE(text.CoversAll("Continue"));
}

}  // namespace
}  // namespace eng
