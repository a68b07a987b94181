// How each kind of shot flies, takes its colours and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "support/MiniScene.h"

namespace {

using eng::Color;
using eng::Vec3;
using Owner = WeaponBaseS::OwnerTypes;
using test::MiniScene;

// Both colours differ from each other and from white, so a check can tell whether a part took the
// first entry of a shot's list, the second, or neither.
const Color kC0{0.9f, 0.1f, 0.2f};
const Color kC1{0.1f, 0.8f, 0.3f};
// Expected positions are built from the scene's own frame length. The worked figures in these
// tests fit a frame of 0.025 s: speed 100 at half slope climbs 100 × 0.5 × 0.025 = 1.25 units.
constexpr float kDt = MiniScene::kDt;

// A shot armed the way every firer arms one, in the creating frame.
eng::Object* Fire(MiniScene& m, const eng::Template& t, Vec3 position, float angle,
                  eng::Object* owner, int speed, std::vector<Color> colors = {kC0, kC1},
                  float damage = 0) {
    // The tests rely on this only arming the shot. Movement, recolouring and the search for a
    // target show up after the next Step, so a test can still change the shot or its parts in
    // between.
    ShotDefinition shot;
    shot.side = Owner::Player;
    shot.owner = owner;
    shot.speed = speed;
    shot.effect = &m.vfx1;
    shot.colors = std::move(colors);
    shot.damage = damage;
    shot.position = position;
    // The angle is in degrees and turns counterclockwise from straight up: 90 points a shot to −x,
    // −60 points it up and to the right.
    shot.rotation = eng::Quat::AboutZ(angle);
    // A raw pointer is enough while the shot lives. Tests that expect it to end keep it in an
    // eng::Ref instead, which turns false once the object is gone.
    return &FireShot(m.scene, t, shot)->GetObject();
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each test gets a fresh scene and a plain object to stand as the owner. The gun must stay
// declared after the scene, because its initialiser creates it there.
class ProjectileTest : public ::testing::Test {
protected:
    MiniScene mini;
    eng::Object* gun = mini.scene.CreateObject("Gun");
};

// ---- Blast ball and laser pulse: straight flight and the strict bounds ----

struct BoundCase {
    Vec3 position;
    bool ballSurvives;
    bool pulseSurvives;  // a pulse has no side test
};

// googletest finds this by argument lookup and uses it to print a failing parameter. The z value
// is left out because it is 0 in every row.
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << "(" << c.position.x << ", " << c.position.y << ")";
}

// Parameterised tests cannot share the plain fixture above, so the test body builds its own scene
// and gun.
class BoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundsTest, BallEndsPastAnyBoundPulseOnlyPastTopOrBottom) {
    // The play field is x in ±23.625, y in ±42 (540 x 960 pixels, orthographic size 42).
    const BoundCase& c = GetParam();
    MiniScene mini;
    eng::Object* gun = mini.scene.CreateObject("Gun");
    // Speed 0 keeps both shots on the tested point, so the outcome depends on the position alone
    // and not on a frame of movement.
    eng::Ref<eng::Object> ball = Fire(mini, mini.blastBall, c.position, 0, gun, 0);
    eng::Ref<eng::Object> pulse = Fire(mini, mini.laserPulse, c.position, 0, gun, 0);
    mini.Step();
    EXPECT_EQ(bool(ball), c.ballSurvives);
    EXPECT_EQ(bool(pulse), c.pulseSurvives);
}

// A shot exactly on a bound survives: 23.625 is 42 × 540 / 960 and has an exact float value, so
// the rows on the edge do not depend on rounding. The row at x = 40 shows that a pulse far past
// the side still lives.
INSTANTIATE_TEST_SUITE_P(Table, BoundsTest,
                         ::testing::Values(BoundCase{{23.625f, 0, 0}, true, true},
                                           BoundCase{{23.63f, 0, 0}, false, true},
                                           BoundCase{{-23.63f, 0, 0}, false, true},
                                           BoundCase{{-23.625f, -42, 0}, true, true},
                                           BoundCase{{0, 42, 0}, true, true},
                                           BoundCase{{0, 42.01f, 0}, false, false},
                                           BoundCase{{0, -42.01f, 0}, false, false},
                                           BoundCase{{40, 10, 0}, false, true}));

