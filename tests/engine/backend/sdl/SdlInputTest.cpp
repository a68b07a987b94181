// The SDL backend's keys, wheel and gamepads as the platform delivers them: the events
// an observer sees and what they leave in KeyInput, on SDL's dummy video driver, with a
// virtual game controller plugged in and pulled out for the gamepad.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

using Kind = eng::PlatformEvent::Kind;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The dummy window never has the keyboard focus, without which SDL drops pad input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        eng::Input::Reset();
        ASSERT_TRUE(platform_.Open({}));
        platform_.SetEventObserver([this](const eng::PlatformEvent& e) {
            std::string word = eng::PlatformEvent::KindName(e.kind);
            if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp)
                word += std::string(" ") + eng::KeyInput::Name(eng::Key(e.id));
            if (e.kind == Kind::PadDown || e.kind == Kind::PadUp)
                word += std::string(" ") + eng::KeyInput::Name(eng::PadButton(e.id));
            seen_.push_back(word);
        });
    }
    void TearDown() override { eng::Input::Reset(); }

    void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, bool repeat = false,
                 Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    std::vector<std::string> Poll() {
        seen_.clear();
        platform_.PollEvents(lifecycle_);
        // Only what this test is about: key, pad, wheel and back events.
        std::vector<std::string> kept;
        for (const std::string& w : seen_)
            if (w.rfind("key", 0) == 0 || w.rfind("pad", 0) == 0 || w == "wheel" || w == "back")
                kept.push_back(w);
        return kept;
    }

    test::LogCapture log_;
    eng::PreferenceStore store_;
    eng::Scene scene_;
    eng::AppLifecycle lifecycle_{scene_, store_};
    eng::SdlPlatform platform_;
    std::vector<std::string> seen_;
};

TEST_F(SdlInputTest, KeysArriveAsEngineKeysOnceEachAndEscapeAndBackspaceAreTheBackKey) {
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, true);  // held: no repeat
    // W, A, S, D by their place: a French keyboard's Z is where W is.
    PushKey(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    PushKey(SDL_KEYDOWN, SDLK_F13, SDL_SCANCODE_F13);  // not one the game uses
    PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, false, KMOD_LALT);  // the window's
    PushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT);
    EXPECT_EQ(Poll(), (std::vector<std::string>{"key-down left", "key-down w", "key-down escape",
                                                "back", "key-down backspace", "back",
                                                "key-down enter", "key-up left"}));
    EXPECT_FALSE(eng::KeyInput::Held(eng::Key::Left));
    EXPECT_TRUE(eng::KeyInput::Held(eng::Key::W));
    EXPECT_EQ(eng::Input::TakeBackPresses(), 2);
    eng::KeyInput::BeginFrame();
    EXPECT_EQ(eng::KeyInput::Presses().size(), 5u);
}

TEST_F(SdlInputTest, TheWheelArrivesInNotchesUpPositive) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    e.wheel.preciseY = -1.5f;
    SDL_PushEvent(&e);
    EXPECT_EQ(Poll(), (std::vector<std::string>{"wheel"}));
    EXPECT_EQ(eng::Input::TakeWheel(), -1.5f);
    EXPECT_EQ(eng::Input::TakeWheel(), 0);
}

// A virtual game controller, as SDL offers for tests: plugged in, its buttons and stick,
// pulled out.
TEST_F(SdlInputTest, AGamepadIsPluggedInPlayedAndPulledOut) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    EXPECT_EQ(Poll(), (std::vector<std::string>{"pad-added"}));
    EXPECT_EQ(eng::KeyInput::Devices().pads, 1);

    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickUpdate();
    std::vector<std::string> seen = Poll();
    auto has = [&seen](const char* w) {
        return std::find(seen.begin(), seen.end(), w) != seen.end();
    };
    EXPECT_TRUE(has("pad-down b"));
    EXPECT_TRUE(has("back"));
    EXPECT_TRUE(has("pad-down dpad-left"));
    EXPECT_TRUE(eng::KeyInput::Held(eng::PadButton::DpadLeft));
    EXPECT_NEAR(eng::KeyInput::Axis(eng::PadAxis::LeftX), 0.5f, 1e-3f);
    EXPECT_NEAR(eng::KeyInput::Axis(eng::PadAxis::LeftY), 1.0f, 1e-3f);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    std::vector<std::string> after = Poll();
    EXPECT_NE(std::find(after.begin(), after.end(), "pad-removed"), after.end());
    EXPECT_EQ(eng::KeyInput::Devices().pads, 0);
    EXPECT_FALSE(eng::KeyInput::Held(eng::PadButton::DpadLeft));
    EXPECT_EQ(eng::KeyInput::Axis(eng::PadAxis::LeftX), 0);
}

