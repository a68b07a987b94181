/*
 * Sets up single hazards (enemies, asteroids, loot, a boss) in a small running game, with random
 * draws scripted so that results are exact. BuildTemplates fills member templates that point to
 * one another and to those of `mini`; the placing functions instantiate one and then call its Init
 * or set its fields. Placing alone runs no frame, so draws made when an object starts must be
 * queued before the next step, as QuietBoss does. The angle helpers at the end compare rotations
 * across the join at 360 degrees.
 */
#include "support/HazardScene.h"

#include <cmath>
#include <string>

#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteFollowS.h"
#include "enemies/WallDoubleS.h"
#include "enemies/WallMovingS.h"
#include "enemies/WallStaticS.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"

using D = eng::ScriptedDraw;

namespace test {
namespace {

eng::Object* Child(eng::Object& parent, const std::string& name, eng::Vec3 at = {}) {
    eng::Object* o = parent.GetScene().CreateObject(name, &parent);
    o->SetLocalPosition(at);
    return o;
}

// Parts are lettered from A: a count of 2 gives PartA and PartB, each with its own renderer.
void AddParts(eng::Object& holder, int count) {
    for (int i = 0; i < count; ++i)
        Child(holder, std::string("Part") + char('A' + i))->AddComponent<eng::MeshRenderer>();
}

}  // namespace

// The order matters: the screen size is set before the first step, which measures the field, and
// the game starts only after that. Unless `options.director` is set, the player's routines are
// then stopped, so that a test places its hazards itself.
HazardScene::HazardScene(Options options) : mini(false) {
    BuildTemplates();
    eng::Screen::Set(options.screenWidth, options.screenHeight, 160);
    mini.Step();  // start-up: the game controller measures the field
    mini.StartGame(options.mode);
    if (!options.director) Player().StopAllRoutinesWithDirector();
}

// The build functions capture `this` and store addresses of member templates in the objects they
// build, so this scene must stay at one address and outlive those objects.
void HazardScene::BuildTemplates() {
    using eng::Object;
    for (int i = 0; i < kShipModels; ++i)
        shipModels[size_t(i)] = {
            "EnemyModel" + std::to_string(i + 2), {}, {}, {1, 1, 1}, [](Object& o) {
                AddParts(*Child(o, "Hull"), kShipParts);
                Child(o, "EngineFlame0")->AddComponent<eng::ParticleSystem>();
                Child(o, "EngineFlame1")->AddComponent<eng::ParticleSystem>();
                Child(o, "Exhaust")->AddComponent<eng::ParticleSystem>();
            }};
    enemy = {"Enemy", {}, eng::Quat::AboutZ(180), {1, 1, 1}, [this](Object& o) {
                 auto* e = o.AddComponent<EnemyS>();
                 // Slot 0 is PrefabSpaceship2 and takes shipModels[0], named EnemyModel2, so
                 // numbers match throughout. The list has nine entries; kShipModels must not
                 // exceed that, or the loop below writes through pointers past its end.
                 eng::TemplatePtr* models[] = {
                     &e->PrefabSpaceship2, &e->PrefabSpaceship3, &e->PrefabSpaceship4,
                     &e->PrefabSpaceship5, &e->PrefabSpaceship6, &e->PrefabSpaceship7,
                     &e->PrefabSpaceship8, &e->PrefabSpaceship9, &e->PrefabSpaceship10};
                 for (int i = 0; i < kShipModels; ++i) *models[i] = &shipModels[size_t(i)];
                 e->VfxExplosions = {&mini.explosion0, &mini.explosion1};
                 e->PrefabsVfxBlastBall = {&mini.vfx0, &mini.vfx1, &mini.vfx2};
                 o.AddComponent<RouteFollowS>();
             }};
    wallStatic = {"WallStatic", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.AddComponent<eng::MeshRenderer>();
                      o.AddComponent<WallStaticS>();
                  }};
    wallMoving = {"WallMoving", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.AddComponent<eng::MeshRenderer>();
                      o.AddComponent<WallMovingS>();
                  }};
    // The halves sit 18 to either side of the wall's own position: placed at x = 5, their centres
    // are at -13 and 23.
    wallDouble = {"WallDouble", {}, {}, {1, 1, 1}, [](Object& o) {
                      Child(o, "WallLeft", {-18, 0, 0})->AddComponent<eng::MeshRenderer>();
                      Child(o, "WallRight", {18, 0, 0})->AddComponent<eng::MeshRenderer>();
                      o.AddComponent<WallDoubleS>();
                  }};
    for (int i = 0; i < kAsteroidModels; ++i)
        asteroidModels[size_t(i)] = {
            "AsteroidRock" + std::to_string(i), {}, {}, {1, 1, 1}, [](Object& o) {
                Child(o, "Rock")->AddComponent<eng::MeshRenderer>();
            }};
    asteroid = {"Asteroid", {}, {}, {1, 1, 1}, [this](Object& o) {
                    o.AddComponent<eng::Rigidbody>(kAsteroidMass);
                    auto* a = o.AddComponent<AsteroidS>();
                    for (const eng::Template& t : asteroidModels) a->Models.push_back(&t);
                    a->VfxExplosions = {&mini.explosion0, &mini.explosion1};
                }};
    loot = {"Loot", {}, {}, {1, 1, 1}, [](Object& o) {
                o.AddComponent<LootS>();
                // One child for each loot type 0 to 6, all inactive at first. The names come from
                // LootS itself, so they cannot drift from its own.
                for (int type = 0; type < 7; ++type)
                    Child(o, LootS::ChildName(LootS::LootTypes(type)))->SetActive(false);
            }};
    for (int i = 0; i < kBossModels; ++i)
        bossModels[size_t(i)] = {"BossModel" + std::to_string(i), {}, {}, {1, 1, 1}, [](Object& o) {
                                     AddParts(*Child(o, "Hull"), kBossParts);
                                 }};
    laserAngle = {"BossWpnLaserAngle", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.SetTag("Weapon");
                      o.AddComponent<BossWpnLaserAngleS>();
                      Child(o, "Beam")->AddComponent<WeaponBaseS>();
                      auto* ps = Child(o, "Vfx1")->AddComponent<eng::ParticleSystem>();
                      ps->colorOverLifetime.enabled = true;
                      ps->colorOverLifetime.color =
                          eng::Gradient({{eng::Color::White(), 0.1f}, {eng::Color::Red(), 0.8f}},
                                        {{1.0f, 0.0f}, {0.25f, 1.0f}});
                  }};
    bomb = {"BossWpnBlastBomb", {}, {}, {1, 1, 1}, [](Object& o) {
                o.SetTag("Weapon");
                o.AddComponent<WeaponBaseS>();
                o.AddComponent<BossWpnBlastBombS>();
            }};
    boss = {"Boss", {}, {}, {1, 1, 1}, [this](Object& o) {
                auto* b = o.AddComponent<BossS>();
                b->WeaponBlastBall = &mini.blastBall;
                b->WeaponLaserPulse = &mini.laserPulse;
                b->WeaponBlastBomb = &bomb;
                b->WeaponLaserAngle = &laserAngle;
                for (const eng::Template& t : bossModels) b->Models.push_back(&t);
                b->PrefabsVfxBlastBall = {&mini.vfx0, &mini.vfx1, &mini.vfx2};
                b->VfxExplosions = {&mini.explosion0, &mini.explosion1};
            }};
}

