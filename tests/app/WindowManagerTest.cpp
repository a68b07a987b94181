// The window under a real window manager (openbox on a virtual screen of its own, as on
// a player's desktop): it opens where it was when the game closed, launch after launch,
// and a window remembered partly off the screen comes back fully on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/Binary.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1366, kScreenHeight = 768;

// The window's own area and its frame's borders as the X server and openbox report them.
struct Seen {
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool found = false;
};

int Field(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return -1;
    return std::stoi(m[1].str());
}

Seen Parse(const std::string& text) {
    Seen s;
    s.x = Field(text, R"(Absolute upper-left X:\s+(-?\d+))");
    s.y = Field(text, R"(Absolute upper-left Y:\s+(-?\d+))");
    s.width = Field(text, R"(Width:\s+(\d+))");
    s.height = Field(text, R"(Height:\s+(\d+))");
    std::smatch m;
    const std::regex extents(R"(_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+))");
    if (std::regex_search(text, m, extents)) {
        s.left = std::stoi(m[1].str());
        s.right = std::stoi(m[2].str());
        s.top = std::stoi(m[3].str());
        s.bottom = std::stoi(m[4].str());
        s.found = s.width > 0 && s.height > 0;
    }
    return s;
}

std::string Text(const Seen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "+" + std::to_string(s.x) +
           "+" + std::to_string(s.y) + " borders l" + std::to_string(s.left) + " r" +
           std::to_string(s.right) + " t" + std::to_string(s.top) + " b" + std::to_string(s.bottom);
}

void ExpectFullyOnScreen(const Seen& s) {
    EXPECT_GE(s.x - s.left, 0) << Text(s);
    EXPECT_GE(s.y - s.top, 0) << Text(s);
    EXPECT_LE(s.x + s.width + s.right, kScreenWidth) << Text(s);
    EXPECT_LE(s.y + s.height + s.bottom, kScreenHeight) << Text(s);
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-wm-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(P("quit.txt")) << "at 1.5 quit\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }

    // Shell lines that start the game on the data folder `data` and, while it runs, keep
    // the last look at its window while it is shown in `seen` (the window manager may move
    // it while it is mapped, and puts it back on the root window once it is unmapped; the
    // last look while shown is where it stayed). A window that never gets the focus would
    // wait in the background for ever: at most a minute.
    std::string Launch(const std::string& data, const std::string& seen) const {
        const std::string look = R"(look() {
    id=$(xwininfo -name VELKARO 2> /dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$id" ] && { xwininfo -id "$id" && xprop -id "$id" _NET_FRAME_EXTENTS; } > "$1.tmp" 2> /dev/null &&
        grep -q 'Map State: IsViewable' "$1.tmp" && mv "$1.tmp" "$1"
}
)";
        return look + "SDL_AUDIODRIVER=dummy timeout 60 '" + VELKARO_BINARY +
               "' --quiet --data-dir '" + data + "' --script '" + P("quit.txt") + "' &\npid=$!\n" +
               "while kill -0 $pid 2> /dev/null; do look '" + seen + "'; sleep 0.1; done\n" +
               "wait $pid || echo \"launch failed: $?\"\n";
    }
    // Runs `commands` under openbox on a screen of its own; false when it cannot run here.
    bool UnderWindowManager(const std::string& commands) {
        // The sanitizer build's run keeps every window on SDL's dummy driver, and X11's
        // libraries out of its leak reports.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) == "dummy") return false;
        std::ofstream(P("commands.sh")) << commands;
        int status = -1;
        const std::string out = test::RunCommand(
            std::string("sh '") + VELKARO_SOURCE_DIR + "/tests/support/under-window-manager.sh' " +
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " \"$(cat '" +
                P("commands.sh") + "')\"",
            status);
        if (status == 77) return false;
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("launch failed"), std::string::npos) << out;
        return true;
    }
    Seen Look(const std::string& name) const { return Parse(test::ReadFile(P(name))); }

    fs::path dir_;
};

// The place kept used to be the window's own area; openbox puts a new window's frame
// at the place asked for, so the window came back lower by the title bar every launch
// (and from the third launch partly below the screen).
TEST_F(WindowManagerTest, ThreeLaunchesOpenTheWindowWhereItWas) {
    std::string commands;
    for (int launch = 1; launch <= 3; ++launch)
        commands += Launch(P("data"), P("seen-" + std::to_string(launch)));
    if (!UnderWindowManager(commands)) GTEST_SKIP() << "no Xvfb or openbox, or SDL's dummy driver";

    const Seen first = Look("seen-1");
    ASSERT_TRUE(first.found) << test::ReadFile(P("seen-1"));
    EXPECT_GT(first.top, 0) << "openbox draws a title bar: " << Text(first);
    ExpectFullyOnScreen(first);
    for (int launch = 2; launch <= 3; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        const Seen again = Look("seen-" + std::to_string(launch));
        ASSERT_TRUE(again.found);
        EXPECT_EQ(again.x, first.x) << Text(again);
        EXPECT_EQ(again.y, first.y) << Text(again);
        EXPECT_EQ(again.width, first.width) << Text(again);
        EXPECT_EQ(again.height, first.height) << Text(again);
    }
}

TEST_F(WindowManagerTest, AWindowRememberedPartlyOffTheScreenOpensFullyOnIt) {
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {
        {"below the bottom", 400, 600},
        {"past the right edge", 1200, 100},
        {"above the top and past the left edge", -150, -200},
    };
    std::string commands;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string data = P("data-" + std::to_string(i));
        fs::create_directories(data);
        std::ofstream(data + "/preferences.json")
            << "{\"WindowX\": " << cases[i].x << ", \"WindowY\": " << cases[i].y
            << ", \"WindowWidth\": 360, \"WindowHeight\": 640, \"WindowFullscreen\": 0}\n";
        commands += Launch(data, P("seen-" + std::to_string(i)));
    }
    if (!UnderWindowManager(commands)) GTEST_SKIP() << "no Xvfb or openbox, or SDL's dummy driver";

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Seen seen = Look("seen-" + std::to_string(i));
        ASSERT_TRUE(seen.found) << test::ReadFile(P("seen-" + std::to_string(i)));
        EXPECT_EQ(seen.width, 360);
        EXPECT_EQ(seen.height, 640);
        ExpectFullyOnScreen(seen);
    }
}

}  // namespace
