/*
 * Turns UTF-8 text into lines of positioned segments and then into an RGBA surface. The
 * constructor opens the fonts and settles which one serves each face. From then on text goes
 * through LayOut, which splits it into paragraphs, gives each character a face, sets the size on
 * the fonts needed and breaks the paragraphs into lines. Measure, Lines and Render all start from
 * LayOut, so they agree on breaks and sizes. Widths are taken at whatever size a font was last set
 * to, so the sizes must be set before anything is measured.
 */
#include "engine/backend/sdl/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/TextScript.h"

namespace eng {
namespace {

// Only a starting size: LayOut sets the requested one on each font it uses before measuring, and
// glyph lookups do not depend on it.
constexpr int kOpenSize = 32;
constexpr int kMaxPixelSize = 1000;

// The enum's order is the index into fonts_, resolved_ and the rows of kFallbackOrder, so
// reordering TextFace means reordering those rows too.
constexpr int Index(TextFace face) {
    return static_cast<int>(face);
}

// The order in which other fonts stand in for a face whose own font is missing: the CJK
// faces cover Han and Hangul both and also Latin and Cyrillic; nothing else has Devanagari.
constexpr TextFace kFallbackOrder[kTextFaceCount][kTextFaceCount] = {
    {TextFace::Latin, TextFace::Chinese, TextFace::Korean, TextFace::Devanagari},
    {TextFace::Chinese, TextFace::Korean, TextFace::Latin, TextFace::Devanagari},
    {TextFace::Korean, TextFace::Chinese, TextFace::Latin, TextFace::Devanagari},
    {TextFace::Devanagari, TextFace::Latin, TextFace::Chinese, TextFace::Korean},
};

// Empty for neutral characters, CJK punctuation and joiners, whose face AssignFaces picks from
// their neighbours.
std::optional<TextFace> StrongFace(ScriptClass c) {
    switch (c) {
        case ScriptClass::Latin:
            return TextFace::Latin;
        case ScriptClass::Han:
            return TextFace::Chinese;
        case ScriptClass::Hangul:
            return TextFace::Korean;
        case ScriptClass::Devanagari:
            return TextFace::Devanagari;
        default:
            return std::nullopt;
    }
}

// An empty optional equals neither face, so the start or end of a text counts as not CJK.
bool IsCjkFace(std::optional<TextFace> face) {
    return face == TextFace::Chinese || face == TextFace::Korean;
}

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Adds the coverage of one rendered run (SDL_ttf's blended output) into the line buffer, as
// "over" composition of alpha: overlapping glyph edges of neighbouring runs or lines never
// lose coverage, and the colour stays uniform.
void AddCoverage(const SDL_Surface* glyphs, int x0, int y0, int width, int height,
                 std::vector<Uint8>& coverage) {
    // Both loops skip pixels outside the buffer, so glyphs that reach past the measured box are
    // cut off instead of being written out of bounds.
    for (int y = 0; y < glyphs->h; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= height) continue;
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs->pixels) + static_cast<ptrdiff_t>(y) * glyphs->pitch);
        Uint8* out = coverage.data() + static_cast<ptrdiff_t>(ty) * width;
        for (int x = 0; x < glyphs->w; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= width) continue;
            // ARGB8888 is a packed format with alpha in the top byte of the 32-bit value, so this
            // shift holds on either byte order. Render converts other formats before calling here.
            const unsigned a = row[x] >> 24;
            if (a == 0) continue;
            const unsigned d = out[tx];
            // The + 127 rounds the division. Two half-covered pixels, 128 and 128, give 256 - 64 =
            // 192; with either one at 255 the result is 255, so the sum always fits a byte.
            out[tx] = static_cast<Uint8>(a + d - (a * d + 127) / 255);
        }
    }
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

TextRasterizer::TextRasterizer() : TextRasterizer(FindTextFonts()) {}