void HazardScene::Pause() {
    Game().PauseGame();
}
void HazardScene::Resume() {
    Game().ResumeGame();
}

// Passes the template's rotation on, which is how an enemy keeps its half turn.
eng::Object* HazardScene::Place(const eng::Template& t, eng::Vec3 at) {
    return mini.scene.Instantiate(t, at, t.rotation);
}

EnemyS* HazardScene::PlaceEnemy(eng::Vec3 at, int speed, WeaponBaseS::WeaponTypes type,
                                eng::Object* route) {
    auto* e = Place(enemy, at)->Get<EnemyS>();
    e->Init(speed, &mini.blastBall, type, route);
    return e;
}

// Looks at direct children only and returns the first match, or null; parts nested under a model's
// hull are not found.
eng::Object* HazardScene::ModelOf(const eng::Object& ship, const char* prefix) {
    for (eng::Object* child : ship.Children())
        if (child->NameStartsWith(prefix)) return child;
    return nullptr;
}

// Makes one segment per curve, with its four points as children P0 to P3. Segments stay at the
// route's origin, so points are given in route coordinates. Curves beyond the end of `types`
// become SineWave: three curves with one type leave the last two as sine waves.
eng::Object* HazardScene::MakeRoute(const std::vector<std::array<eng::Vec3, 4>>& curves,
                                    const std::vector<RouteS::RouteTypes>& types) {
    eng::Object* route = mini.scene.CreateObject("Route");
    route->SetTag("Route");
    for (size_t i = 0; i < curves.size(); ++i) {
        eng::Object* segment = Child(*route, "Segment" + std::to_string(i));
        auto* shape = segment->AddComponent<RouteS>();
        shape->RouteType = i < types.size() ? types[i] : RouteS::RouteTypes::SineWave;
        for (int p = 0; p < 4; ++p)
            shape->Points.emplace_back(
                Child(*segment, std::string("P").append(std::to_string(p)), curves[i][p]));
    }
    return route;
}

