// The autopilot flies by the player's own input: a finger on the lower screen that the
// ship follows. It dodges what would kill the ship, presses the video continue after a
// death, and leaves the menu alone.
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

using test::GameFixture;

bool FingerDown() {
    for (const eng::Touch& t : eng::Input::Touches())
        if (t.fingerId == app::Autopilot::kFinger) return true;
    return false;
}

TEST(Autopilot, LeavesTheMenuAloneAndFliesOnceAGameRuns) {
    GameFixture game;
    ASSERT_TRUE(game.RunVerb("autopilot on"));
    game.RunSeconds(1);
    EXPECT_FALSE(FingerDown()) << "in the menu it does nothing";
    EXPECT_FALSE(game.Game()->IsInGame);

    PlayerS* ship = game.StartGame(GameS::GameModes::Challenge);
    ASSERT_NE(ship, nullptr);
    game.RunSeconds(2);
    ASSERT_TRUE(FingerDown());
    const eng::Vec2 finger = eng::Input::Touches().front().position;
    EXPECT_LT(finger.y, eng::Screen::Height() * 0.5f) << "its finger stays on the lower screen";
    EXPECT_FALSE(eng::EventSystem::IsPointerOverControl(app::Autopilot::kFinger));
    // The ship follows the finger from 7 units above it.
    const eng::Vec3 world = eng::Camera::Main()->ScreenToWorld({finger.x, finger.y, 0});
    game.Step(10);
    const eng::Vec3 at = ship->GetObject().Position();
    EXPECT_NEAR(at.y, world.y + 7.0f, 3.0f);

    ASSERT_TRUE(game.RunVerb("autopilot off"));
    game.Step();
    EXPECT_FALSE(FingerDown());
}

TEST(Autopilot, DodgesAShotThatWouldKillTheShip) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "autopilot on" : "nobody at the controls");
        GameFixture game;
        PlayerS* ship = game.StartGame(GameS::GameModes::Challenge);
        if (on) {
            ASSERT_TRUE(game.RunVerb("autopilot on"));
        }
        game.Step(3);
        // An enemy ball straight above the ship, falling on it.
        const eng::Vec3 at = ship->GetObject().Position();
        const content::Content& c = content::Get();
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Enemy;
        shot.owner = game.Find("Main Camera");
        shot.speed = 39;
        shot.colors = {eng::Color{1, 0.2f, 0.2f}};
        shot.position = at + eng::Vec3{0, 14, 0};
        shot.rotation = eng::Quat::AboutZ(180);
        FireShot(game.Scene(), c.WeaponBlastBall, shot);
        game.RunSeconds(1);
        EXPECT_EQ(ship->IsDead(), !on);
    }
}

TEST(Autopilot, OnTheDeathPanelItPressesTheVideoContinue) {
    GameFixture game;
    PlayerS* ship = game.StartGame(GameS::GameModes::Relax);
    ASSERT_TRUE(game.RunVerb("autopilot on"));
    game.Step(30);  // the stand-in has loaded its video by now
    ship->Hit("test");
    ASSERT_TRUE(ship->IsDead());
    // Two seconds to the panel, then the stand-in's video runs to its end and rewards.
    ASSERT_TRUE(game.RunUntil([&] { return !ship->IsDead(); }, 20));
    EXPECT_TRUE(ship->IsShieldActive()) << "the ship came back behind its shield";
    EXPECT_FALSE(game.Game()->IsPaused);
    auto* pilot = app::Autopilot::Of(game.Scene());
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->ContinuesPressed(), 1);
    EXPECT_EQ(pilot->RestartsPressed(), 0);
}

TEST(Autopilot, ABadVerbIsRefused) {
    GameFixture game;
    EXPECT_FALSE(game.RunVerb("autopilot sideways"));
    EXPECT_EQ(app::Autopilot::Of(game.Scene()), nullptr);
}

}  // namespace