TextRasterizer::TextRasterizer(const TextFontPaths& paths) : paths_(paths) {
    // -1 means no font. The zeros that the array starts with would name the Latin font.
    resolved_.fill(-1);
    if (TTF_Init() != 0) {  // counts references, so it pairs with TTF_Quit below
        Log::Error(std::string("TextRasterizer: SDL_ttf cannot start (") + TTF_GetError() +
                   "); no text is drawn");
        // resolved_ is still all -1 here, so HasAnyFont is false and LayOut refuses every text.
        return;
    }
    ownsTtf_ = true;

    struct Request {
        TextFace face;
        const FontFile& file;
    };
    const Request requests[kTextFaceCount] = {
        {TextFace::Latin, paths.latin},
        {TextFace::Chinese, paths.chinese},
        {TextFace::Korean, paths.korean},
        {TextFace::Devanagari, paths.devanagari},
    };
    struct Failure {
        std::string path;
        std::string error;
        std::vector<TextFace> faces;
    };
    // Grouped by path, so a collection that serves two faces, as the default Chinese and Korean
    // files do, gives one warning that names both. The error kept is that of the first attempt.
    std::vector<Failure> failures;
    for (const Request& r : requests) {
        TTF_Font* font = TTF_OpenFontIndex(r.file.path.c_str(), kOpenSize, r.file.index);
        if (font == nullptr) {
            auto same = std::find_if(failures.begin(), failures.end(),
                                     [&](const Failure& f) { return f.path == r.file.path; });
            if (same == failures.end()) {
                failures.push_back({r.file.path, TTF_GetError(), {r.face}});
            } else {
                same->faces.push_back(r.face);
            }
            continue;
        }
        fonts_[Index(r.face)] = {font, kOpenSize};
    }

    // Devanagari is shaped (conjuncts, reordered vowel signs) only with its script named.
    if (TTF_Font* deva = fonts_[Index(TextFace::Devanagari)].font) {
        if (TTF_SetFontScriptName(deva, "Deva") != 0) {
            Log::Warn(std::string("TextRasterizer: cannot set the Devanagari script (") +
                      TTF_GetError() + "); Hindi text is drawn unshaped");
        }
    }

    // A face whose own font opened serves itself. For the others two passes over their row follow:
    // first for an open font with the face's sample letter, then for any open font. Each row lists
    // all four faces, so a single open font is enough to resolve every face; with only Latin open,
    // all of resolved_ becomes 0.
    for (int face = 0; face < kTextFaceCount; ++face) {
        if (fonts_[face].font != nullptr) {
            resolved_[face] = face;
            continue;
        }
        for (TextFace candidate : kFallbackOrder[face]) {
            TTF_Font* font = fonts_[Index(candidate)].font;
            if (font != nullptr &&
                TTF_GlyphIsProvided32(font, TextFaceSampleLetter(TextFace(face)))) {
                resolved_[face] = Index(candidate);
                break;
            }
        }
        if (resolved_[face] >= 0) continue;
        for (TextFace candidate : kFallbackOrder[face]) {
            if (fonts_[Index(candidate)].font != nullptr) {
                resolved_[face] = Index(candidate);
                break;
            }
        }
    }

    // The warnings wait until here because FontIndexFor reads resolved_, which must be complete
    // before the font standing in can be named.
    for (const Failure& f : failures) {
        std::string line = "TextRasterizer: cannot open font \"" + f.path + "\" (" + f.error + ")";
        for (size_t i = 0; i < f.faces.size(); ++i) {
            const int served = FontIndexFor(f.faces[i]);
            line += i == 0 ? "; " : ", ";
            line += TextFaceName(f.faces[i]);
            if (served < 0) {
                line += " text is not drawn";
            } else {
                const char* family = TTF_FontFaceFamilyName(fonts_[served].font);
                line += std::string(" text uses ") + (family ? family : "another font");
            }
        }
        Log::Warn(line);
    }
}

TextRasterizer::~TextRasterizer() {
    // The fonts have to be closed before TTF_Quit, which shuts the library down when it gives back
    // the last reference.
    for (Font& f : fonts_) {
        if (f.font != nullptr) TTF_CloseFont(f.font);
    }
    // Skipped when TTF_Init failed, as there is then no reference to give back.
    if (ownsTtf_) TTF_Quit();
}

bool TextRasterizer::HasAnyFont() const {
    return std::any_of(resolved_.begin(), resolved_.end(), [](int i) { return i >= 0; });
}

bool TextRasterizer::HasOwnFont(TextFace face) const {
    return fonts_[Index(face)].font != nullptr;
}