TEST_F(ProjectileTest, BallFliesAlongItsVectorInItsOwnFrameAndTakesItsColour) {
    // Turned by 90 degrees its up axis points to −x: 40 units per second, one frame.
    eng::Object* ball = Fire(mini, mini.blastBall, {5, 0, 0}, 90, gun, 40);
    mini.Step();
    // One frame at speed 40 covers 40 × 0.025 = 1 unit, so the ball ends at x = 4.
    ExpectNear(ball->Position(), {5 - 40 * kDt, 0, 0});
    // Fire does not fill in this flag, so the check covers a value that the test did not choose.
    EXPECT_TRUE(ball->Get<WeaponBaseS>()->SelfDestroyOnHit);
    EXPECT_EQ(ball->FindChild("SpriteBloom")->Get<eng::SpriteRenderer>()->color, kC0);
}

TEST_F(ProjectileTest, PulseCrossingASideFliesOnUntilItPassesTheTop) {
    // 60 degrees to the right of straight up, from near the right edge: 1.25 units up
    // per frame.
    eng::Ref<eng::Object> pulse = Fire(mini, mini.laserPulse, {20, 0, 0}, -60, gun, 100);
    bool passedSide = false;
    float lastY = 0;
    // The pulse starts at x = 20 and gains about 2.17 units a frame, so it passes 23.625 in its
    // second frame, long before the top. The limit of 400 frames turns a pulse that never ends
    // into a failure instead of a hang.
    for (int frame = 0; pulse && frame < 400; ++frame) {
        passedSide = passedSide || pulse->Position().x > mini.Game()->GameMaxX();
        // The height has to be read before the step, because the object may be gone after it.
        lastY = pulse->Position().y;
        mini.Step();
    }
    EXPECT_FALSE(pulse);
    EXPECT_TRUE(passedSide);
    EXPECT_LE(lastY, mini.Game()->GameMaxY());
    // Together with the check above, this pins the end to the very frame of the crossing: 33
    // frames reach 41.25, still inside, and the next one would reach 42.5.
    EXPECT_GT(lastY + 100 * 0.5f * kDt, mini.Game()->GameMaxY()) << "gone on passing the top";
}

// All three shots have a speed above zero and the pause comes before their first frame, so this
// also covers a shot whose first frame falls in a pause.
TEST_F(ProjectileTest, NoKindMovesWhilePaused) {
    eng::Object* ball = Fire(mini, mini.blastBall, {0, 0, 0}, 0, gun, 100);
    eng::Object* pulse = Fire(mini, mini.laserPulse, {5, 0, 0}, 0, gun, 100);
    eng::Object* rocket = Fire(mini, mini.rocket, {-5, 0, 0}, 0, gun, 55);
    mini.Game()->PauseGame();
    mini.Step(5);
    ExpectNear(ball->Position(), {0, 0, 0});
    ExpectNear(pulse->Position(), {5, 0, 0});
    ExpectNear(rocket->Position(), {-5, 0, 0});
}

// ---- Double and triple roots ----

TEST_F(ProjectileTest, DoubleRootArmsItsSideBallsFromItself) {
    // The damage and both colours go to the root alone. The side balls can only have them after a
    // frame in which the root passes them on.
    eng::Object* root = Fire(mini, mini.doubleBall, {0, 0, 0}, 0, gun, 144, {kC0, kC1}, 1.5f);
    mini.Step();
    // The vectors are not normalised, so a side ball is slightly faster than the root's speed: at
    // 144 one frame moves it 3.6 up and 0.72 sideways.
    const eng::Vec2 vectors[] = {{0.2f, 1}, {-0.2f, 1}};
    for (int i = 0; i < 2; ++i) {
        auto* side = root->Child(i)->Get<WeaponBaseS>();
        EXPECT_EQ(side->OwnerType, Owner::Player);
        // The side balls belong to the firer and not to the root that carries them.
        EXPECT_EQ(side->Owner.get(), gun);
        EXPECT_FLOAT_EQ(side->Damage, 1.5f);
        EXPECT_EQ(side->AmmoSpeed(), 144);
        EXPECT_EQ(side->AmmoVfxPrefab(), &mini.vfx1);
        EXPECT_EQ(side->AmmoColors(), (std::vector<Color>{kC0, kC1}));
        EXPECT_EQ(side->AmmoVector(), vectors[i]);
    }
    // Both side balls moved in the same frame, at the root's speed along their vectors.
    ExpectNear(root->Child(0)->Position(), Vec3{0.2f, 1, 0} * (144 * kDt));
}