// Mappings of our own: a gamecontrollerdb.txt in the data directory is read at start.
TEST(SdlGamepadTest, AMappingFileInTheDataDirectoryIsRead) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    test::LogCapture log;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkaro-pads-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "gamecontrollerdb.txt")
        << "# one pad\n"
        << "030000001234000056780000010000ff,Our Test Pad,a:b0,b:b1,x:b2,y:b3,back:b6,"
           "start:b7,leftx:a0,lefty:a1,platform:Linux,\n";
    {
        auto pads = eng::SdlGamepad::Open(dir.string());
        ASSERT_NE(pads, nullptr);
        EXPECT_TRUE(log.Contains("Gamepad: 1 new mappings from " +
                                 (dir / "gamecontrollerdb.txt").string()));
        EXPECT_EQ(pads->Count(), 0);
    }
    // No file: nothing said.
    log.Clear();
    std::filesystem::remove_all(dir);
    auto pads = eng::SdlGamepad::Open(dir.string());
    EXPECT_FALSE(log.Contains("mappings from " + dir.string()));
}

// The mapping file is read as SDL reads one: this platform's lines only, comments and
// other platforms passed over, the last line for a GUID winning; those that differ only
// in their CRC are kept together, for SDL to choose from.
TEST(SdlGamepadTest, MappingsAreReadForThisPlatformTheLastForAPadWinning) {
    const std::string pad = "030000001234000056780000010000ff";
    const std::string text = "# a comment, " + pad + ",Commented,platform:Linux,\n" + pad +
                             ",First,a:b0,platform:Linux,\n" + pad +
                             ",Windows one,a:b0,platform:Windows,\r\n"
                             "03000000aaaa0000bbbb000001000000,No platform,a:b0,\n"
                             "not-a-guid,Broken,a:b0,platform:Linux,\n"
                             "03009999123400005678000001000_ff,Broken too,platform:Linux,\n"
                             "030011111234000056780000010000FF,Last,a:b1,platform:linux,\r\n";
    const eng::SdlGamepad::Mappings read = eng::SdlGamepad::ReadMappings(text, "Linux");
    ASSERT_EQ(read.size(), 1u);
    const auto it = read.find(eng::SdlGamepad::MappingKey(pad));
    ASSERT_NE(it, read.end());
    EXPECT_EQ(it->second, (std::vector<std::string>{
                              pad + ",First,a:b0,platform:Linux,",
                              "030011111234000056780000010000FF,Last,a:b1,platform:linux,"}));
    // The same GUID again replaces its line.
    const eng::SdlGamepad::Mappings again =
        eng::SdlGamepad::ReadMappings(text + pad + ",Again,platform:Linux,\n", "Linux");
    EXPECT_EQ(again.at(eng::SdlGamepad::MappingKey(pad)).front(), pad + ",Again,platform:Linux,");
    EXPECT_EQ(eng::SdlGamepad::MappingKey("0300abcd1234000056780000010000FF"),
              eng::SdlGamepad::MappingKey(pad));
}

// A file beyond the cap is skipped with one line, and the game starts without it.
TEST(SdlGamepadTest, AMappingFileBeyondTheCapIsSkippedWithOneLine) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    test::LogCapture log;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkaro-pads-big-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / "gamecontrollerdb.txt");
        for (uint64_t n = 0; n <= eng::SdlGamepad::kMaxMappingBytes; n += 64)
            file << "# " << std::string(61, '-') << "\n";
    }
    auto pads = eng::SdlGamepad::Open(dir.string());
    EXPECT_NE(pads, nullptr);
    EXPECT_EQ(log.Count("is larger than 4 MiB; its mappings are skipped"), 1);
    EXPECT_FALSE(log.Contains("new mappings from " + dir.string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