int TextRasterizer::LineHeight(int pixelSize) {
    // Halves round away from zero: 20 gives 25, while 18 gives 22.5 and so 23.
    return static_cast<int>(std::lround(1.25 * pixelSize));
}

bool TextRasterizer::Provides(TextFace face, char32_t cp) const {
    const int font = FontIndexFor(face);
    return font >= 0 && TTF_GlyphIsProvided32(fonts_[font].font, cp) != 0;
}

// Gives one face per code point in two passes: backwards to learn which strong face comes next,
// then forwards, where each choice can also see the face before it.
std::vector<TextFace> TextRasterizer::AssignFaces(const std::u32string& text) const {
    const size_t n = text.size();
    std::vector<ScriptClass> classes(n);
    // nextStrong[i]: the face of the first strong character at i or after it.
    std::vector<std::optional<TextFace>> nextStrong(n + 1);
    // The extra last entry stays empty, so nextStrong[i + 1] can be read for the final character
    // too. Testing i-- > 0 ends the countdown correctly for an unsigned index, also for empty
    // text.
    for (size_t i = n; i-- > 0;) {
        classes[i] = ClassifyCodepoint(text[i]);
        std::optional<TextFace> strong = StrongFace(classes[i]);
        nextStrong[i] = strong ? strong : nextStrong[i + 1];
    }

    std::vector<TextFace> faces(n, TextFace::Latin);
    std::optional<TextFace> prev;
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = text[i];
        const std::optional<TextFace> next = nextStrong[i + 1];
        TextFace face = TextFace::Latin;
        if (std::optional<TextFace> strong = StrongFace(classes[i])) {
            face = *strong;
        } else if (classes[i] == ScriptClass::Joiner) {
            // Taken without asking for the glyph, so a mark is not torn from its base letter,
            // which would break the shaping. Only a joiner at the very start looks ahead.
            face = prev ? *prev : next.value_or(TextFace::Latin);
        } else {
            // Candidates in order of preference; the first whose font has the glyph wins.
            std::optional<TextFace> candidates[7];
            // At most three entries come from the rules below and four from the Latin row, which
            // makes the array's 7. A face may be listed twice; that only repeats a failed check.
            int count = 0;
            if (classes[i] == ScriptClass::CjkNeutral) {
                // CJK punctuation passes over neighbours that are not CJK: between a Latin and a
                // Korean letter it tries Korean first.
                if (IsCjkFace(prev)) candidates[count++] = prev;
                if (IsCjkFace(next)) candidates[count++] = next;
                candidates[count++] = TextFace::Chinese;
            } else {
                if (prev) candidates[count++] = prev;
                if (next) candidates[count++] = next;
            }
            for (TextFace any : kFallbackOrder[Index(TextFace::Latin)]) candidates[count++] = any;
            // This choice stands when no open font has the glyph.
            face = classes[i] == ScriptClass::CjkNeutral ? TextFace::Chinese : TextFace::Latin;
            for (int c = 0; c < count; ++c) {
                if (Provides(*candidates[c], cp)) {
                    face = *candidates[c];
                    break;
                }
            }
        }
        faces[i] = face;
        // Neutral characters pass their face on as well, so a string of them after a strong letter
        // stays in that letter's face as long as its font has each glyph.
        prev = face;
    }
    return faces;
}

std::vector<TextRun> TextRasterizer::SplitRuns(std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<TextFace> faces = AssignFaces(text);
    std::vector<TextRun> runs;
    for (size_t i = 0; i < text.size(); ++i) {
        // A run ends when the face changes, even where one font serves both faces; merging those
        // is left to BuildLine.
        if (runs.empty() || runs.back().face != faces[i]) runs.push_back({faces[i], {}});
        AppendUtf8(runs.back().text, text[i]);
    }
    return runs;
}

void TextRasterizer::SetSize(int fontIndex, int pixelSize) {
    Font& f = fonts_[fontIndex];
    if (f.size == pixelSize) return;
    // The size is recorded only on success, so a failed change is tried again on the next call
    // instead of being taken as done.
    if (TTF_SetFontSize(f.font, pixelSize) == 0) f.size = pixelSize;
}

