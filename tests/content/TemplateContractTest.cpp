// Every template of the content meets what the game's code expects of it: names that the
// contact rules test, tags that a level clear looks for, children by index and by name,
// the components each behaviour reads, colliders on the right physics layers, and
// counts that the random choices divide evenly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundFxS.h"
#include "boss/BossPartS.h"
#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "content/ShotSetupS.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteFollowS.h"
#include "enemies/RouteS.h"
#include "enemies/WallDoubleS.h"
#include "enemies/WallMovingS.h"
#include "enemies/WallStaticS.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponBlastBallS.h"
#include "projectiles/WeaponDoubleBallS.h"
#include "projectiles/WeaponLaserBeamS.h"
#include "projectiles/WeaponLaserPulseS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "projectiles/WeaponTripleBallS.h"
#include "support/LogCapture.h"

namespace {

using eng::Object;
using eng::Template;

// The tests share this one content object, so a template can be recognised by its address, as the
// boss test does when it compares the boss's weapons with the content's own.
const content::Content& C() {
    return content::Get();
}

// Templates are built into a scene that never runs a frame: structure only.
class TemplateContract : public ::testing::Test {
protected:
    // Places the template with its own position and rotation. The scene owns the result and keeps
    // it until the fixture ends, so tests may hold plain pointers and build many objects without
    // removing them.
    Object* Make(const Template& t) { return scene.Instantiate(t); }

    // Declared before the scene and so destroyed after it: the capture is still there while the
    // scene takes its objects down.
    test::LogCapture log;
    eng::Scene scene;
};

// Every object in the subtree, the root first.
void Walk(Object& o, const std::function<void(Object&)>& f) {
    // The parent is visited before its children, so lists built with this function start at the
    // root whenever the root itself qualifies.
    f(o);
    for (Object* c : o.Children()) Walk(*c, f);
}

// Searches the whole subtree, the root included. An object is listed once even if it holds several
// colliders, and the list is empty when there are none, so callers check for that before they
// loop.
std::vector<Object*> WithColliders(Object& root) {
    std::vector<Object*> found;
    Walk(root, [&](Object& o) {
        if (o.Get<eng::Collider>()) found.push_back(&o);
    });
    return found;
}

// Gives null both when the child is absent and when it has no particle system, so one check by the
// caller covers the two cases.
const eng::ParticleSystem* Particles(Object& root, const char* child) {
    Object* o = root.FindChild(child);
    return o ? o->Get<eng::ParticleSystem>() : nullptr;
}

// ---- Projectiles ----

struct ShotCase {
    const char* label;
    // A function instead of a plain address: the table is filled before main runs, and this way
    // the content is first asked for inside a test.
    const Template* (*get)();
};

const ShotCase kShots[] = {
    {"BlastBall", [] { return &C().WeaponBlastBall; }},
    {"DoubleBall", [] { return &C().WeaponDoubleBall; }},
    {"TripleBall", [] { return &C().WeaponTripleBall; }},
    {"LaserBeam", [] { return &C().WeaponLaserBeam; }},
    {"LaserPulse", [] { return &C().WeaponLaserPulse; }},
    {"Rocket", [] { return &C().WeaponRocketAuto; }},
    {"BossLaserAngle", [] { return &C().BossLaserAngle; }},
    {"BossBlastBomb", [] { return &C().BossBlastBomb; }},
};

// Covers what the contact rules need of a shot: the tag on the root, and on each touching object a
// weapon base, a shot layer and the setup component in last place.
TEST_F(TemplateContract, EveryProjectileIsTaggedWeaponHasItsBaseAndTriggersOnAShotLayer) {
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(c.label);
        Object* shot = Make(*c.get());
        EXPECT_EQ(shot->Tag(), "Weapon");
        // The common component on the root, or (sweeping laser) on its child 0.
        Object* base = shot->Get<WeaponBaseS>() ? shot : shot->Child(0);
        ASSERT_NE(base, nullptr);
        EXPECT_NE(base->Get<WeaponBaseS>(), nullptr);
        auto colliders = WithColliders(*shot);
        // Without this check a shot that has no collider at all would pass, because the loop below
        // would have nothing to test.
        ASSERT_FALSE(colliders.empty());
        for (Object* o : colliders) {
            EXPECT_NE(o->Get<WeaponBaseS>(), nullptr) << o->Name() << " touches without a base";
            // Either side's layer will do here, since the template does not know who will fire it;
            // the setup component moves the shot to its firer's layer when it starts.
            EXPECT_TRUE(o->Layer() == content::kPlayerShot || o->Layer() == content::kEnemyShot)
                << o->Name();
            // Added last, so it reads what the firer and the root have set.
            EXPECT_EQ(o->Components().back().get(), o->Get<content::ShotSetupS>()) << o->Name();
        }
    }
}

