// The keyboard's and the gamepad's script verbs: what they accept and refuse, and that
// every event they make reaches the platform's observer (a recorder) with a word of its
// own, the same events the SDL backend delivers.
#include "app/InputHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Extensions.h"
#include "app/Harness.h"
#include "app/Script.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformEvent.h"
#include "support/GameFixture.h"

namespace {

using Kind = eng::PlatformEvent::Kind;

TEST(InputHarnessTest, KeyAndPadLinesAreCheckedWhenTheScriptIsRead) {
    app::RegisterExtensions();
    // A key takes a name and a phase, except back, which stands alone. Both ends of the stick's
    // range, -1 and 1, are allowed.
    const char* good[] = {
        "at 0 key back",       "at 0 key left down",  "at 0 key backspace up",
        "at 0 key f11 down",   "at 0 key shift down", "at 0 pad connect",
        "at 0 pad disconnect", "at 0 pad a down",     "at 0 pad dpad-left up",
        "at 0 pad start down", "at 0 pad stick -1 1", "at 0 pad stick 0.25 -0.5",
    };
    for (const char* line : good) {
        app::Script script;
        std::string error;
        EXPECT_TRUE(script.Parse(line, "s.txt", error)) << line << ": " << error;
    }
    struct Bad {
        const char* line;
        const char* says;
    };
    // The reasons fall into two kinds: a line of the wrong shape gets the usage text, while a
    // well-formed stick line with a number out of range gets the range. So `stick x 0` gets the
    // usage text and `stick 1.5 0` the range.
    const Bad bad[] = {
        {"at 0 key left", "expected 'key back' or 'key <name> down|up'"},
        {"at 0 key banana down", "expected 'key back' or 'key <name> down|up'"},
        {"at 0 key left sideways", "expected 'key back'"},
        {"at 0 key none down", "expected 'key back'"},
        {"at 0 key back down", "expected 'key back'"},
        {"at 0 pad", "expected 'pad connect|disconnect'"},
        {"at 0 pad z down", "expected 'pad connect|disconnect'"},
        {"at 0 pad a", "expected 'pad connect|disconnect'"},
        {"at 0 pad stick 1", "expected 'pad connect|disconnect'"},
        {"at 0 pad stick x 0", "expected 'pad connect|disconnect'"},
        {"at 0 pad stick 1.5 0", "the stick's X and Y are -1..1"},
        {"at 0 pad stick 0 -2", "the stick's X and Y are -1..1"},
    };
    for (const Bad& b : bad) {
        // A new Script for each line keeps the line number at 1 and lets no earlier line affect
        // the result.
        app::Script script;
        std::string error;
        EXPECT_FALSE(script.Parse(b.line, "s.txt", error)) << b.line;
        // rfind with position 0 can match at the start alone, so this asks whether the error
        // begins with the file and line.
        EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.line << ": " << error;
    }
}

TEST(InputHarnessTest, EveryEventReachesTheObserverWithItsOwnWord) {
    test::GameFixture game;
    std::vector<std::string> words;
    // Each event is noted as its kind's word and its id, such as "pad-axis:1", so one string
    // comparison checks both.
    game.Harness().GetPlatform().SetEventObserver([&words](const eng::PlatformEvent& e) {
        words.push_back(eng::PlatformEvent::KindName(e.kind) + std::string(":") +
                        std::to_string(e.id));
    });
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const auto key = [](eng::Key k) { return std::to_string(int(k)); };
    const auto button = [](eng::PadButton b) { return std::to_string(int(b)); };
    // Escape, backspace and the pad's b give their own event first and then a back press, on the
    // way down but not on the way up. The stick gives one event per axis, with id 0 for X and 1
    // for Y.
    const Case cases[] = {
        {"key left down", {"key-down:" + key(eng::Key::Left)}},
        {"key left up", {"key-up:" + key(eng::Key::Left)}},
        {"key escape down", {"key-down:" + key(eng::Key::Escape), "back:0"}},
        {"key escape up", {"key-up:" + key(eng::Key::Escape)}},
        {"key backspace down", {"key-down:" + key(eng::Key::Backspace), "back:0"}},
        {"key back", {"back:0"}},
        {"pad connect", {"pad-added:0"}},
        {"pad b down", {"pad-down:" + button(eng::PadButton::B), "back:0"}},
        {"pad b up", {"pad-up:" + button(eng::PadButton::B)}},
        {"pad stick 0.5 -1", {"pad-axis:0", "pad-axis:1"}},
        {"pad disconnect", {"pad-removed:0"}},
    };
    for (const Case& c : cases) {
        // The list is emptied before each line, so an event too many fails at the line that made
        // it. The lines run in order on one game, so the pad is connected before its buttons are
        // used.
        words.clear();
        ASSERT_TRUE(game.RunVerb(c.line)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    // The back presses add up over the whole table: escape, backspace, `key back` and the pad's b
    // make 4.
    EXPECT_EQ(eng::Input::TakeBackPresses(), 4);

    // Every kind has a word of its own that names it back.
    std::vector<std::string> seen;
    // The loop takes Wheel as the last kind, so a kind added after it is not covered until this
    // bound moves.
    for (int k = 0; k <= int(Kind::Wheel); ++k) {
        std::string word = eng::PlatformEvent::KindName(Kind(k));
        Kind back{};
        ASSERT_TRUE(eng::PlatformEvent::KindFromName(word, back)) << word;
        EXPECT_EQ(int(back), k) << word;
        // The word is looked up among those of the earlier kinds before it is added, so two kinds
        // sharing a word fail at the second.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), word), 0) << word;
        seen.push_back(word);
    }
}

TEST(InputHarnessTest, KeyAndButtonNamesNameThemBack) {
    // Keys start at 1, leaving out the value 0, while the buttons below start at 0. Count is the
    // end of both loops, so a new key or button placed before it is checked without a change here.
    for (int k = 1; k < int(eng::Key::Count); ++k) {
        eng::Key back{};
        // A name missing from the table, or one shared by two keys, fails here or in the
        // comparison below, as a script could not reach that key by its name.
        ASSERT_TRUE(eng::KeyInput::FromName(eng::KeyInput::Name(eng::Key(k)), back));
        EXPECT_EQ(int(back), k);
    }
    for (int b = 0; b < int(eng::PadButton::Count); ++b) {
        eng::PadButton back{};
        ASSERT_TRUE(eng::KeyInput::FromName(eng::KeyInput::Name(eng::PadButton(b)), back));
        EXPECT_EQ(int(back), b);
    }
}

}  // namespace