// Measures the text as one shaped string, because kerning and joined glyphs can make it differ
// from the sum of its characters. A missing font, empty text or a failed measurement counts as 0.
int TextRasterizer::Width(int fontIndex, std::u32string_view text) const {
    if (fontIndex < 0 || text.empty()) return 0;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(fonts_[fontIndex].font, EncodeUtf8(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

// Adds up one Width per stretch of equal faces in [begin, end): for Latin, Latin, Chinese the
// first two characters are measured together and the third alone.
int TextRasterizer::RangeWidth(const std::u32string& text, const std::vector<TextFace>& faces,
                               size_t begin, size_t end) const {
    int width = 0;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        if (i + 1 == end || faces[i + 1] != faces[start]) {
            width += Width(FontIndexFor(faces[start]),
                           std::u32string_view(text).substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    return width;
}

// Cuts [begin, end) into segments and sets them side by side, each x being the sum of the widths
// before it: widths 30 and 12 give x 0 and 30 and a line width of 42. An empty range gives a line
// without segments.
TextRasterizer::Line TextRasterizer::BuildLine(const std::u32string& text,
                                               const std::vector<TextFace>& faces, size_t begin,
                                               size_t end) const {
    Line line;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        // Compares fonts, not faces, so neighbouring faces served by one font become a single
        // segment and are shaped together.
        if (i + 1 < end && FontIndexFor(faces[i + 1]) == FontIndexFor(faces[start])) continue;
        Segment seg;
        seg.font = FontIndexFor(faces[start]);
        const std::u32string_view part = std::u32string_view(text).substr(start, i + 1 - start);
        seg.text = EncodeUtf8(part);
        seg.x = line.width;
        seg.width = Width(seg.font, part);
        line.width += seg.width;
        // Only segments with a real font are kept, which lets Render index fonts_ without a check.
        if (seg.font >= 0) line.segments.push_back(std::move(seg));
        start = i + 1;
    }
    return line;
}

// Adds at least one line to the layout. With wrapping, the text is first cut into measured pieces,
// and the pieces are then packed into lines.
void TextRasterizer::LayOutParagraph(const std::u32string& text, const std::vector<TextFace>& faces,
                                     int wrapWidth, Layout& layout) const {
    const size_t n = text.size();
    // An empty paragraph gives one empty line here, which is how blank lines keep their place.
    if (wrapWidth <= 0 || n == 0) {
        layout.lines.push_back(BuildLine(text, faces, 0, n));
        return;
    }

    // Pieces: the text between two break opportunities (after a run of spaces, next to Han
    // characters). A piece's trailing spaces count for the pieces after it on the same line
    // but not for whether it fits, since they are dropped when the line ends there.
    struct Piece {
        size_t begin, contentEnd, end;
        int contentWidth, spaceWidth;
    };
    std::vector<Piece> pieces;
    // Content and trailing spaces are measured apart; a piece made only of spaces has a content
    // width of 0.
    auto addPiece = [&](size_t begin, size_t end) {
        size_t contentEnd = end;
        while (contentEnd > begin && IsBreakingSpace(text[contentEnd - 1])) --contentEnd;
        pieces.push_back({begin, contentEnd, end, RangeWidth(text, faces, begin, contentEnd),
                          RangeWidth(text, faces, contentEnd, end)});
    };
    size_t pieceBegin = 0;
    for (size_t i = 0; i < n; ++i) {
        // The end of the text always closes a piece, and testing for it first keeps the other
        // tests from looking past the last character. The space test holds only at the last space
        // of a run.
        const bool breakAfter = i + 1 == n ||
                                (IsBreakingSpace(text[i]) && !IsBreakingSpace(text[i + 1])) ||
                                CanBreakBetween(text[i], text[i + 1]);
        if (!breakAfter) continue;
        const size_t firstPiece = pieces.size();
        addPiece(pieceBegin, i + 1);
        // A word wider than the whole line is cut where its script allows (Korean syllables).
        const Piece whole = pieces.back();
        // `whole` is a copy because the vector it came from is cut back and refilled below.
        if (whole.contentWidth > wrapWidth) {
            std::vector<size_t> cuts;
            // Cuts lie strictly inside the content, so no part is empty. The trailing spaces go to
            // the last part, which runs to whole.end.
            for (size_t j = whole.begin + 1; j < whole.contentEnd; ++j) {
                if (CanBreakInsideWord(text[j - 1], text[j])) cuts.push_back(j);
            }
            if (!cuts.empty()) {
                pieces.resize(firstPiece);
                size_t from = whole.begin;
                for (size_t cut : cuts) {
                    addPiece(from, cut);
                    from = cut;
                }
                addPiece(from, whole.end);
            }
        }
        pieceBegin = i + 1;
    }

    // Greedy filling: a piece that does not fit starts the next line.
    size_t lineBegin = 0;
    size_t lineContentEnd = 0;
    int lineWidth = 0;
    for (const Piece& piece : pieces) {
        // The first test lets a line's first piece in however wide it is, which avoids empty
        // lines. With a wrap width of 100 and a line of content 60 plus space 5, a piece of 35
        // makes exactly 100 and stays, while one of 40 makes 105 and starts a new line.
        if (piece.begin > lineBegin && lineWidth + piece.contentWidth > wrapWidth) {
            layout.lines.push_back(BuildLine(text, faces, lineBegin, lineContentEnd));
            lineBegin = piece.begin;
            lineWidth = 0;
        }
        lineWidth += piece.contentWidth + piece.spaceWidth;
        // Where the line ends if the next piece does not fit: before this piece's spaces, which is
        // how they get dropped.
        lineContentEnd = piece.contentEnd;
    }
    // The paragraph's own last line keeps the spaces the text ends with.
    layout.lines.push_back(BuildLine(text, faces, lineBegin, n));
}

bool TextRasterizer::LayOut(const std::string& utf8, int pixelSize, int wrapWidth, Layout& layout) {
    // Refused text leaves the layout untouched, so the caller's fresh one stays without lines.
    if (utf8.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize || !HasAnyFont()) return false;

    std::u32string text = DecodeUtf8(utf8);
    // There is one paragraph to begin with and each "\n" adds another, so "a\n" has two and ends
    // with an empty line. Leaving out "\r" makes "\r\n" a single break.
    std::vector<std::u32string> paragraphs(1);
    for (char32_t cp : text) {
        if (cp == U'\n') {
            paragraphs.emplace_back();
        } else if (cp == U'\t') {
            paragraphs.back().push_back(U' ');  // fonts draw the tab as a missing glyph
        } else if (cp != U'\r') {
            paragraphs.back().push_back(cp);
        }
    }

    // Faces are chosen per paragraph, so a neutral character never takes its face from across a
    // line break.
    std::vector<std::vector<TextFace>> faces;
    faces.reserve(paragraphs.size());
    std::array<bool, kTextFaceCount> used{};
    for (const std::u32string& p : paragraphs) {
        faces.push_back(AssignFaces(p));
        for (TextFace f : faces.back()) {
            if (FontIndexFor(f) >= 0) used[FontIndexFor(f)] = true;
        }
    }

    // Sizes are set only on the fonts this text uses: each change empties that font's cache.
    int ascent = 0;
    int below = 0;
    for (int font = 0; font < kTextFaceCount; ++font) {
        if (!used[font] || fonts_[font].font == nullptr) continue;
        SetSize(font, pixelSize);
        // The part above and the part below the baseline are maximised separately, as they may
        // come from different fonts: ascent 34 of height 44 and ascent 37 of height 46 give 37
        // above and 10 below.
        const int a = TTF_FontAscent(fonts_[font].font);
        ascent = std::max(ascent, a);
        below = std::max(below, TTF_FontHeight(fonts_[font].font) - a);
    }

    for (size_t p = 0; p < paragraphs.size(); ++p) {
        LayOutParagraph(paragraphs[p], faces[p], wrapWidth, layout);
    }
    for (const Line& line : layout.lines) layout.width = std::max(layout.width, line.width);
    layout.lineHeight = LineHeight(pixelSize);
    layout.firstBaseline = ascent;
    // Only the steps between baselines use the line height: at size 20, three lines with ascent 21
    // and 6 below make 21 + 6 + 2 * 25 = 77.
    layout.height = ascent + below + layout.lineHeight * static_cast<int>(layout.lines.size() - 1);
    // Text of nothing but line breaks has width 0 and returns false here, although its lines are
    // filled in.
    return layout.width > 0 && layout.height > 0;
}

TextSize TextRasterizer::Measure(const std::string& utf8, int pixelSize, int wrapWidth) {
    Layout layout;
    if (!LayOut(utf8, pixelSize, wrapWidth, layout)) return {};
    return {layout.width, layout.height};
}

std::vector<std::string> TextRasterizer::Lines(const std::string& utf8, int pixelSize,
                                               int wrapWidth) {
    Layout layout;
    // The result is not checked, because lines can exist where there is nothing to draw: "\n"
    // gives two empty strings. Refused text gives an empty list.
    LayOut(utf8, pixelSize, wrapWidth, layout);
    std::vector<std::string> lines;
    for (const Line& line : layout.lines) {
        std::string text;
        for (const Segment& seg : line.segments) text += seg.text;
        lines.push_back(std::move(text));
    }
    return lines;
}

bool TextRasterizer::CoversAll(std::string_view utf8) const {
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<TextFace> faces = AssignFaces(text);
    for (size_t i = 0; i < text.size(); ++i) {
        // AssignFaces places joiners without a glyph check, so a font that lacks one does not make
        // the answer false here either.
        if (ClassifyCodepoint(text[i]) == ScriptClass::Joiner) continue;
        if (!Provides(faces[i], text[i])) return false;
    }
    return true;
}

// Gathers the alpha of all glyphs in one buffer and applies the colour at the end. Blending
// coloured runs one by one would make translucent text denser where glyphs overlap.
TextSurface TextRasterizer::Render(const std::string& utf8, int pixelSize, Color color,
                                   int wrapWidth, TextAlign align) {
    Layout layout;
    if (!LayOut(utf8, pixelSize, wrapWidth, layout)) return {};

    const int width = layout.width;
    const int height = layout.height;
    TextSurface target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) {
        Log::Warn("TextRasterizer: cannot create a " + std::to_string(width) + "x" +
                  std::to_string(height) + " text surface (" + SDL_GetError() + ")");
        return {};
    }

    // The cast comes before the multiplication so that the product is computed in size_t, not int.
    std::vector<Uint8> coverage(static_cast<size_t>(width) * height, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const Line& line = layout.lines[k];
        const int baseline = layout.firstBaseline + layout.lineHeight * static_cast<int>(k);
        int lineX = 0;
        if (align == TextAlign::Center) lineX = (width - line.width) / 2;
        if (align == TextAlign::Right) lineX = width - line.width;
        for (const Segment& seg : line.segments) {
            TTF_Font* font = fonts_[seg.font].font;
            // Spaces leave nothing to draw, and their width is already in the x of the segments
            // after them.
            const bool blank =
                std::all_of(seg.text.begin(), seg.text.end(), [](char c) { return c == ' '; });
            if (blank) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, seg.text.c_str(), white);
            if (glyphs == nullptr) continue;  // nothing drawable in this run
            SDL_Surface* argb = glyphs;
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            }
            if (argb != nullptr) {
                // Subtracting the font's own ascent puts all segments on one baseline: with the
                // baseline at 37, a font with ascent 34 starts at row 3.
                AddCoverage(argb, lineX + seg.x, baseline - TTF_FontAscent(font), width, height,
                            coverage);
            }
            // After a failed conversion argb is null, which SDL_FreeSurface accepts; the rendered
            // glyphs are freed in either case.
            if (argb != glyphs) SDL_FreeSurface(argb);
            SDL_FreeSurface(glyphs);
        }
    }

    // Transparent pixels keep the text colour too, so filtering at glyph edges never
    // darkens them.
    const Uint8 r = ToByte(color.r);
    const Uint8 g = ToByte(color.g);
    const Uint8 b = ToByte(color.b);
    const unsigned alpha = ToByte(color.a);
    for (int y = 0; y < height; ++y) {
        Uint8* px = static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch;
        const Uint8* cov = coverage.data() + static_cast<ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x, px += 4) {
            // RGBA32 names the byte order in memory, so these four offsets hold on any machine.
            px[0] = r;
            px[1] = g;
            px[2] = b;
            // Full coverage gives exactly the colour's alpha; coverage 128 with alpha 128 gives
            // 64.
            px[3] = static_cast<Uint8>((cov[x] * alpha + 127) / 255);
        }
    }
    return target;
}

}  // namespace eng