// Keeps the six weapons within playable limits and apart from each other. The time between shots
// is taken as AnimationTime plus FireRate, so a change to either field can break these bounds.
TEST_F(TemplateContract, PlayerShotsHaveTuningThatMakesEachWeaponDistinct) {
    struct Tuning {
        const Template* t;
        float interval;  // AnimationTime + FireRate
    };
    const Tuning tunings[] = {{&C().WeaponBlastBall, 0},  {&C().WeaponDoubleBall, 0},
                              {&C().WeaponTripleBall, 0}, {&C().WeaponLaserBeam, 0},
                              {&C().WeaponLaserPulse, 0}, {&C().WeaponRocketAuto, 0}};
    // Equal intervals merge in the set, so its size is the number of different firing rates. Six
    // weapons with at least four rates leave room for two to share a rate with another.
    std::set<float> intervals;
    for (const Tuning& t : tunings) {
        SCOPED_TRACE(t.t->name);
        auto* w = Make(*t.t)->Get<WeaponBaseS>();
        const float interval = w->AnimationTime + w->FireRate;
        // A firing routine that never waits would fire every frame; one that waits a
        // second or more would feel broken.
        EXPECT_GT(interval, 0.1f);
        EXPECT_LT(interval, 1.0f);
        EXPECT_GT(w->PositionShift.y, 1.5f) << "shots must leave ahead of the ship's nose";
        intervals.insert(interval);
    }
    EXPECT_GE(intervals.size(), 4u) << "the weapons should not all fire at one rate";
    // A beam lives AnimationTime seconds: long enough to see, shorter than its interval.
    auto* beam = Make(C().WeaponLaserBeam)->Get<WeaponBaseS>();
    EXPECT_GT(beam->AnimationTime, 0.1f);
    // A beam is meant to stay for its whole AnimationTime, so a hit must not end it early.
    EXPECT_FALSE(beam->SelfDestroyOnHit);
    EXPECT_GT(Make(C().WeaponRocketAuto)->Get<WeaponBaseS>()->Damage, 0.0f);
}