AsteroidS* HazardScene::PlaceAsteroid(eng::Vec3 at, int speed) {
    auto* a = Place(asteroid, at)->Get<AsteroidS>();
    a->Init(speed);
    return a;
}

LootS* HazardScene::PlaceLoot(eng::Vec3 at) {
    auto* l = Place(loot, at)->Get<LootS>();
    l->Init();
    return l;
}

BossS* HazardScene::PlaceBoss() {
    auto* b = Place(boss, {0, 20, 0})->Get<BossS>();
    b->Health = mini.bossHealth;
    b->HealthBack = mini.bossHealthBack;
    b->Player = &Player().GetObject();
    return b;
}

// Queues the draws of a boss's start in the order they are expected: the model, three whole
// numbers per hull part, the two direction components and, outside Relax, the base delay. The mode
// is read now, so the game must already be running in the mode under test. Call it before the step
// in which the boss starts.
void HazardScene::ScriptBossStart(int modelDraw, eng::Vec2 direction, float baseDelay) {
    Random().Expect(D::Int(0, 100, modelDraw));
    for (int i = 0; i < kBossParts * 3; ++i) Random().Expect(D::Int(55, 244, 100));
    Random().Expect({D::Float(-1.0f, 1.0f, direction.x), D::Float(-1.0f, 1.0f, direction.y)});
    if (Game().GameMode() != GameS::GameModes::Relax)
        Random().Expect(D::Float(1.0f, 3.0f, baseDelay));
}

BossS* HazardScene::QuietBoss() {
    BossS* b = PlaceBoss();
    ScriptBossStart(0, {0, 0});
    // The step lets the boss start and use up the scripted draws; only then are its routines
    // stopped, leaving a boss that is set up but idle.
    mini.Step();
    b->StopAllRoutines();
    return b;
}

void HazardScene::ScriptColors(int colors) {
    // A bright colour draws a plain value, a whole number 1..253 and a plain value.
    for (int i = 0; i < colors; ++i)
        Random().Expect({D::Value(100), D::Int(1, 254, 100), D::Value(100)});
}

// Goes through FireShot with a filled-in definition, with the player as both side and owner, so
// hits can be credited as for a real shot.
eng::Object* HazardScene::PlayerShot(eng::Vec3 at, float damage) {
    ShotDefinition shot;
    shot.side = WeaponBaseS::OwnerTypes::Player;
    shot.owner = &Player().GetObject();
    shot.colors = {eng::Color::White()};
    shot.damage = damage;
    shot.position = at;
    return &FireShot(mini.scene, mini.blastBall, shot)->GetObject();
}

std::vector<WeaponBaseS*> HazardScene::EnemyShots(const char* prefix) const {
    std::vector<WeaponBaseS*> found;
    for (WeaponBaseS* w : mini.Shots(int(WeaponBaseS::OwnerTypes::Enemy)))
        if (w->GetObject().NameStartsWith(prefix)) found.push_back(w);
    return found;
}

void HazardScene::UsePhysics() {
    eng::PhysicsWorld::Install(mini.scene);
}

float AngleZ(const eng::Object& o) {
    float a = o.Rotation().AngleZ();
    return a >= 360.0f ? a - 360.0f : a;
}

// Signed shortest turn from `b` to `a`, from -180 up to but not including 180. fmod leaves a value
// within one turn of zero, so a single correction is enough: 350 and 10 give 340, then -20; 10 and
// 350 give 20; exactly half a turn gives -180.
float AngleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

}  // namespace test
