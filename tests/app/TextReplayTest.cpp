// Typed text in replays: the recorder's lines read back as the events they came from, and a
// damaged text line is refused with its file and line, quoted so the terminal sees no raw
// byte of it. A replay is untrusted: what it types is what an input method could commit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Replay.h"
#include "engine/input/TextInput.h"
#include "engine/platform/PlatformEvent.h"

namespace {

using Kind = eng::PlatformEvent::Kind;

// Cuts a line at each single space, so both tests' escaping of spaces matters: a raw space inside
// typed text would split it. Two spaces in a row give an empty word, but a space at the very end
// gives none.
std::vector<std::string> WordsOf(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        // With no space left, `end` is npos; substr then clamps the huge count to the rest of the
        // line.
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end - at));
        // The npos case is set apart because npos + 1 wraps to 0, which would start the line over
        // without end.
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

TEST(TextReplayTest, TypedTextReadsBackAsTheEventItWasWrittenFrom) {
    // The accent in the fourth text is a separate combining character, which must come back as the
    // same bytes, not merged with its letter. An empty composition is a valid event, unlike an
    // empty text.
    const eng::PlatformEvent events[] = {
        eng::PlatformEvent::Typed("Nova 49"),
        eng::PlatformEvent::Typed("# \"quoted\" \\ back"),
        eng::PlatformEvent::Typed("星际飞行员"),
        eng::PlatformEvent::Typed("Rene\xCC\x81"),
        eng::PlatformEvent::Composing("にほん", 2),
        eng::PlatformEvent::Composing("", 0),
    };
    for (const eng::PlatformEvent& e : events) {
        const std::string line = app::FormatEvent(e);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find_first_of("#\t\n\r"), std::string::npos) << "one line, no comment";
        const std::vector<std::string> words = WordsOf(line);
        // A composition has its cursor between the kind and the text, hence three words. The empty
        // one must still write something for its text, since WordsOf would drop an empty last word
        // and count two.
        ASSERT_EQ(words.size(), e.kind == Kind::Text ? 2u : 3u) << "the text is one word";
        eng::PlatformEvent back;
        std::string error;
        ASSERT_TRUE(app::ParseEvent(words, back, error)) << error;
        EXPECT_EQ(back.kind, e.kind);
        EXPECT_EQ(back.text, e.text);
        // For a composition, `id` carries the cursor.
        EXPECT_EQ(back.id, e.id);
    }
}

TEST(TextReplayTest, ADamagedTextLineIsRefusedWithItsLine) {
    const std::string head = "velkaro-replay 1\nseed 4\n1 frame 0.1\n";
    const std::string text = "expected 'text TEXT'";
    const std::string composition = "expected 'composition CURSOR TEXT'";
    struct Case {
        std::string line;
        std::string error;
    } const cases[] = {
        {"1 event text", text},
        {"1 event text \"\"", text},  // nothing typed is no event
        {"1 event text a b", text},
        {"1 event text \\x0A", text},       // a line feed
        {"1 event text a\\x1B[2J", text},   // a terminal's escape
        {"1 event text \\xC0\\xAF", text},  // not UTF-8
        {"1 event text \\xZZ", text},
        {"1 event text a\\x4", text},
        {"1 event text a\"b", text},
        {"1 event text " + std::string(eng::TextInput::kMaxTextBytes + 1, 'a'), text},
        {"1 event composition ni", composition},
        {"1 event composition -1 ni", composition},
        {"1 event composition 1", composition},
        {"1 event composition 1 \\x7F", composition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::ReplayFile file;
        std::string error;
        EXPECT_FALSE(app::ReplayFile::Parse(head + c.line + "\n", "typed.replay", file, error));
        // rfind from position 0 tests only the start of the message; what follows the expected
        // form is free.
        EXPECT_EQ(error.rfind("typed.replay:4: " + c.error, 0), 0u) << error;
        for (char ch : error) EXPECT_FALSE(ch == '\x1b' || ch == '\n') << error;
    }
    app::ReplayFile file;
    std::string error;
    // An escape takes exactly two hex digits: `\x2049` is a space followed by "49".
    EXPECT_TRUE(app::ReplayFile::Parse(head + "1 event text Nova\\x2049\n"
                                              "1 event composition 0 \"\"\n"
                                              "2 frame 0.1\n"
                                              "2 event composition 1 ни\nend 2 0\n",
                                       "typed.replay", file, error))
        << error;
    ASSERT_EQ(file.frames.size(), 2u);
    EXPECT_EQ(file.frames[0].events[0].text, "Nova 49");
    EXPECT_EQ(file.frames[1].events[0].text, "ни");
    EXPECT_EQ(file.frames[1].events[0].id, 1);
}

}  // namespace