// Recolouring reaches parts by child name or index, so renaming or reordering children in a
// template breaks it. This test holds the names and positions that the projectile classes rely on.
TEST_F(TemplateContract, ProjectileKindsFindTheChildrenTheyRecolour) {
    Object* ball = Make(C().WeaponBlastBall);
    EXPECT_NE(ball->Get<WeaponBlastBallS>(), nullptr);
    ASSERT_NE(ball->FindChild("SpriteBloom"), nullptr);
    EXPECT_NE(ball->FindChild("SpriteBloom")->Get<eng::SpriteRenderer>(), nullptr);

    // Double and triple roots: side balls as children 0 and 1, each a whole blast ball.
    for (const Template* t : {&C().WeaponDoubleBall, &C().WeaponTripleBall}) {
        SCOPED_TRACE(t->name);
        Object* root = Make(*t);
        // Only children 0 and 1 have to be side balls; further children may follow, but nothing
        // may be put in front of these two.
        ASSERT_GE(root->ChildCount(), 2);
        for (int i = 0; i < 2; ++i) {
            Object* side = root->Child(i);
            EXPECT_NE(side->Get<WeaponBaseS>(), nullptr);
            EXPECT_NE(side->Get<WeaponBlastBallS>(), nullptr);
            ASSERT_NE(side->FindChild("SpriteBloom"), nullptr);
        }
    }
    EXPECT_NE(Make(C().WeaponDoubleBall)->Get<WeaponDoubleBallS>(), nullptr);
    EXPECT_NE(Make(C().WeaponTripleBall)->Get<WeaponTripleBallS>(), nullptr);

    struct GradientCase {
        const Template* t;
        const char* child;
        // The least number of colour keys the gradient must already have. More are allowed.
        size_t keys;
    };
    const GradientCase gradients[] = {{&C().WeaponLaserBeam, "Vfx1", 2},
                                      {&C().BossLaserAngle, "Vfx1", 2},
                                      {&C().WeaponLaserPulse, "Vfx3", 3}};
    for (const GradientCase& g : gradients) {
        SCOPED_TRACE(g.t->name);
        const eng::ParticleSystem* ps = Particles(*Make(*g.t), g.child);
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->colorOverLifetime.enabled) << "recolouring skips a disabled module";
        EXPECT_GE(ps->colorOverLifetime.color.GetColorKeys().size(), g.keys);
    }
    EXPECT_NE(Make(C().WeaponLaserBeam)->Get<WeaponLaserBeamS>(), nullptr);
    EXPECT_NE(Make(C().WeaponLaserPulse)->Get<WeaponLaserPulseS>(), nullptr);

    Object* rocket = Make(C().WeaponRocketAuto);
    EXPECT_TRUE(rocket->Name().starts_with("WeaponRocketAuto"));
    EXPECT_NE(rocket->Get<WeaponRocketAutoS>(), nullptr);
    ASSERT_NE(rocket->FindChild("Rocket"), nullptr);
    ASSERT_NE(rocket->FindChild("Rocket")->FindChild("Body"), nullptr);
    int coloured = 0;
    // The body keeps its own look and is left out. The other parts must each have a mesh, and the
    // count below makes sure there is at least one, since a rocket with only a body would pass
    // this loop untested.
    for (Object* part : rocket->FindChild("Rocket")->Children())
        if (part->Name() != "Body") {
            EXPECT_NE(part->Get<eng::MeshRenderer>(), nullptr) << part->Name();
            ++coloured;
        }
    EXPECT_GE(coloured, 1);
    EXPECT_NE(Particles(*rocket, "EngineFlame"), nullptr);
}

// The two weapons differ in where the weapon base sits: on child 0 for the laser, whose root
// carries the sweep, and on the root for the bomb. Both start on the enemy's shot layer.
TEST_F(TemplateContract, BossWeaponsCarryTheirComponentsWhereTheBossLooksForThem) {
    Object* laser = Make(C().BossLaserAngle);
    EXPECT_NE(laser->Get<BossWpnLaserAngleS>(), nullptr);
    ASSERT_GE(laser->ChildCount(), 1);
    EXPECT_NE(laser->Child(0)->Get<WeaponBaseS>(), nullptr);
    EXPECT_NE(laser->Child(0)->Get<eng::Collider>(), nullptr);
    EXPECT_EQ(laser->Child(0)->Layer(), content::kEnemyShot);

    Object* bomb = Make(C().BossBlastBomb);
    EXPECT_NE(bomb->Get<WeaponBaseS>(), nullptr);
    EXPECT_NE(bomb->Get<BossWpnBlastBombS>(), nullptr);
    EXPECT_EQ(bomb->Layer(), content::kEnemyShot);
}

// ---- The player's ship ----

