#include "engine/ui/TextEdit.h"

#include <algorithm>

#include "engine/input/TextInput.h"

namespace eng {
namespace {

struct Range {
    char32_t first, last;
};

// Code points that belong to the character before them: combining marks of the scripts the
// game's languages are written in (Latin, Cyrillic, Devanagari, kana), the joiners and the
// variation selectors.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F},
    {0x0951, 0x0957}, {0x0962, 0x0963},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D},
    {0x20D0, 0x20FF}, {0x302A, 0x302F},   {0x3099, 0x309A}, {0xA8E0, 0xA8F1}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

bool Combines(char32_t c) {
    return std::any_of(std::begin(kCombining), std::end(kCombining),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// The code point starting at `at` (the text is valid UTF-8).
char32_t At(std::string_view text, size_t at) {
    char32_t c = 0;
    NextCodePoint(text, at, c);
    return c;
}

size_t PreviousStart(std::string_view text, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

size_t NextStart(std::string_view text, size_t at) {
    char32_t c;
    if (!NextCodePoint(text, at, c)) return text.size();
    return at;
}

size_t CountCodePoints(std::string_view text) {
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at = NextStart(text, at)) ++n;
    return n;
}

// The longest start of `text` that holds at most `count` code points and ends at a
// character's end (a mark is not left behind without its base).
std::string_view Fitting(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t n = 0; n < count && end < text.size(); ++n) end = NextStart(text, end);
    while (end > 0 && end < text.size() && Combines(At(text, end))) end = PreviousStart(text, end);
    return text.substr(0, end);
}

}  // namespace

size_t TextEdit::Characters() const {
    return CountCodePoints(text_);
}

size_t TextEdit::Before(size_t at) const {
    at = PreviousStart(text_, at);
    while (at > 0 && Combines(At(text_, at))) at = PreviousStart(text_, at);
    return at;
}

size_t TextEdit::After(size_t at) const {
    at = NextStart(text_, at);
    while (at < text_.size() && Combines(At(text_, at))) at = NextStart(text_, at);
    return at;
}

void TextEdit::SetText(std::string_view text) {
    text_ = std::string(Fitting(text, max_));
    caret_ = text_.size();
    composition_.clear();
    compositionCursor_ = 0;
}

void TextEdit::Insert(std::string_view text) {
    composition_.clear();
    compositionCursor_ = 0;
    const size_t have = Characters();
    if (have >= max_) return;
    const std::string_view fits = Fitting(text, max_ - have);
    text_.insert(caret_, fits);
    caret_ += fits.size();
}

void TextEdit::Backspace() {
    if (caret_ == 0) return;
    const size_t from = Before(caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
}

void TextEdit::Delete() {
    if (caret_ >= text_.size()) return;
    text_.erase(caret_, After(caret_) - caret_);
}

void TextEdit::Left() {
    caret_ = Before(caret_);
}

void TextEdit::Right() {
    if (caret_ < text_.size()) caret_ = After(caret_);
}

void TextEdit::Home() {
    caret_ = 0;
}

void TextEdit::End() {
    caret_ = text_.size();
}

void TextEdit::Compose(std::string_view text, int cursor) {
    composition_ = std::string(text);
    compositionCursor_ = 0;
    for (int n = 0; n < cursor && compositionCursor_ < composition_.size(); ++n)
        compositionCursor_ = NextStart(composition_, compositionCursor_);
}

std::string TextEdit::Shown() const {
    std::string shown = text_;
    shown.insert(caret_, composition_);
    return shown;
}

size_t TextEdit::ShownCaret() const {
    return caret_ + compositionCursor_;
}

}  // namespace eng
