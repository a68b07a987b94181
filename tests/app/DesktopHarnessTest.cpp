// The desktop player's side of the binary: no display, --quiet, the icons and the manual.
#include "app/DesktopHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/Extensions.h"
#include "app/GameIcon.h"
#include "app/OptionRegistry.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "support/Binary.h"

namespace fs = std::filesystem;

namespace {

class DesktopHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("velkaro-desktop-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Without a display SDL falls back to a driver that shows nothing; the game used to run
// there unseen (and, without --frames, for ever). Only a driver named on purpose is used.
TEST_F(DesktopHarnessTest, AWindowedRunWithoutADisplayExitsWithOneLine) {
    struct Case {
        const char* what;
        std::string environment;
        int status;
    };
    const std::string clear =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DISPLAY -u XDG_RUNTIME_DIR ";
    const Case cases[] = {
        {"no DISPLAY", clear + "SDL_AUDIODRIVER=dummy", 1},
        {"a dead X server", clear + "SDL_AUDIODRIVER=dummy DISPLAY=:9997", 1},
        {"the dummy driver asked for by name",
         clear + "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        const std::string out =
            test::RunBinary("--frames 3 --data-dir " + P("data"), status, c.environment);
        EXPECT_EQ(status, c.status) << out;
        const bool refused = out.find("no display") != std::string::npos;
        EXPECT_EQ(refused, c.status == 1) << out;
        // Ours is the only complaint: nothing from the window system's libraries.
        EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
    }
}

// A machine without a sound card: ALSA's own eight lines used to precede ours.
TEST_F(DesktopHarnessTest, TheSoundDeviceIsReportedInOneLineOfOurOwn) {
    int status = -1;
    const std::string out = test::RunBinary("--frames 3 --data-dir " + P("data"), status,
                                            "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
}

// What standard error shows: a headless run (tests, scripts) every line; a windowed game,
// a player's, only its start line, warnings and errors (it used to show every internal
// line, each advertising event twice); --verbose every line, --quiet warnings and errors.
// The log file keeps every line either way.
TEST_F(DesktopHarnessTest, TheTerminalShowsWhatTheRunIsFor) {
    struct Case {
        const char* args;
        const char* start;  // the start line, or null where it is not shown
        bool infoShown;
    };
    const Case cases[] = {
        {"--headless", "velkaro 0.1.0: headless", true},
        {"--headless --quiet", nullptr, false},
        {"", "velkaro 0.1.0: windowed", false},
        {"--verbose", "velkaro 0.1.0: windowed", true},
        {"--quiet", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove_all(P("data"));
        fs::create_directories(P("data"));
        std::ofstream(P("data/preferences.json")) << "{ not json";  // a warning to keep
        int status = -1;
        const std::string out = test::RunBinary(
            std::string(c.args) + " --frames 2 --log " + P("run.log") + " --data-dir " + P("data"),
            status, "env SDL_VIDEODRIVER=dummy");
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("is damaged"), std::string::npos) << out;
        if (c.start) {
            EXPECT_EQ(out.find(c.start), out.rfind("velkaro 0.1.0: ")) << "once: " << out;
        }
        EXPECT_EQ(out.find("velkaro 0.1.0: ") != std::string::npos, c.start != nullptr) << out;
        EXPECT_EQ(out.find("GetMusicVolume") != std::string::npos, c.infoShown) << out;
        EXPECT_EQ(out.find("AdService") != std::string::npos, c.infoShown) << out;
        std::ifstream log(P("run.log"));
        const std::string logged((std::istreambuf_iterator<char>(log)), {});
        EXPECT_NE(logged.find("velkaro 0.1.0: "), std::string::npos) << logged;
        EXPECT_NE(logged.find("GetMusicVolume: music volume loaded: 0.3"), std::string::npos)
            << logged;
    }
}

// A run that may not write its data folder (here a folder stands where the file should
// be; a second copy of the game is the same) never says that it saved.
TEST_F(DesktopHarnessTest, ARunThatSavesNothingNeverSaysItSaved) {
    fs::create_directories(P("data/preferences.json"));
    int status = -1;
    const std::string out =
        test::RunBinary("--headless --frames 2 --data-dir " + P("data"), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("preferences read from " + P("data/preferences.json") + ", not saved"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SetMusicVolume: music volume not saved (this run saves no settings)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find(" saved: "), std::string::npos) << out;
}

// The web page's icons: the badge as it is, or opaque for a home screen. A maskable icon
// keeps all of the badge inside the circle of 40 % of its side around the middle (a phone
// may cut away everything outside it): there only the plain square shows.
TEST_F(DesktopHarnessTest, TheWebIconsKeepTheBadgeInsideAMasksSafeCircle) {
    int status = -1;
    const std::string out = test::RunBinary("--export-web-icons " + P("web"), status);
    ASSERT_EQ(status, 0) << out;
    for (const app::WebIcon& w : app::kWebIcons) {
        SCOPED_TRACE(w.file);
        eng::Image icon;
        ASSERT_TRUE(eng::SdlRenderer::LoadPng(P(std::string("web/") + w.file), icon));
        ASSERT_EQ(icon.width, w.size);
        ASSERT_EQ(icon.height, w.size);
        const uint8_t* corner = icon.At(0, 0);
        const uint8_t* middle = icon.At(w.size / 2, w.size / 2);
        EXPECT_EQ(middle[3], 255);
        if (!w.opaque) {
            EXPECT_EQ(corner[3], 0);
            continue;
        }
        int outside = 0, plain = 0, transparent = 0;
        const float centre = w.size * 0.5f, safe = w.size * 0.4f;
        for (int y = 0; y < w.size; ++y)
            for (int x = 0; x < w.size; ++x) {
                const uint8_t* p = icon.At(x, y);
                if (p[3] != 255) ++transparent;
                if (std::hypot(x + 0.5f - centre, y + 0.5f - centre) <= safe) continue;
                ++outside;
                if (p[0] == corner[0] && p[1] == corner[1] && p[2] == corner[2]) ++plain;
            }
        EXPECT_EQ(transparent, 0);
        if (w.badgeShare <= 0.8f) {
            EXPECT_EQ(plain, outside);
        }
        EXPECT_NE(std::vector<uint8_t>(middle, middle + 3),
                  std::vector<uint8_t>(corner, corner + 3));
    }
}

TEST_F(DesktopHarnessTest, TheIconsAreTheShipOnARoundBadgeAtEverySize) {
    int status = -1;
    const std::string out = test::RunBinary("--export-icons " + P("icons"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_FALSE(fs::exists(P("data"))) << "nothing but the icons is written";
    for (int size : app::kIconSizes) {
        SCOPED_TRACE(size);
        const std::string n = std::to_string(size);
        eng::Image icon;
        ASSERT_TRUE(
            eng::SdlRenderer::LoadPng(P("icons/" + n + "x" + n + "/apps/velkaro.png"), icon));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Clear corners, an opaque middle, and many colours (the lit ship, not a flat disc).
        EXPECT_EQ(icon.At(0, 0)[3], 0);
        EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0);
        EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255);
        int opaque = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = icon.At(x, y);
                if (p[3] == 255) ++opaque;
                colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | (p[2] >> 3));
            }
        EXPECT_GT(opaque, size * size / 2);
        EXPECT_GT(colours.size(), size >= 64 ? 200u : 40u);
    }
}

TEST_F(DesktopHarnessTest, TheManualPageListsTheSameOptionsAsHelp) {
    int status = -1;
    const std::string page = test::RunBinary("--help-man", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(page.rfind(".TH VELKARO 6 ", 0), 0u) << page.substr(0, 80);
    app::RegisterExtensions();
    for (const app::OptionSpec& option : app::OptionRegistry::All()) {
        std::string roffName;
        for (char ch : option.name) roffName += ch == '-' ? std::string("\\-") : std::string(1, ch);
        const std::string entry = ".B \\-\\-" + roffName;
        const bool listed = page.find(entry + "\n") != std::string::npos ||
                            page.find(entry + " ") != std::string::npos;
        EXPECT_TRUE(listed) << option.name;
    }
    EXPECT_EQ(page, app::ManPage());
    // A player's manual: how to play, and no name from inside the code.
    for (const char* section :
         {".SH CONTROLS\n", ".B Keyboard\n", ".B Gamepad\n", ".B Mouse\n", ".B Touch\n"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
    const std::string help = test::RunBinary("--help", status);
    EXPECT_EQ(help.find("TEST_"), std::string::npos) << help;
    EXPECT_EQ(page.find("TEST_"), std::string::npos);
}

}  // namespace
