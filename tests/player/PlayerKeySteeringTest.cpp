// Steering the ship with the keyboard and the gamepad, through the harness's `key` and
// `pad` verbs on the real game scene: the finger's speed limit (diagonals and a full stick
// included), the finger's bounds, the stick's proportional speed and dead zone, nothing
// while paused, and the finger still first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/PlatformEvent.h"
#include "player/PlayerS.h"
#include "support/GameFixture.h"

namespace {

using eng::Vec3;
using test::GameFixture;

// 111 units a second, frames of 1/60 s.
constexpr float kStep = 111.0f / 60.0f;

class KeySteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = game.StartGame(GameS::GameModes::Relax);
        ASSERT_NE(ship, nullptr);
    }
    Vec3 Where() const { return ship->GetObject().Position(); }
    void Verbs(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) ASSERT_TRUE(game.RunVerb(line)) << line;
    }

    GameFixture game;
    PlayerS* ship = nullptr;
};

TEST_F(KeySteeringTest, KeysAndPadMoveAtMostTheFingersSpeedDiagonalsIncluded) {
    struct Case {
        const char* name;
        std::vector<std::string> press;    // verbs at the start
        std::vector<std::string> release;  // verbs at the end
        float dx, dy;                      // expected travel over 10 frames
    };
    const float d = 10 * kStep;
    const float diagonal = d / std::sqrt(2.0f);
    const Case cases[] = {
        {"right arrow", {"key right down"}, {"key right up"}, d, 0},
        {"left arrow", {"key left down"}, {"key left up"}, -d, 0},
        {"up arrow", {"key up down"}, {"key up up"}, 0, d},
        {"W and D", {"key w down", "key d down"}, {"key w up", "key d up"}, diagonal, diagonal},
        {"down and left arrows",
         {"key down down", "key left down"},
         {"key down up", "key left up"},
         -diagonal,
         -diagonal},
        {"S", {"key s down"}, {"key s up"}, 0, -d},
        {"arrow and WASD for the same way",
         {"key right down", "key d down"},
         {"key right up", "key d up"},
         d,
         0},
        {"d-pad right", {"pad dpad-right down"}, {"pad dpad-right up"}, d, 0},
        {"d-pad up and right",
         {"pad dpad-up down", "pad dpad-right down"},
         {"pad dpad-up up", "pad dpad-right up"},
         diagonal,
         diagonal},
        {"full stick right", {"pad stick 1 0"}, {"pad stick 0 0"}, d, 0},
        {"half stick up", {"pad stick 0 0.5"}, {"pad stick 0 0"}, 0, d * 0.5f},
        {"a quarter of the stick down", {"pad stick 0 -0.25"}, {"pad stick 0 0"}, 0, -d * 0.25f},
        {"full stick into a corner", {"pad stick 1 1"}, {"pad stick 0 0"}, diagonal, diagonal},
        {"stick inside the dead zone", {"pad stick 0.15 0.1"}, {"pad stick 0 0"}, 0, 0},
        {"stick and key together",
         {"pad stick 1 0", "key right down"},
         {"pad stick 0 0", "key right up"},
         d,
         0},
        {"opposite keys",
         {"key left down", "key right down"},
         {"key left up", "key right up"},
         0,
         0},
    };
    for (const Case& c : cases) {
        ship->GetObject().SetPosition({0, -10, 0});
        Verbs(c.press);
        game.Step(10);
        Verbs(c.release);
        Vec3 at = Where();
        EXPECT_NEAR(at.x, c.dx, 1e-3f) << c.name;
        EXPECT_NEAR(at.y, -10 + c.dy, 1e-3f) << c.name;
        EXPECT_EQ(at.z, 0) << c.name;
        game.Step();  // released: it stays
        EXPECT_NEAR(Where().x, at.x, 1e-6f) << c.name;
        EXPECT_NEAR(Where().y, at.y, 1e-6f) << c.name;
    }
}

// A finger can reach the whole width and puts the ship between 7 above the bottom and 7
// below the top; held keys stop the ship there.
TEST_F(KeySteeringTest, HeldKeysStopAtTheFingersBounds) {
    GameS& g = *game.Game();
    struct Case {
        const char* key;
        float x, y;
    };
    const Case cases[] = {
        {"left", g.GameMinX(), -20},
        {"right", g.GameMaxX(), -20},
        {"up", 0, g.GameMaxY() - 7},
        {"down", 0, g.GameMinY() + 7},
    };
    for (const Case& c : cases) {
        ship->GetObject().SetPosition({0, -20, 0});
        Verbs({std::string("key ") + c.key + " down"});
        game.RunSeconds(1.5);
        Verbs({std::string("key ") + c.key + " up"});
        EXPECT_NEAR(Where().x, c.x, 1e-4f) << c.key;
        EXPECT_NEAR(Where().y, c.y, 1e-4f) << c.key;
    }
}

TEST_F(KeySteeringTest, NothingMovesWhilePausedAndTheFingerComesFirst) {
    ship->GetObject().SetPosition({0, -20, 0});
    Verbs({"key right down"});
    game.Game()->PauseGame();
    game.Step(10);
    EXPECT_EQ(Where().x, 0);
    game.Game()->ResumeGame();

    // A finger on the screen steers alone: towards itself, whatever the keys say.
    game.Harness().Deliver(
        eng::PlatformEvent::Touch(eng::PlatformEvent::Kind::TouchDown, 1, 270, 100));
    game.Step();
    EXPECT_NEAR(Where().x, 0, 1e-4f);
    EXPECT_LT(Where().y, -20);
    game.Harness().Deliver(
        eng::PlatformEvent::Touch(eng::PlatformEvent::Kind::TouchUp, 1, 270, 100));
    game.Step();
    EXPECT_GT(Where().x, 0);
}

// Pulling out the only pad lets go of its stick and buttons: the ship stops.
TEST_F(KeySteeringTest, UnpluggingThePadStopsItsSteering) {
    Verbs({"pad connect", "pad stick 1 0", "pad dpad-up down"});
    ship->GetObject().SetPosition({0, -20, 0});
    game.Step();
    EXPECT_GT(Where().x, 0);
    Verbs({"pad disconnect"});
    Vec3 at = Where();
    game.Step(5);
    EXPECT_EQ(Where().x, at.x);
    EXPECT_EQ(Where().y, at.y);
    EXPECT_EQ(eng::KeyInput::Devices().pads, 0);
}

}  // namespace