TEST_F(TemplateContract, ShipHasItsTriggerVisiblePartsShieldAndEveryTemplate) {
    Object* ship = Make(C().Player);
    EXPECT_TRUE(ship->Name().starts_with("Player"));
    EXPECT_EQ(ship->Position(), C().Player.position);
    ASSERT_NE(ship->Get<eng::Collider>(), nullptr) << "the ship's trigger is on its root";
    EXPECT_EQ(ship->Layer(), content::kPlayer);
    auto* p = ship->Get<PlayerS>();
    ASSERT_NE(p, nullptr);

    // Children 0 and 1 are the visible parts and the shield must be neither of them, so the ship
    // needs at least three children.
    ASSERT_GE(ship->ChildCount(), 3);
    for (int i = 0; i < 2; ++i) {
        int meshes = 0;
        // Counts meshes in the child's whole subtree, so the part may be a plain group with its
        // meshes further down.
        Walk(*ship->Child(i), [&](Object& o) { meshes += o.Get<eng::MeshRenderer>() ? 1 : 0; });
        EXPECT_GT(meshes, 0) << "child " << i << " is a visible part of the ship";
    }
    LevelDirectorS* d = ship->Get<LevelDirectorS>();
    ASSERT_NE(d, nullptr) << "the level's director rides on the ship";
    // The shield is an object inside the ship and not a template. It has to be a direct child and
    // switched off, so that a new ship starts without it.
    ASSERT_TRUE(p->Shield);
    EXPECT_EQ(p->Shield->Parent(), ship);
    EXPECT_FALSE(p->Shield->ActiveSelf());
    EXPECT_NE(p->Shield.get(), ship->Child(0));
    EXPECT_NE(p->Shield.get(), ship->Child(1));

    // Weapon templates are read from the player component, and those for enemies, walls, routes,
    // loot and the boss from the director. A new template field on either should be added here, or
    // a forgotten assignment goes unnoticed.
    const eng::TemplatePtr templates[] = {p->WeaponBlastBall,
                                          p->WeaponTripleBall,
                                          p->WeaponDoubleBall,
                                          p->WeaponLaserBeam,
                                          p->WeaponLaserPulse,
                                          p->WeaponRocketAuto,
                                          d->Enemy,
                                          d->WallStatic,
                                          d->WallMoving,
                                          d->WallDouble,
                                          d->RouteSineWave,
                                          d->RouteAngleLeft,
                                          d->RouteAngleRight,
                                          d->RouteCircleLeft,
                                          d->RouteCircleRight,
                                          d->Loot,
                                          d->Asteroid,
                                          d->Boss};
    for (eng::TemplatePtr t : templates) EXPECT_NE(t, nullptr);
    EXPECT_GE(p->PrefabVfxExplosions.size(), 2u);
    EXPECT_GE(p->PrefabsVfxBlastBall.size(), 3u);
    // A draw of 0 to 99 is shared out in equal blocks. Four effects get 25 draws each, but three
    // would get 33 each and leave draw 99 with none, so the count must divide 100.
    EXPECT_EQ(100 % p->PrefabsVfxBlastBall.size(), 0u) << "every draw 0..99 finds an effect";
}

// ---- Enemies ----

