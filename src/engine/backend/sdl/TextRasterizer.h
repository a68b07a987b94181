#pragma once
// Turns a UTF-8 string into pixels with SDL_ttf (HarfBuzz shaping), for every script the game
// speaks: Latin and Cyrillic, Simplified Chinese, Korean and Devanagari.
//
// The text is cut into runs by script; each run is shaped and rendered with the font of its
// script, and the runs of a line are set side by side on one baseline. Lines come from "\n"
// and from word wrapping at a given width.
//
// Choosing a font for each character (the run rule):
//   - Latin/Cyrillic/other letters, Han (with kana and bopomofo), Hangul and Devanagari
//     (U+0900..U+097F, dandas included) are strong: each takes the face of its script.
//   - Neutral characters (spaces, digits, ASCII and general punctuation, symbols) join the run
//     before them when that run's font has the glyph (TTF_GlyphIsProvided32), so "स्तर 5." or
//     "得分: 1200" stays one run and shapes as a whole. Failing that (or at the start of a
//     line) they join the face of the next strong character, then the Latin face, then any
//     open font with the glyph, on the same condition.
//   - CJK punctuation and fullwidth forms (，？：) join a Chinese or Korean run before or after
//     them and otherwise go to the Chinese face.
//   - Combining marks, ZWJ/ZWNJ and variation selectors always stay with the character before.
//
// Fonts: see TextFonts.h for where they are found.
//
// Lifetime: opens every font once in the constructor and closes them in the destructor. It
// takes a reference on SDL_ttf (TTF_Init counts them; the first starts the library) and
// gives it back in the destructor, so it works whether or not SDL_ttf was started. Not
// thread-safe: use from the thread that renders. The sizes of the fonts change with each
// call (TTF_SetFontSize), so TTF_Font objects are not shared with other code.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/TextFonts.h"
#include "engine/core/Math.h"

struct SDL_Surface;
struct _TTF_Font;

namespace eng {

enum class TextAlign { Left, Center, Right };

// One run of a line: text that is shaped and rendered with one face.
struct TextRun {
    TextFace face = TextFace::Latin;
    std::string text;  // valid UTF-8
    bool operator==(const TextRun&) const = default;
};

// Size in pixels of the laid-out text.
struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
// An owned SDL surface; null when there is nothing to draw.
using TextSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class TextRasterizer {
public:
    // The game's fonts (FindTextFonts).
    TextRasterizer();
    // These font files.
    explicit TextRasterizer(const TextFontPaths& paths);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // True when at least one font is open; without one every Render is empty.
    bool HasAnyFont() const;
    // True when the face's own font opened (false: it is served by a fallback font, or none).
    bool HasOwnFont(TextFace face) const;
    // The font files asked for.
    const TextFontPaths& Paths() const { return paths_; }

    // Cuts one line of text (no "\n"; a "\n" would just stay inside a run) into runs by the
    // rule above. Malformed UTF-8 becomes U+FFFD.
    std::vector<TextRun> SplitRuns(std::string_view utf8);

    // Renders the text. `pixelSize` is the em size in pixels (1..1000; outside that the result
    // is empty). `wrapWidth` in pixels, 0 for no wrapping: lines break at spaces and next to
    // Han characters (never before closing or after opening punctuation); Korean breaks at its
    // spaces, and between syllables only inside a word wider than the line; any other word
    // wider than `wrapWidth` stays whole and makes the result wider. "\n" always breaks.
    // Spaces at a wrapped line's end are dropped; spaces the text itself ends a line with are
    // kept (they count for the width and the alignment).
    //
    // The result is an SDL_PIXELFORMAT_RGBA32 surface as wide as the widest line; every pixel
    // has the colour's RGB and the glyph coverage times the colour's alpha as its alpha (not
    // premultiplied). `align` places each line within that width; the caller places the block.
    // Lines are round(1.25 * pixelSize) apart; the first baseline sits at the largest ascent
    // of the fonts used and the surface ends at the largest descent below the last baseline.
    // Null when the text is empty, has nothing but line breaks, or no font is open.
    TextSurface Render(const std::string& utf8, int pixelSize, Color color, int wrapWidth = 0,
                       TextAlign align = TextAlign::Left);

    // The size that Render would give (0 x 0 where Render gives null), without any pixels.
    TextSize Measure(const std::string& utf8, int pixelSize, int wrapWidth = 0);

    // The lines Render would draw, as UTF-8, in order (an empty string for an empty line).
    std::vector<std::string> Lines(const std::string& utf8, int pixelSize, int wrapWidth = 0);

    // True when every visible character of the text has a glyph in the font that draws it,
    // i.e. nothing comes out as a missing-glyph box.
    bool CoversAll(std::string_view utf8) const;

    // Distance between consecutive baselines, in pixels.
    static int LineHeight(int pixelSize);

private:
    struct Font {
        _TTF_Font* font = nullptr;
        int size = 0;  // point size last set; TTF_SetFontSize flushes its glyph cache
    };
    struct Segment {
        int font = -1;  // index into fonts_
        std::string text;
        int x = 0;
        int width = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
        int firstBaseline = 0;
        int lineHeight = 0;
    };

    int FontIndexFor(TextFace face) const { return resolved_[static_cast<int>(face)]; }
    bool Provides(TextFace face, char32_t cp) const;
    void SetSize(int fontIndex, int pixelSize);
    std::vector<TextFace> AssignFaces(const std::u32string& text) const;
    int Width(int fontIndex, std::u32string_view text) const;
    int RangeWidth(const std::u32string& text, const std::vector<TextFace>& faces, size_t begin,
                   size_t end) const;
    Line BuildLine(const std::u32string& text, const std::vector<TextFace>& faces, size_t begin,
                   size_t end) const;
    void LayOutParagraph(const std::u32string& text, const std::vector<TextFace>& faces,
                         int wrapWidth, Layout& layout) const;
    bool LayOut(const std::string& utf8, int pixelSize, int wrapWidth, Layout& layout);

    std::array<Font, kTextFaceCount> fonts_{};    // by face; null where the file failed
    std::array<int, kTextFaceCount> resolved_{};  // face -> font that serves it, -1 none
    TextFontPaths paths_;
    bool ownsTtf_ = false;
};

}  // namespace eng