// The balls are fired with speed 0 so that they cannot leave the field. Only the explicit Destroy
// calls remove them.
TEST(DoubleRootTest, GoesInTheFrameAfterBothBallsAreGoneAlsoWhilePaused) {
    for (bool paused : {false, true}) {
        MiniScene mini;
        eng::Object* gun = mini.scene.CreateObject("Gun");
        eng::Ref<eng::Object> root = Fire(mini, mini.doubleBall, {0, 0, 0}, 0, gun, 0);
        mini.Step();
        if (paused) mini.Game()->PauseGame();

        eng::Destroy(root->Child(0));
        // Several frames pass here, so a root that merely went late with one ball left would be
        // caught too.
        mini.Step(3);
        EXPECT_TRUE(root) << "one ball left";

        // The index is 0 again because the first ball has left the list of children and the other
        // has moved up.
        eng::Destroy(root->Child(0));
        mini.Step();  // the last ball goes at the end of this frame
        EXPECT_TRUE(root);
        // The root needs one more frame to notice that it has no balls left, and it does so during
        // a pause as well.
        mini.Step();
        EXPECT_FALSE(root) << (paused ? "paused" : "running");
    }
}

// The division drops the remainder: 144 / 6 = 24, 37 / 6 gives 6, and 5 / 6 gives 0, so any root
// speed from 0 to 5 leaves the side balls without speed.
TEST(TripleRootTest, SideBallsDriftAtASixthOfTheSpeedTruncated) {
    struct {
        int speed, sideSpeed;
    } const cases[] = {{144, 24}, {37, 6}, {5, 0}};
    for (const auto& c : cases) {
        MiniScene mini;
        eng::Object* gun = mini.scene.CreateObject("Gun");
        eng::Object* root = Fire(mini, mini.tripleBall, {0, 0, 0}, 0, gun, c.speed, {kC0}, 1.0f);
        mini.Step();
        // Here the left ball comes first, the reverse of the double root's order.
        const eng::Vec2 vectors[] = {{-1, 1}, {1, 1}};
        for (int i = 0; i < 2; ++i) {
            auto* side = root->Child(i)->Get<WeaponBaseS>();
            EXPECT_EQ(side->AmmoSpeed(), c.sideSpeed) << c.speed;
            EXPECT_EQ(side->AmmoVector(), vectors[i]);
            EXPECT_FLOAT_EQ(side->Damage, 1.0f);
        }
    }
}

// ---- Laser beam ----

TEST_F(ProjectileTest, BeamFollowsItsOwnerButNotWhilePausedAndEndsOnTimeThroughAPause) {
    gun->SetPosition({2, -10, 0});
    // The firing position has no effect on where the beam stands after a frame: it is placed at
    // its owner plus the shift.
    eng::Ref<eng::Object> beam = Fire(mini, mini.laserBeam, {0, 0, 0}, 0, gun, 0);
    mini.Step();                               // first frame: AnimationTime 0.5 s starts now
    ExpectNear(beam->Position(), {2, -7, 0});  // PositionShift (0, 3, 0)

    gun->SetPosition({-4, -12, 0});
    mini.Step();
    ExpectNear(beam->Position(), {-4, -9, 0});

    mini.Game()->PauseGame();
    // The owner moves during the pause so that a beam still following it would show up at (6, 3).
    gun->SetPosition({6, 0, 0});
    mini.Step(18);  // 20 frames since the first
    ExpectNear(beam->Position(), {-4, -9, 0});
    EXPECT_TRUE(beam);
    // This is the 21st frame, 20 × 0.025 = 0.5 s after the first. The frame before it was only at
    // 0.475 s.
    mini.Step();
    EXPECT_FALSE(beam) << "0.5 s after its first frame, paused or not";
}