TEST_F(TemplateContract, EnemyFliesDownWithNineModelsWhoseRootsAreItsColliders) {
    Object* enemy = Make(C().Enemy);
    auto* e = enemy->Get<EnemyS>();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(enemy->Get<RouteFollowS>(), nullptr);
    // Turned 180 degrees about z: its up axis points down the screen.
    EXPECT_NEAR(enemy->Rotation().Up().y, -1.0f, 1e-5f);
    EXPECT_GE(e->VfxExplosions.size(), 2u);
    EXPECT_GE(e->PrefabsVfxBlastBall.size(), 1u);

    const eng::TemplatePtr models[] = {
        e->PrefabSpaceship2, e->PrefabSpaceship3, e->PrefabSpaceship4,
        e->PrefabSpaceship5, e->PrefabSpaceship6, e->PrefabSpaceship7,
        e->PrefabSpaceship8, e->PrefabSpaceship9, e->PrefabSpaceship10};
    // A template assigned to two slots appears once in the set, so a copied assignment shows as a
    // size of 8.
    std::set<eng::TemplatePtr> distinct(std::begin(models), std::end(models));
    EXPECT_EQ(distinct.size(), 9u);
    for (eng::TemplatePtr t : models) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name);
        Object* model = Make(*t);
        EXPECT_TRUE(model->Name().starts_with("Enemy"));
        ASSERT_NE(model->Get<eng::Collider>(), nullptr);
        EXPECT_EQ(model->Layer(), content::kEnemy);
        // The single collider found must be the root's, because the root was just shown to have
        // one. Another on a wing or an engine would be touched as a separate object.
        EXPECT_EQ(WithColliders(*model).size(), 1u) << "only the root is touched";
        ASSERT_GE(model->ChildCount(), 1);
        // The tint is applied to the children of child 0, so that child is a group, and each
        // object directly under it needs a mesh of its own.
        ASSERT_GE(model->Child(0)->ChildCount(), 1) << "the tintable parts";
        for (Object* part : model->Child(0)->Children())
            EXPECT_NE(part->Get<eng::MeshRenderer>(), nullptr) << part->Name();
        // Flames are found by the start of their name among the direct children, so a model may
        // have one or several, and each must be a particle system.
        int flames = 0;
        for (Object* c : model->Children())
            if (c->NameStartsWith("EngineFlame")) {
                EXPECT_NE(c->Get<eng::ParticleSystem>(), nullptr);
                ++flames;
            }
        EXPECT_GE(flames, 1);
    }
}

struct RouteCase {
    const char* label;
    const Template* (*get)();
};

const RouteCase kRoutes[] = {
    {"CircleLeft", [] { return &C().RouteCircleLeft; }},
    {"CircleRight", [] { return &C().RouteCircleRight; }},
    {"SineWave", [] { return &C().RouteSineWave; }},
    {"AngleLeft", [] { return &C().RouteAngleLeft; }},
    {"AngleRight", [] { return &C().RouteAngleRight; }},
};

// Follows each route segment by segment, in child order. Four points make one cubic curve, and the
// end of each curve is carried over to be compared with the start of the next.
TEST_F(TemplateContract, RoutesAreChainsOfCurvesFromTheTopToBelowTheField) {
    for (const RouteCase& r : kRoutes) {
        SCOPED_TRACE(r.label);
        const Template& t = *r.get();
        EXPECT_NEAR(t.position.y, 42.0f, 1e-4f) << "routes begin at the top edge";
        Object* route = Make(t);
        EXPECT_EQ(route->Tag(), "Route");
        ASSERT_GE(route->ChildCount(), 1);
        // End of the segment before. It holds nothing useful on the first pass, which is why the
        // comparison below starts with the second segment.
        eng::Vec3 last;
        for (int i = 0; i < route->ChildCount(); ++i) {
            Object* segment = route->Child(i);
            auto* rs = segment->Get<RouteS>();
            ASSERT_NE(rs, nullptr);
            ASSERT_GE(segment->ChildCount(), 4);
            ASSERT_EQ(rs->Points.size(), 4u);
            // The points must be the segment's own first four children in the same order, so that
            // code reading the points and code reading the children see the same curve.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(rs->Points[size_t(k)].get(), segment->Child(k));
            // Each segment starts where the one before ended: no jumps.
            if (i > 0) {
                EXPECT_LT(eng::Distance(segment->Child(0)->Position(), last), 1e-3f);
            }
            last = segment->Child(3)->Position();
        }
        // After the loop this is the end of the last segment, and so of the whole route.
        EXPECT_LT(last.y, -42.0f) << "a ship ends only below the field";
    }
}

