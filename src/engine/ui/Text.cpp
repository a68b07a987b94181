/*
 * Measures how much room a label needs. PreferredSize asks the measurer installed for the current
 * game and, without one, estimates from the number of code points on each line, the font size and
 * the line spacing.
 */
#include "engine/ui/Text.h"

#include "engine/core/Context.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// The current game's text measurer.
struct GameMeasurer {
    Text::Measurer measurer{};
};
Text::Measurer& InstalledMeasurer() {
    return Context::Current().Get<GameMeasurer>().measurer;
}

// Code points in a UTF-8 range (continuation bytes are not counted).
int CodePoints(const std::string& s, size_t begin, size_t end) {
    int n = 0;
    for (size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void Text::SetMeasurer(Measurer measurer) {
    InstalledMeasurer() = std::move(measurer);
}

Vec2 Text::PreferredSize(float wrapWidth) const {
    if (const Measurer& m = InstalledMeasurer()) return m(*this, wrapWidth);
    // Estimate: an average advance of 0.55 em, lines 1.25 em apart.
    if (text.empty()) return {0, 0};
    float advance = 0.55f * fontSize;
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    // The <= lets a final "\n" count as one more, empty line: "a\n" gives two.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = float(CodePoints(text, start, end)) * advance;
        int wrapped = 1;
        if (wrap && wrapWidth > 0 && w > wrapWidth) {
            // A line estimated at 250 in a width of 100 counts as 3 lines, each taken as full.
            wrapped = int(std::ceil(w / wrapWidth));
            w = wrapWidth;
        }
        widest = std::max(widest, w);
        lines += wrapped;
        start = end + 1;
    }
    float lineStep = 1.25f * fontSize * lineSpacing;
    // Steps between lines plus one glyph height: two lines at size 40 and spacing 1 need 50 + 54.4
    // = 104.4.
    return {widest, float(lines - 1) * lineStep + 1.36f * fontSize};
}

}  // namespace eng
