/*
 * Checks typed text and queues it, with the editing keys, as steps for the field being edited.
 * Commit, Compose and KeyDown each build a step and pass it to Push, which drops it while input is
 * off or the queue is full. TakeSteps hands the queue to the reader.
 */
#include "engine/input/TextInput.h"

#include <utility>

namespace eng {

bool NextCodePoint(std::string_view text, size_t& at, char32_t& out) {
    if (at >= text.size()) return false;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    char32_t c, least;
    if (lead < 0x80) {
        out = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        // Continuation bytes, 0xC0 and 0xC1 (overlong forms only) and 0xF5 upwards (past U+10FFFF)
        // cannot lead.
        return false;
    }
    if (text.size() - at < length) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // `least` rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    at += length;
    return true;
}

bool TextInput::IsValidText(std::string_view text) {
    if (text.size() > kMaxTextBytes) return false;
    for (size_t at = 0; at < text.size();) {
        char32_t c;
        if (!NextCodePoint(text, at, c)) return false;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    }
    return true;
}

void TextInput::SetSink(Sink sink) {
    S().sink_ = std::move(sink);
}

void TextInput::Start(const Area& area) {
    // Starting again while active keeps the queued steps; the sink just gets the new area.
    S().active_ = true;
    if (S().sink_.start) S().sink_.start(area);
}

void TextInput::Stop() {
    // Remembered so that stopping twice calls the sink's stop once.
    const bool was = S().active_;
    S().active_ = false;
    S().steps_.clear();
    if (was && S().sink_.stop) S().sink_.stop();
}

void TextInput::Push(TextEditStep step) {
    if (S().active_ && S().steps_.size() < kMaxSteps) S().steps_.push_back(std::move(step));
}

void TextInput::Commit(std::string_view text) {
    // An empty commit is dropped here, while Compose lets empty text through because it ends a
    // composition.
    if (text.empty() || !IsValidText(text)) return;
    TextEditStep step;
    step.kind = TextEditStep::Kind::Commit;
    step.text = std::string(text);
    Push(std::move(step));
}

void TextInput::Compose(std::string_view text, int cursor) {
    if (!IsValidText(text) || cursor < 0 || size_t(cursor) > text.size()) return;
    TextEditStep step;
    step.kind = TextEditStep::Kind::Compose;
    step.text = std::string(text);
    step.cursor = cursor;
    Push(std::move(step));
}

bool TextInput::IsEditingKey(Key key) {
    switch (key) {
        case Key::Backspace:
        case Key::Delete:
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
        case Key::Enter:
        case Key::Escape:
            return true;
        default:
            return false;
    }
}

void TextInput::KeyDown(Key key) {
    if (!IsEditingKey(key)) return;
    TextEditStep step;
    step.kind = TextEditStep::Kind::Key;
    step.key = key;
    Push(std::move(step));
}

std::vector<TextEditStep> TextInput::TakeSteps() {
    return std::exchange(S().steps_, {});
}

void TextInput::Reset() {
    // The sink stays installed, and its stop is called if input was on.
    Stop();
}

}  // namespace eng