TEST_F(TemplateContract, CircleRoutesSweepAcrossTheFieldTowardsTheOtherSide) {
    // A ship entering right of the centre takes CircleLeft and sweeps left; the curve
    // stays inside the field for every entry point the spawner uses (x within ±21.6).
    struct Sweep {
        const Template* t;
        float entryX;
        // Multiplied into the distance travelled, so that progress towards the far side is
        // positive for both kinds of route.
        float direction;  // −1 left, +1 right
    };
    const Sweep sweeps[] = {{&C().RouteCircleLeft, 0.1f, -1},
                            {&C().RouteCircleLeft, 21.6f, -1},
                            {&C().RouteCircleRight, 0.0f, 1},
                            {&C().RouteCircleRight, -21.6f, 1}};
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.t->name + " at x " + std::to_string(s.entryX));
        // Only x is replaced, as for a ship entering at that place; the height and the turn stay
        // those of the template.
        Object* route = scene.Instantiate(*s.t, {s.entryX, s.t->position.y, 0}, s.t->rotation);
        float furthest = 0;
        for (Object* segment : route->Children()) {
            eng::Vec3 p[4];
            for (int k = 0; k < 4; ++k) p[k] = segment->Child(k)->Position();
            // Samples the curve about twenty times. Rounding in the repeated sum can leave out t =
            // 1, which costs little: that point is the start of the next segment or, on the last
            // one, lies below the field.
            for (float t = 0; t <= 1.0f; t += 0.05f) {
                const eng::Vec3 b = RouteS::Bezier(p[0], p[1], p[2], p[3], t);
                // Below the bottom edge a route may swing out as far as it likes, so the side
                // limit holds only above it.
                if (b.y > -42.0f) {
                    EXPECT_LT(std::fabs(b.x), 23.6f);
                }
                // Entering at 21.6 and sweeping left, a point at x = 5 gives (5 - 21.6) * -1 =
                // 16.6 units of progress. The largest value over all segments is kept.
                furthest = std::max(furthest, (b.x - s.entryX) * s.direction);
            }
        }
        EXPECT_GT(furthest, 15.0f) << "the route crosses a good part of the field";
        EXPECT_EQ(route->Child(0)->Get<RouteS>()->RouteType, s.direction < 0
                                                                 ? RouteS::RouteTypes::CircleLeft
                                                                 : RouteS::RouteTypes::CircleRight);
    }
}

// ---- Walls, rocks, loot ----

TEST_F(TemplateContract, EveryWallColliderIsNamedWallOnTheWallLayer) {
    for (const Template* t : {&C().WallStatic, &C().WallMoving, &C().WallDouble}) {
        SCOPED_TRACE(t->name);
        Object* wall = Make(*t);
        auto colliders = WithColliders(*wall);
        ASSERT_FALSE(colliders.empty());
        // The check covers the whole subtree, so for the double wall it reaches the two halves as
        // well as the root.
        for (Object* o : colliders) {
            EXPECT_TRUE(o->NameStartsWith("Wall")) << o->Name();
            EXPECT_EQ(o->Layer(), content::kWall);
        }
    }
    // The spawner tints the root's own mesh of the single walls and stretches it along x.
    for (const Template* t : {&C().WallStatic, &C().WallMoving})
        EXPECT_NE(Make(*t)->Get<eng::MeshRenderer>(), nullptr) << t->name;
    EXPECT_NE(Make(C().WallStatic)->Get<WallStaticS>(), nullptr);
    EXPECT_NE(Make(C().WallMoving)->Get<WallMovingS>(), nullptr);

    Object* pair = Make(C().WallDouble);
    EXPECT_NE(pair->Get<WallDoubleS>(), nullptr);
    ASSERT_GE(pair->ChildCount(), 2);
    // The halves stand on either side of the root, mirrored about it, so moving the root moves the
    // gap between them. Child 0 must be the left one.
    EXPECT_LT(pair->Child(0)->LocalPosition().x, -15.0f);
    EXPECT_GT(pair->Child(1)->LocalPosition().x, 15.0f);
    EXPECT_NEAR(pair->Child(0)->LocalPosition().x, -pair->Child(1)->LocalPosition().x, 1e-5f);
    for (int i = 0; i < 2; ++i) EXPECT_NE(pair->Child(i)->Get<eng::MeshRenderer>(), nullptr);
}

