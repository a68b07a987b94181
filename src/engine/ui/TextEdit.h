#pragma once
// The text of a one-line field being edited: its characters, the caret between them and the
// text an input method is still composing at the caret.
//
// Edits go by whole characters: a code point with the combining marks that follow it (an
// accent, a Devanagari vowel sign, a variation selector) is one character to the caret,
// Backspace and Delete, so no edit leaves a mark without its base or splits a code point.
// The field holds at most `maxCharacters` code points (a board's name counts them so);
// typed text beyond that is cut at a character's end.
//
// The text is valid UTF-8 at all times; Insert and Compose take only text that passed
// TextInput::IsValidText. Offsets are bytes into the text, always at a code point's start.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class TextEdit {
public:
    explicit TextEdit(size_t maxCharacters = 16) : max_(maxCharacters) {}

    const std::string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    size_t MaxCharacters() const { return max_; }
    // Code points in the text.
    size_t Characters() const;

    // Replaces the text (cut to the cap), the caret at its end, no composition.
    void SetText(std::string_view text);
    // Types `text` at the caret (as much as fits, whole characters), the caret after it;
    // ends a composition (the input method commits what it composed as typed text).
    void Insert(std::string_view text);
    void Backspace();  // removes the character before the caret
    void Delete();     // removes the character after it
    void Left();
    void Right();
    void Home();
    void End();

    // The input method is composing `text` at the caret, its own cursor `cursor` code points
    // in; "" ends the composition. Shown, never part of Text() until committed.
    void Compose(std::string_view text, int cursor);
    bool Composing() const { return !composition_.empty(); }
    const std::string& Composition() const { return composition_; }

    // What the field shows: the text with the composition at the caret; and the byte offsets
    // in it of the caret as drawn (the composition's cursor while composing) and of the
    // composition's two ends.
    std::string Shown() const;
    size_t ShownCaret() const;
    size_t CompositionBegin() const { return caret_; }
    size_t CompositionEnd() const { return caret_ + composition_.size(); }

private:
    // The offset of the character boundary before / after `at`.
    size_t Before(size_t at) const;
    size_t After(size_t at) const;

    size_t max_;
    std::string text_;
    size_t caret_ = 0;
    std::string composition_;
    size_t compositionCursor_ = 0;  // bytes into the composition
};

}  // namespace eng
