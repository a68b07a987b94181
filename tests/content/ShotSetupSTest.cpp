// The content's finishing touches on a shot: its physics layer follows the side that
// fired it, a fast shot's box reaches back over one frame of flight (so it cannot skip
// through a wall), and the shot takes its colours and the firer's ball effect.
#include "content/ShotSetupS.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"

namespace {

using eng::Color;
using eng::Object;
using test::GameFixture;

const content::Content& C() {
    return content::Get();
}

const Color kFirst{1, 0, 0};
const Color kSecond{0, 0, 1};

// A shot armed the way the firers arm one, in the menu scene (the game controller is
// there and not paused; no ship, so nothing else fires).
class ShotSetup : public ::testing::Test {
protected:
    Object* Fire(const eng::Template& t, WeaponBaseS::OwnerTypes owner, int speed,
                 eng::Vec3 at = {0, -20, 0}, float turn = 0, eng::TemplatePtr vfx = nullptr,
                 std::vector<Color> colors = {kFirst, kSecond}) {
        ShotDefinition shot;
        shot.side = owner;
        shot.owner = game.Find("Main Camera");
        shot.speed = speed;
        shot.effect = vfx;
        shot.colors = std::move(colors);
        shot.position = at;
        shot.rotation = eng::Quat::AboutZ(turn);
        return &FireShot(game.Scene(), t, shot)->GetObject();
    }

    GameFixture game;
};

TEST_F(ShotSetup, AShotMovesToTheLayerOfTheSideThatFiredIt) {
    using Owner = WeaponBaseS::OwnerTypes;
    Object* mine = Fire(C().WeaponBlastBall, Owner::Player, 222);
    Object* theirs = Fire(C().WeaponBlastBall, Owner::Enemy, 39, {0, 20, 0}, 180);
    Object* fan = Fire(C().WeaponDoubleBall, Owner::Enemy, 40, {0, 20, 0}, 180);
    game.Step();  // the roots start (and arm the side balls)
    game.Step();  // the side balls start
    EXPECT_EQ(mine->Layer(), content::kPlayerShot);
    EXPECT_EQ(theirs->Layer(), content::kEnemyShot);
    ASSERT_GE(fan->ChildCount(), 2);
    EXPECT_EQ(fan->Child(0)->Layer(), content::kEnemyShot);
    EXPECT_EQ(fan->Child(1)->Layer(), content::kEnemyShot);
}

TEST_F(ShotSetup, AFastShotsBoxCoversOneFrameOfFlightAndASlowOneStaysItsSize) {
    using Owner = WeaponBaseS::OwnerTypes;
    struct Case {
        const eng::Template* t;
        int speed;
        float travel;  // world units per second along its flight
    };
    const Case cases[] = {
        {&C().WeaponBlastBall, 222, 222},
        {&C().WeaponBlastBall, 24, 24},
        {&C().WeaponLaserPulse, 222, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t->name + " at " + std::to_string(c.speed));
        Object* shot = Fire(*c.t, Owner::Player, c.speed);
        auto* box = shot->Get<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const eng::Vec2 before = box->Size();
        const float front = box->Offset().y + before.y * 0.5f;
        game.Step();
        EXPECT_NEAR(box->Size().y, before.y + c.travel * GameFixture::kDt, 1e-3f);
        EXPECT_NEAR(box->Offset().y + box->Size().y * 0.5f, front, 1e-4f) << "the front stays";
        EXPECT_FLOAT_EQ(box->Size().x, before.x);
    }
    // A triple's side ball rides its root: its box covers the root's flight too.
    Object* triple = Fire(C().WeaponTripleBall, Owner::Player, 144);
    game.Step(2);
    auto* side = triple->Child(0)->Get<eng::BoxCollider>();
    auto* root = triple->Get<eng::BoxCollider>();
    ASSERT_NE(side, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_GT(side->Size().y, root->Size().y) << "its own drift comes on top of the root's";
}

TEST_F(ShotSetup, APlayersBallStopsAtAWallItWouldOtherwiseSkipThrough) {
    // 222 units per second is 3.7 units a frame: more than the ball and the wall's
    // thickness together, so a ball without its sweep meets the wall or not depending on
    // where it started. From every start over one frame's travel, it must end on the wall.
    Object* wall = game.Scene().Instantiate(C().WallStatic, {0, 0, 0}, {});
    wall->SetLocalScale({40, 1, 1});
    game.Step(2);  // the wall's collider has joined the world
    std::vector<eng::Ref<Object>> balls;
    const float wallY = wall->Position().y;
    for (int i = 0; i < 10; ++i)
        balls.emplace_back(Fire(C().WeaponBlastBall, WeaponBaseS::OwnerTypes::Player, 222,
                                {-18.0f + 4.0f * float(i), wallY - 20.0f - 0.4f * float(i), 0}));
    std::vector<float> highest(balls.size(), -1e9f);
    for (int frame = 0; frame < 40; ++frame) {
        for (size_t i = 0; i < balls.size(); ++i)
            if (balls[i]) highest[i] = std::max(highest[i], balls[i]->Position().y);
        game.Step();
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        EXPECT_FALSE(balls[i]) << "ball " << i << " ended";
        EXPECT_LT(highest[i], wallY + 6.0f)
            << "ball " << i << " got past the wall";  // it only falls
    }
}

TEST_F(ShotSetup, ColoursAndTheFirersBallEffectArePutOn) {
    using Owner = WeaponBaseS::OwnerTypes;
    const eng::Template& halo = C().VfxBlastBall[0];
    Object* ball = Fire(C().WeaponBlastBall, Owner::Player, 222, {0, -20, 0}, 0, &halo);
    Object* pulse = Fire(C().WeaponLaserPulse, Owner::Player, 222);
    game.Step();

    Object* look = ball->FindChild(halo.name);
    ASSERT_NE(look, nullptr) << "the effect rides on the ball";
    int sprites = 0;
    for (const auto& comp : look->Components())
        if (auto* s = dynamic_cast<eng::SpriteRenderer*>(comp.get())) {
            EXPECT_EQ(s->color.WithAlpha(1), kSecond.WithAlpha(1));
            EXPECT_GT(s->color.a, 0.0f) << "the template's opacity stays";
            ++sprites;
        }
    EXPECT_GE(sprites, 1);
    auto* bloom = ball->FindChild("SpriteBloom")->Get<eng::SpriteRenderer>();
    EXPECT_EQ(bloom->color.WithAlpha(1), kFirst.WithAlpha(1));

    auto* bolt = pulse->FindChild("Bolt")->Get<eng::SpriteRenderer>();
    EXPECT_EQ(bolt->color.WithAlpha(1), kFirst.WithAlpha(1));

    // A shot fired with one colour uses it for both.
    Object* single = Fire(C().WeaponBlastBall, Owner::Enemy, 30, {0, 20, 0}, 180, &halo, {kFirst});
    game.Step();
    for (const auto& comp : single->FindChild(halo.name)->Components())
        if (auto* s = dynamic_cast<eng::SpriteRenderer*>(comp.get())) {
            EXPECT_EQ(s->color.WithAlpha(1), kFirst.WithAlpha(1));
        }
}

}  // namespace