TEST_F(TemplateContract, AsteroidIsABodyWithModelsWhoseRootsAreItsColliders) {
    Object* rock = Make(C().Asteroid);
    auto* a = rock->Get<AsteroidS>();
    ASSERT_NE(a, nullptr);
    auto* body = rock->Get<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Its drift is the push over its mass: 22 units of push should give a speed the
    // player can read and dodge (a few to about 15 units per second).
    EXPECT_GT(22.0f / body->Mass(), 4.0f);
    // Together the two bounds keep the mass between 22 / 16 = 1.375 and 22 / 4 = 5.5.
    EXPECT_LT(22.0f / body->Mass(), 16.0f);
    EXPECT_GE(a->VfxExplosions.size(), 2u);
    // Has to stop the test when the list is empty, because the next line divides by its size.
    ASSERT_FALSE(a->Models.empty());
    EXPECT_EQ(100 % a->Models.size(), 0u) << "every draw 0..99 must find a model";
    // Five models give each one 20 of the 100 draws.
    EXPECT_EQ(a->Models.size(), 5u);
    for (eng::TemplatePtr t : a->Models) {
        SCOPED_TRACE(t->name);
        Object* model = Make(*t);
        EXPECT_TRUE(model->NameStartsWith("Asteroid"));
        EXPECT_NE(model->Get<eng::Collider>(), nullptr);
        EXPECT_EQ(model->Layer(), content::kEnemy);
        ASSERT_GE(model->ChildCount(), 1);
        EXPECT_NE(model->Child(0)->Get<eng::MeshRenderer>(), nullptr) << "the part it tints";
    }
}

// A loot object carries all its looks at once and starts with none showing, so a look left
// switched on in the template would appear together with the chosen one.
TEST_F(TemplateContract, LootHoldsSevenInactiveLooksByName) {
    Object* loot = Make(C().Loot);
    EXPECT_TRUE(loot->NameStartsWith("Loot"));
    EXPECT_NE(loot->Get<LootS>(), nullptr);
    EXPECT_NE(loot->Get<eng::Collider>(), nullptr);
    EXPECT_EQ(loot->Layer(), content::kLoot);
    for (const char* name : {"BlastBall", "DoubleBall", "TripleBall", "LaserBeam", "LaserPulse",
                             "Rocket", "RocketSalvo"}) {
        Object* look = loot->FindChild(name);
        ASSERT_NE(look, nullptr) << name;
        // Tests the look's own switch and not that of its parent, so it holds whatever the state
        // of the loot object.
        EXPECT_FALSE(look->ActiveSelf()) << name;
        int meshes = 0;
        Walk(*look, [&](Object& o) { meshes += o.Get<eng::MeshRenderer>() ? 1 : 0; });
        EXPECT_GT(meshes, 0) << name;
    }
}

// ---- The boss ----

TEST_F(TemplateContract, BossHasItsWeaponsModelsAndColliderChildrenNamedBoss) {
    Object* boss = Make(C().Boss);
    auto* b = boss->Get<BossS>();
    ASSERT_NE(b, nullptr);
    // These compare addresses: the boss must point at the content's own templates, and an equal
    // copy would fail.
    EXPECT_EQ(b->WeaponLaserAngle, &C().BossLaserAngle);
    EXPECT_EQ(b->WeaponBlastBomb, &C().BossBlastBomb);
    EXPECT_EQ(b->WeaponBlastBall, &C().WeaponBlastBall);
    EXPECT_EQ(b->WeaponLaserPulse, &C().WeaponLaserPulse);
    EXPECT_GE(b->PrefabsVfxBlastBall.size(), 1u);
    EXPECT_GE(b->VfxExplosions.size(), 2u);
    ASSERT_GE(b->Models.size(), 3u);
    for (eng::TemplatePtr t : b->Models) {
        SCOPED_TRACE(t->name);
        Object* model = Make(*t);
        EXPECT_TRUE(model->NameStartsWith("Boss"));
        for (Object* o : WithColliders(*model)) {
            EXPECT_TRUE(o->NameStartsWith("Boss")) << o->Name();
            EXPECT_EQ(o->Layer(), content::kEnemy);
            // With the check after the loop that at least one collider exists, this means the
            // model's root is the only object with a collider, and the parts below it have none.
            EXPECT_EQ(o, model) << "colliders sit on the boss's direct child";
        }
        EXPECT_FALSE(WithColliders(*model).empty());
        ASSERT_GE(model->ChildCount(), 1);
        // The parts are the children of child 0, as in the enemy models, and each needs a mesh and
        // a part component. Eight is the minimum, so a model may have more.
        ASSERT_GE(model->Child(0)->ChildCount(), 8);
        for (Object* part : model->Child(0)->Children()) {
            EXPECT_NE(part->Get<eng::MeshRenderer>(), nullptr) << part->Name();
            EXPECT_NE(part->Get<BossPartS>(), nullptr) << part->Name();
        }
    }
}