TEST_F(ProjectileTest, BeamWhoseOwnerIsGoneStaysUntilItsTimerEnds) {
    gun->SetPosition({3, 3, 0});
    eng::Ref<eng::Object> beam = Fire(mini, mini.laserBeam, {0, 0, 0}, 0, gun, 0);
    mini.Step();
    // The beam then has nothing to follow and keeps its last place, the gun's (3, 3) plus the
    // shift of 3 upwards.
    eng::Destroy(gun);
    mini.Step(19);
    // The position is read next, so the test must stop here if the beam has already ended.
    ASSERT_TRUE(beam);
    ExpectNear(beam->Position(), {3, 6, 0});
    mini.Step();
    EXPECT_FALSE(beam);
}

// ---- Gradient recolouring ----

TEST_F(ProjectileTest, BeamGradientTakesTwoColoursAtTheOldKeyTimes) {
    eng::Object* beam = Fire(mini, mini.laserBeam, {0, 0, 0}, 0, gun, 0);
    mini.Step();
    const eng::Gradient& g =
        beam->FindChild("Vfx1")->Get<eng::ParticleSystem>()->colorOverLifetime.color;
    // The size is asserted before the keys are indexed, since a shorter list would be read out of
    // range.
    ASSERT_EQ(g.GetColorKeys().size(), 2u);
    EXPECT_EQ(g.GetColorKeys()[0].color, kC0);
    // The firer passes colours without times, so the key keeps the time it had.
    EXPECT_FLOAT_EQ(g.GetColorKeys()[0].time, 0.1f);
    EXPECT_EQ(g.GetColorKeys()[1].color, kC1);
    EXPECT_FLOAT_EQ(g.GetColorKeys()[1].time, 0.8f);
    ASSERT_EQ(g.GetAlphaKeys().size(), 2u);
    EXPECT_FLOAT_EQ(g.GetAlphaKeys()[1].alpha, 0.25f);
}

