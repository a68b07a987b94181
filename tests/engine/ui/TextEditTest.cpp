// Editing a one-line field by whole characters: typed text at the caret, Backspace and
// Delete over multi-byte characters and combining marks, the caret's moves, the cap of
// characters, the input method's composition; and which typed texts are let in at all.
#include "engine/ui/TextEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TextInput.h"

namespace {

using eng::TextEdit;

// One edit: 'i' inserts `text`, 'b' Backspace, 'd' Delete, 'l' Left, 'r' Right, 'h' Home,
// 'e' End.
struct Op {
    char what;
    // Empty by default, so that caret moves and deletions can be written as {'l'} or {'b'}.
    std::string text = {};
};

// FAIL returns from this function only, so an unknown letter marks the test as failed while the
// remaining edits still run.
void Apply(TextEdit& edit, const Op& op) {
    switch (op.what) {
        case 'i':
            edit.Insert(op.text);
            break;
        case 'b':
            edit.Backspace();
            break;
        case 'd':
            edit.Delete();
            break;
        case 'l':
            edit.Left();
            break;
        case 'r':
            edit.Right();
            break;
        case 'h':
            edit.Home();
            break;
        case 'e':
            edit.End();
            break;
        default:
            FAIL() << "no edit '" << op.what << "'";
    }
}

TEST(TextEditTest, EditsGoByWholeCharactersAndStopAtTheCap) {
    const std::string acute = "e\xCC\x81";  // e + U+0301: one character, two code points
    // Two code points of three bytes each, so one Backspace over this pair has to remove six
    // bytes.
    const std::string ki = "\xE0\xA4\x95\xE0\xA4\xBF";  // क + ि (a vowel sign)
    struct Case {
        const char* what;
        std::string start;
        std::vector<Op> ops;
        std::string text;
        // The caret is a byte offset into the UTF-8 text, not a count of characters. "Жу" ends at
        // 4 because each letter takes two bytes, and "A星际飞Z" at 1 + 3·3 + 1 = 11.
        size_t caret;  // bytes
    } const cases[] = {
        {"typed at the end", "Nov", {{'i', "a"}}, "Nova", 4},
        {"typed in the middle", "Nva", {{'l'}, {'l'}, {'i', "o"}}, "Nova", 2},
        {"backspace over a Cyrillic letter", "Жук", {{'b'}}, "Жу", 4},
        {"backspace over an ideograph", "星际", {{'b'}}, "星", 3},
        {"backspace over a base and its mark", "Ren" + acute, {{'b'}}, "Ren", 3},
        {"backspace over a Devanagari vowel sign with its consonant", "ab" + ki, {{'b'}}, "ab", 2},
        {"delete takes the base with its mark", "R" + acute + "x", {{'h'}, {'r'}, {'d'}}, "Rx", 1},
        {"left steps over a mark with its base", "a" + acute, {{'l'}}, "a" + acute, 1},
        {"right steps over it too", "a" + acute, {{'h'}, {'r'}, {'r'}}, "a" + acute, 4},
        {"home and end", "星际飞", {{'h'}, {'i', "A"}, {'e'}, {'i', "Z"}}, "A星际飞Z", 11},
        {"backspace at the start and delete at the end do nothing",
         "ab",
         {{'h'}, {'b'}, {'e'}, {'d'}},
         "ab",
         2},
        {"left at the start and right at the end stay",
         "ab",
         {{'h'}, {'l'}, {'e'}, {'r'}},
         "ab",
         2},
        {"typing stops at 16 characters",
         "",
         {{'i', "ABCDEFGHIJKLMNOPQRST"}},
         "ABCDEFGHIJKLMNOP",
         16},
        {"the cap counts characters, not bytes",
         "",
         {{'i', "星星星星星星星星星星星星星星星星星"}},
         "星星星星星星星星星星星星星星星星",
         48},
        {"a full field takes nothing more",
         "ABCDEFGHIJKLMNOP",
         {{'h'}, {'i', "x"}},
         "ABCDEFGHIJKLMNOP",
         0},
        {"a base is not cut from its mark at the cap",
         "ABCDEFGHIJKLMNO",
         {{'i', acute}},
         "ABCDEFGHIJKLMNO",
         15},
    };
    for (const Case& c : cases) {
        // The cap of 16 counts code points, although the caret steps over a base and its marks
        // together. Sixteen ideographs fit and take 48 bytes. After 15 letters, e with its accent
        // would make 17, so the pair is refused whole; keeping the bare e would fit but would
        // change what was typed.
        TextEdit edit(16);
        // Setting the text leaves the caret at its end, which is why cases that edit elsewhere
        // begin with Home or Left.
        edit.SetText(c.start);
        for (const Op& op : c.ops) Apply(edit, op);
        EXPECT_EQ(edit.Text(), c.text) << c.what;
        EXPECT_EQ(edit.Caret(), c.caret) << c.what;
        // Whatever the edits were, the result must still be valid UTF-8, so no deletion or cap may
        // cut through a code point.
        EXPECT_TRUE(eng::TextInput::IsValidText(edit.Text())) << c.what;
    }
}

TEST(TextEditTest, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    TextEdit edit(16);
    edit.SetText("Ив");
    // The caret moves from byte 4 to byte 2, between the two letters, so the composition has text
    // on both sides.
    edit.Left();
    edit.Compose("ни", 1);
    EXPECT_TRUE(edit.Composing());
    EXPECT_EQ(edit.Text(), "Ив") << "a composition is not the text yet";
    EXPECT_EQ(edit.Shown(), "Инив");
    // The cursor passed to Compose counts characters, while the shown caret is in bytes: 2 for "И"
    // plus 2 for the first letter of the composition gives 4.
    EXPECT_EQ(edit.ShownCaret(), 4u) << "the input method's cursor, one letter into it";
    // The composition's begin and end are byte offsets into the shown text, not into the committed
    // text.
    EXPECT_EQ(edit.Shown().substr(edit.CompositionBegin(),
                                  edit.CompositionEnd() - edit.CompositionBegin()),
              "ни");

    // An empty composition ends composing and leaves the committed text and its caret as they
    // were.
    edit.Compose("", 0);  // the input method gave it up
    EXPECT_FALSE(edit.Composing());
    EXPECT_EQ(edit.Shown(), "Ив");

    edit.Compose("に", 1);
    // Inserting replaces the pending composition instead of adding to it. The caret ends after "И"
    // and "日", at 2 + 3 = 5 bytes.
    edit.Insert("日");  // committed as something else
    EXPECT_FALSE(edit.Composing());
    EXPECT_EQ(edit.Text(), "И日в");
    EXPECT_EQ(edit.Caret(), 5u);
}

// The table checks the validity rule by itself, including both sides of the byte limit; the rest
// follows input through the static queue from Start to Stop.
TEST(TextInputTest, OnlyShortValidUtf8WithoutControlsIsTypedAndOnlyWhileAFieldListens) {
    struct Case {
        std::string text;
        bool valid;
    } const cases[] = {
        {"Nova 49", true},
        {"Жук", true},
        {"星际飞行员", true},
        {"🚀", true},
        {"", true},
        {std::string(eng::TextInput::kMaxTextBytes, 'a'), true},
        {std::string(eng::TextInput::kMaxTextBytes + 1, 'a'), false},
        {"\xC0\xAF", false},          // an overlong '/'
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE6\x98", false},          // cut short
        {"a\x01", false},
        {"a\x7F", false},
        {"a\xC2\x85", false},  // a C1 control (next line)
        {"a\nb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::TextInput::IsValidText(c.text), c.valid) << testing::PrintToString(c.text);

    using eng::TextInput;
    // The queue and the listening state are static, so they are cleared first in case something
    // earlier left them set.
    TextInput::Reset();
    TextInput::Commit("ignored");
    TextInput::KeyDown(eng::Key::Backspace);
    EXPECT_TRUE(TextInput::TakeSteps().empty()) << "nothing is queued while no field listens";
    TextInput::Start({});
    // A commit holding a control character is dropped whole; the letter "a" before it does not
    // become a step.
    TextInput::Commit("a\x01");
    TextInput::Commit("Ж");
    TextInput::KeyDown(eng::Key::M);  // not an editing key
    TextInput::KeyDown(eng::Key::Backspace);
    TextInput::Compose("ни", 7);  // a cursor beyond its text
    // Committed text and editing keys share one queue and come out in the order they arrived. Two
    // of the five calls leave a step here: the refused text, the M key and the composition add
    // none.
    const std::vector<eng::TextEditStep> steps = TextInput::TakeSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].text, "Ж");
    EXPECT_EQ(steps[1].key, eng::Key::Backspace);
    TextInput::Stop();
    EXPECT_FALSE(TextInput::Active());
}

}  // namespace