// ---- Effects and sound ----

TEST_F(TemplateContract, EffectsAndTheSoundObjectHaveWhatTheirUsersNeed) {
    EXPECT_GE(C().VfxExplosions.size(), 2u);
    for (const Template& t : C().VfxExplosions) {
        SCOPED_TRACE(t.name);
        Object* e = Make(t);
        int systems = 0;
        Walk(*e, [&](Object& o) { systems += o.Get<eng::ParticleSystem>() ? 1 : 0; });
        EXPECT_GE(systems, 4) << "fire, sparks, smoke and debris";
        auto* root = e->Get<eng::ParticleSystem>();
        ASSERT_NE(root, nullptr);
        // An explosion removes itself by this action when its system stops. A looping system would
        // not stop on its own, so both settings are needed or finished explosions would pile up in
        // the scene.
        EXPECT_EQ(root->main.stopAction, eng::ParticleSystem::StopAction::Destroy);
        EXPECT_FALSE(root->main.looping);
    }
    EXPECT_GE(C().VfxBlastBall.size(), 3u);
    for (const Template& t : C().VfxBlastBall) {
        int sprites = 0;
        Walk(*Make(t), [&](Object& o) {
            // Goes through the component list because one object can hold several sprite
            // renderers, and Get would return only one. Each additive sprite adds 1 to the count
            // and the others add 0.
            for (const auto& c : o.Components())
                if (auto* s = dynamic_cast<eng::SpriteRenderer*>(c.get())) sprites += s->additive;
        });
        EXPECT_GE(sprites, 1) << t.name << " should add light";
    }
    Object* sound = Make(C().SoundFx);
    EXPECT_NE(sound->Get<eng::AudioSource>(), nullptr);
    EXPECT_NE(sound->Get<SoundFxS>(), nullptr);
}

TEST(ContentAudio, EightEffectsAreMadeAndSongsAreNamedInTheirFormat) {
    const content::Content& c = C();
    const eng::AudioClip* clips[] = {&c.SfxExplosion1,       &c.SfxExplosion2,
                                     &c.SfxWeaponBlastBall,  &c.SfxWeaponLaserBeam,
                                     &c.SfxWeaponDoubleBall, &c.SfxWeaponLaserPulse,
                                     &c.SfxWeaponTripleBall, &c.SfxWeaponRocket};
    // Collects names, so two effects with the same name fail even if their samples differ.
    std::set<std::string> names;
    for (const eng::AudioClip* clip : clips) {
        EXPECT_FALSE(clip->samples.empty()) << clip->name;
        EXPECT_GT(clip->Length(), 0.02f) << clip->name;
        names.insert(clip->name);
    }
    EXPECT_EQ(names.size(), 8u) << "every effect is its own sound";
    ASSERT_GE(c.Songs.size(), 2u) << "the playlist never repeats a song, so it needs two";
    // Only the name and format of a song are checked, since songs become streams later and hold no
    // samples, while the effects above must have theirs already.
    for (const auto& song : c.Songs) {
        EXPECT_FALSE(song->name.empty());
        EXPECT_GT(song->sampleRate, 0);
        EXPECT_GT(song->channels, 0);
    }
}

}  // namespace