// With a single colour in the list, both of the first two keys take it. Recolouring never reaches
// a third key, which keeps its colour and its time.
TEST_F(ProjectileTest, PulseGradientTakesOneColourTwiceAndKeepsTheThirdKey) {
    eng::Object* pulse = Fire(mini, mini.laserPulse, {0, 0, 0}, 0, gun, 0, {kC0});
    mini.Step();
    const eng::Gradient& g =
        pulse->FindChild("Vfx3")->Get<eng::ParticleSystem>()->colorOverLifetime.color;
    ASSERT_EQ(g.GetColorKeys().size(), 3u);
    EXPECT_EQ(g.GetColorKeys()[0].color, kC0);
    EXPECT_FLOAT_EQ(g.GetColorKeys()[0].time, 0.0f);
    EXPECT_EQ(g.GetColorKeys()[1].color, kC0);
    EXPECT_FLOAT_EQ(g.GetColorKeys()[1].time, 0.4f);
    EXPECT_EQ(g.GetColorKeys()[2].color, Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(g.GetColorKeys()[2].time, 0.9f);
    EXPECT_FLOAT_EQ(g.GetAlphaKeys()[1].alpha, 0.0f);
}

TEST_F(ProjectileTest, GradientStaysWithTheModuleOffOrWithoutAParticleSystem) {
    eng::Object* beam = Fire(mini, mini.laserBeam, {0, 0, 0}, 0, gun, 0);
    auto* ps = beam->FindChild("Vfx1")->Get<eng::ParticleSystem>();
    // The module is switched off before the first Step, the frame in which the gradient would be
    // recoloured.
    ps->colorOverLifetime.enabled = false;
    // This is a copy on purpose: a reference would follow the live gradient and the comparison
    // below could never fail.
    const eng::Gradient before = ps->colorOverLifetime.color;
    eng::Object* pulse = Fire(mini, mini.laserPulse, {0, 0, 0}, 0, gun, 50, {kC0});
    // The particle system is looked up by its object's name, so a renamed child counts as a
    // missing one. The pulse must bear that and still fly.
    pulse->FindChild("Vfx3")->SetName("SomethingElse");
    mini.Step();
    EXPECT_TRUE(ps->colorOverLifetime.color == before);
    EXPECT_GT(pulse->Position().y, 0) << "the pulse works otherwise";
}

// ---- Homing rocket ----

// A running game whose ship has placed `positions.size()` enemy ships, moved to those
// positions (the test level switch lifts the quota).
struct RocketRange {
    explicit RocketRange(std::vector<Vec3> positions) {
        ship = mini.StartGame(GameS::GameModes::Challenge);
        ship->SetTestLevel(true);
        while (ship->Enemies().size() < positions.size()) mini.StepSeconds(1);
        for (size_t i = 0; i < positions.size(); ++i) {
            // The pointers keep the order of the given positions even after an enemy is destroyed,
            // but the object behind such an entry must not be used any more.
            enemies.push_back(ship->Enemies()[i].get());
            enemies.back()->SetPosition(positions[i]);
        }
        ship->GetObject().SetPosition({0, -30, 0});
    }
    eng::Object* Rocket(Vec3 at, int speed = 55, std::vector<Color> colors = {kC0, kC1}) {
        // The owner is the ship whose list of enemies was arranged above, unlike the plain gun
        // used in the other tests.
        return Fire(mini, mini.rocket, at, 0, &ship->GetObject(), speed, std::move(colors));
    }
    MiniScene mini;
    PlayerS* ship = nullptr;
    std::vector<eng::Object*> enemies;
};

TEST(RocketTest, TakesTheNearestLiveEnemyAndKeepsTheEarlierOnATie) {
    struct Case {
        std::vector<Vec3> enemies;
        int destroyed;  // an entry gone before the rocket starts, or −1
        int expected;
    };
    // Measured from the rocket at the origin, the first row has distances of about 14.1, 5.8 and
    // 36.1, so entry 1 wins. In the tied rows both near enemies are about 7.1 away and the lower
    // index wins.
    const Case cases[] = {
        {{{-10, 10, 0}, {3, 5, 0}, {20, 30, 0}}, -1, 1},
        {{{-10, 10, 0}, {3, 5, 0}, {20, 30, 0}}, 1, 0},  // the nearest is gone
        {{{-5, 5, 0}, {5, 5, 0}, {0, 40, 0}}, -1, 0},    // equal distances: the first
        {{{0, 40, 0}, {5, 5, 0}, {-5, 5, 0}}, -1, 1},
    };
    for (const Case& c : cases) {
        RocketRange r(c.enemies);
        if (c.destroyed >= 0) {
            eng::Destroy(r.enemies[size_t(c.destroyed)]);
            // Destruction takes effect at the end of a frame, so the enemy is really gone before
            // the rocket is fired.
            r.mini.Step();
        }
        auto* rocket = r.Rocket({0, 0, 0})->Get<WeaponRocketAutoS>();
        r.mini.Step();
        EXPECT_EQ(rocket->Target().get(), r.enemies[size_t(c.expected)]);
    }
}

TEST(RocketTest, GivenTargetIsNotSearchedFor) {
    RocketRange r({{3, 5, 0}, {20, 30, 0}});
    eng::Object* shot = r.Rocket({0, 0, 0});
    // The far enemy is set before the rocket's first frame. A search would have picked the near
    // one at index 0.
    shot->Get<WeaponRocketAutoS>()->SetTarget(r.enemies[1]);
    r.mini.Step();
    EXPECT_EQ(shot->Get<WeaponRocketAutoS>()->Target().get(), r.enemies[1]);
}

TEST(RocketTest, HomesSpeedingUpByOneEveryFrameAndFacesItsTarget) {
    RocketRange r({{0, 40, 0}});
    eng::Object* shot = r.Rocket({0, 0, 0}, 55);
    auto* rocket = shot->Get<WeaponRocketAutoS>();
    // The first frame still flies at 55 and the speed rises afterwards, which leaves 65 after ten
    // frames. The way is 595 × 0.025 = 14.875 units, well short of the enemy at 40.
    r.mini.Step(10);
    EXPECT_EQ(rocket->MoveSpeed(), 65);
    // 55 + 56 + ... + 64 units per second, one frame each.
    EXPECT_NEAR(shot->Position().y, 595 * kDt, 1e-3f);

    // The enemy is put level with the rocket, so the direction to it is exactly −x.
    r.enemies[0]->SetPosition({-30, 0.0f + shot->Position().y, 0});
    r.mini.Step();
    // dt × 111 is above 1: the rocket faces its target at once (its up axis to −x).
    ExpectNear(shot->Rotation().Up(), {-1, 0, 0});
}

// The speed also stays at 55 over the four frames: without a target the rocket does not speed up.
TEST(RocketTest, FiredWithSpeedZeroFliesAt55) {
    RocketRange r({});
    eng::Object* shot = r.Rocket({0, 0, 0}, 0);
    r.mini.Step(4);
    EXPECT_EQ(shot->Get<WeaponRocketAutoS>()->MoveSpeed(), 55);
    ExpectNear(shot->Position(), {0, 4 * 55 * kDt, 0}, 1e-3f);
}

TEST(RocketTest, LosingItsTargetKeepsHeadingAndSpeedUntilTopOrBottom) {
    RocketRange r({{-30, 0, 0}});  // to the left: the rocket turns to −x
    eng::Ref<eng::Object> shot = r.Rocket({0, -20, 0});
    auto* rocket = shot->Get<WeaponRocketAutoS>();
    r.mini.Step(3);
    eng::Destroy(r.enemies[0]);
    r.mini.Step();  // a last homing frame; the target goes at the end of it
    // Speed and heading are read after the last homing frame, so all five frames that follow must
    // run in a straight line at constant speed.
    const int speed = rocket->MoveSpeed();
    const Vec3 heading = shot->Rotation().Up();
    const Vec3 from = shot->Position();
    r.mini.Step(5);
    EXPECT_EQ(rocket->MoveSpeed(), speed);
    ExpectNear(shot->Position(), from + heading * (5 * kDt * float(speed)), 1e-3f);

    // Past the side it flies on; only leaving at the top or bottom ends it.
    shot->SetRotation(eng::Quat::AboutZ(90));
    shot->SetPosition({-40, 0, 0});
    r.mini.Step();
    EXPECT_TRUE(shot);
    shot->SetRotation(eng::Quat::Identity());
    // Even at 55 a frame climbs 1.375 units, so the rocket is past 42 after the first of the two
    // steps.
    shot->SetPosition({-40, 41.9f, 0});
    r.mini.Step(2);
    EXPECT_FALSE(shot);
}

TEST(RocketTest, WithOnlyStaleEntriesItHasNoTargetAndFliesStraightUp) {
    RocketRange r({{5, 5, 0}, {-5, 5, 0}});
    // The destroyed ships may still have entries in the ship's list. The rocket has to pass over
    // them and must not take one as its target.
    for (eng::Object* e : r.enemies) eng::Destroy(e);
    r.mini.Step();
    eng::Object* shot = r.Rocket({0, 0, 0});
    r.mini.Step(2);
    EXPECT_FALSE(shot->Get<WeaponRocketAutoS>()->Target());
    ExpectNear(shot->Position(), {0, 2 * 55 * kDt, 0}, 1e-3f);
}

TEST(RocketTest, PartsButTheBodyTakeTheFirstColourTheFlameTheSecond) {
    for (size_t count : {2u, 1u}) {
        RocketRange r({});
        std::vector<Color> colors{kC0, kC1};
        // Cutting the list to one entry leaves just kC0.
        colors.resize(count);
        eng::Object* shot = r.Rocket({0, 0, 0}, 55, colors);
        r.mini.Step();
        eng::Object* parts = shot->FindChild("Rocket");
        const eng::Material& body =
            parts->FindChild("Body")->Get<eng::MeshRenderer>()->GetMaterial();
        EXPECT_EQ(body.color, Color::White()) << "the body keeps its template colour";
        for (const char* name : {"Fins", "Nose"}) {
            const eng::Material& m =
                parts->FindChild(name)->Get<eng::MeshRenderer>()->GetMaterial();
            EXPECT_EQ(m.color, kC0) << name;
            EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f) << name;
        }
        const Color flame =
            shot->FindChild("EngineFlame")->Get<eng::ParticleSystem>()->main.startColor;
        // With one colour the flame stays white. It does not reuse the first colour, as the
        // pulse's gradient does.
        EXPECT_EQ(flame, count == 2 ? kC1 : Color::White()) << count << " colours";
        EXPECT_TRUE(shot->Get<WeaponBaseS>()->SelfDestroyOnHit);
    }
}

}  // namespace
