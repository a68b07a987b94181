/*
 * Builds a small complete game and drives it frame by frame for the tests. The constructor first
 * resets the global state (input, screen, preferences, random source), then installs the scripted
 * contacts, fills the templates and creates the scene objects that point at them. Step hands each
 * frame to the scene, which collects the pairs queued by Touch at its physics step. StartGame goes
 * through the interface and runs one frame before it returns the ship. The lookups at the end walk
 * the scene's object list and leave out objects already being destroyed.
 */
#include "support/MiniScene.h"

#include <cmath>
#include <memory>

#include "audio/MusicS.h"
#include "boss/BossS.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteS.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponBlastBallS.h"
#include "projectiles/WeaponDoubleBallS.h"
#include "projectiles/WeaponLaserBeamS.h"
#include "projectiles/WeaponLaserPulseS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "projectiles/WeaponTripleBallS.h"
#include "ui/UIScript.h"

namespace test {

// Contacts given by the test, handed to the scene at its physics step.
class ScriptedContacts : public eng::PhysicsStep {
public:
    // Empties the queue after handing it over, so a pair is reported as begun in one frame only; a
    // test that wants a second contact has to call Touch again.
    void Step(float, std::vector<eng::Contact>& began) override {
        began.insert(began.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<eng::Contact> queued;
};

namespace {

// A one-shot object that goes in the frame after it was made (the sound object's
// stand-in: the test counts the objects, not the sound).
class GoesNextFrame : public eng::Component {
protected:
    void Start() override { eng::Destroy(&GetObject()); }
};

// Children take their index from the order of these calls, so swapping two calls in a template
// changes what code that reads children by index will find.
eng::Object* Child(eng::Object& parent, const char* name) {
    return parent.GetScene().CreateObject(name, &parent);
}

// A ball: the common component, the ball kind, and its glow sprite.
void BuildBall(eng::Object& o) {
    o.AddComponent<WeaponBaseS>();
    o.AddComponent<WeaponBlastBallS>();
    Child(o, "SpriteBloom")->AddComponent<eng::SpriteRenderer>();
}

// The anchor is a fraction of the parent, (0, 0) being its bottom-left corner, and pos places the
// centre of the rectangle: a pos of 100 with a size of 200 covers 0 to 200.
eng::Object* UiChild(eng::Object& parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                     eng::Vec2 size) {
    eng::Object* o = Child(parent, name);
    o->AddComponent<eng::UiRect>()->Place(anchor, pos, size);
    return o;
}

}  // namespace

// The globals are set before the first object is created, so that components meet the same state
// in each test. With startNow false the caller can still change settings or templates before the
// first frame runs.
MiniScene::MiniScene(bool startNow) {
    eng::Log::SetQuiet(true);
    eng::Input::Reset();
    eng::Screen::Set(540, 960, 160);
    // Closing comes before the wipe so that DeleteAll and the writes after it stay in memory.
    eng::PreferenceStore::Instance().Close();
    eng::PreferenceStore::Instance().DeleteAll();
    eng::PreferenceStore::Instance().SetInt("Language", 2);  // English captions
    auto random = std::make_unique<eng::ScriptedRandom>(7);
    // The raw pointer is taken before ownership moves on, here to the random source and below to
    // the scene. It is good only while that owner keeps the object: after another source or
    // physics step is installed, Random() or Touch() must not be used.
    random_ = random.get();
    eng::Random::SetGame(std::move(random));
    auto contacts = std::make_unique<ScriptedContacts>();
    contacts_ = contacts.get();
    scene.SetPhysics(std::move(contacts));

    // BuildScene stores the addresses of templates, and the first frame may already make copies
    // from them, so they have to be filled by then.
    BuildTemplates();
    BuildScene();
    if (startNow) Step();
}

// This body runs before the members are destroyed, so objects still in the scene go away with the
// seeded source installed, the preferences empty and the log no longer quiet. Replacing the random
// source also leaves random_ without its object.
MiniScene::~MiniScene() {
    eng::Input::Reset();
    eng::Random::SetGame(std::make_unique<eng::SeededRandom>(1));
    eng::PreferenceStore::Instance().DeleteAll();
    eng::Log::SetQuiet(false);
}

// A template holds a name, position, rotation, scale and a builder that runs for each copy made.
// The builders run later than this method, so those that capture this see the members as they are
// when the copy is made.
void MiniScene::BuildTemplates() {
    using eng::Object;
    blastBall = {"WeaponBlastBall", {}, {}, {1, 1, 1}, [](Object& o) {
                     o.SetTag("Weapon");
                     BuildBall(o);
                 }};
    doubleBall = {"WeaponDoubleBall", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.SetTag("Weapon");
                      // The root has neither a ball kind nor a glow; its children are two full
                      // balls. One double ball therefore holds three WeaponBaseS components but is
                      // a single root object, which is what Shots counts.
                      o.AddComponent<WeaponBaseS>();
                      o.AddComponent<WeaponDoubleBallS>();
                      BuildBall(*Child(o, "BallLeft"));
                      BuildBall(*Child(o, "BallRight"));
                  }};
    // The triple root flies as the centre ball and carries its side balls along. The side
    // balls are children 0 and 1; the root's components come first, so that the root
    // arms them before they read their values.
    tripleBall = {"WeaponTripleBall", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.SetTag("Weapon");
                      o.AddComponent<WeaponBaseS>();
                      o.AddComponent<WeaponBlastBallS>();
                      o.AddComponent<WeaponTripleBallS>();
                      BuildBall(*Child(o, "BallLeft"));
                      BuildBall(*Child(o, "BallRight"));
                      Child(o, "SpriteBloom")->AddComponent<eng::SpriteRenderer>();
                  }};
    laserBeam = {"WeaponLaserBeam", {}, {}, {1, 1, 1}, [](Object& o) {
                     o.SetTag("Weapon");
                     auto* wbs = o.AddComponent<WeaponBaseS>();
                     wbs->AnimationTime = 0.5f;
                     wbs->PositionShift = {0, 3, 0};
                     o.AddComponent<WeaponLaserBeamS>();
                     auto* ps = Child(o, "Vfx1")->AddComponent<eng::ParticleSystem>();
                     ps->colorOverLifetime.enabled = true;
                     // The first list pairs colours with times and the second opacities with
                     // times: white at 0.1 turns to red at 0.8, while the opacity falls from 1 at
                     // the start to 0.25 at the end.
                     ps->colorOverLifetime.color =
                         eng::Gradient({{eng::Color::White(), 0.1f}, {eng::Color::Red(), 0.8f}},
                                       {{1.0f, 0.0f}, {0.25f, 1.0f}});
                 }};
    laserPulse = {"WeaponLaserPulse", {}, {}, {1, 1, 1}, [](Object& o) {
                      o.SetTag("Weapon");
                      o.AddComponent<WeaponBaseS>();
                      o.AddComponent<WeaponLaserPulseS>();
                      auto* ps = Child(o, "Vfx3")->AddComponent<eng::ParticleSystem>();
                      ps->colorOverLifetime.enabled = true;
                      ps->colorOverLifetime.color =
                          eng::Gradient({{eng::Color::White(), 0.0f},
                                         {eng::Color::White(), 0.4f},
                                         {eng::Color(0.1f, 0.2f, 0.3f), 0.9f}},
                                        {{1.0f, 0.0f}, {0.0f, 1.0f}});
                  }};
    rocket = {"WeaponRocketAuto", {}, {}, {1, 1, 1}, [](Object& o) {
                  o.SetTag("Weapon");
                  // AddComponent returns the new component, so the shift is already in place when
                  // the rocket's own component is added.
                  o.AddComponent<WeaponBaseS>()->PositionShift = {0, 2, 0};
                  o.AddComponent<WeaponRocketAutoS>();
                  Object* parts = Child(o, "Rocket");
                  Child(*parts, "Body")->AddComponent<eng::MeshRenderer>();
                  Child(*parts, "Fins")->AddComponent<eng::MeshRenderer>();
                  Child(*parts, "Nose")->AddComponent<eng::MeshRenderer>();
                  Child(o, "EngineFlame")->AddComponent<eng::ParticleSystem>();
              }};

    // The enemy's collider sits on a child whose name begins with "Enemy".
    enemy = {"EnemyShip", {}, eng::Quat::AboutZ(180), {1, 1, 1}, [](Object& o) {
                 o.AddComponent<EnemyS>();
                 Child(o, "EnemyHull");
             }};
    // One factory makes both routes, which differ in name alone: each sits at (0, 20) and has a
    // single segment with the default values of RouteS.
    auto route = [](const char* name) {
        return eng::Template{name, {0, 20, 0}, {}, {1, 1, 1}, [](Object& o) {
                                 o.SetTag("Route");
                                 Child(o, "Segment0")->AddComponent<RouteS>();
                             }};
    };
    routeLeft = route("RouteCircleLeft");
    routeRight = route("RouteCircleRight");
    // The scale differs on each axis, so a test that compares it notices when an axis is lost or
    // swapped.
    wallStatic = {
        "WallStatic", {}, {}, {1, 2, 3}, [](Object& o) { o.AddComponent<eng::MeshRenderer>(); }};
    wallMoving = {
        "WallMoving", {}, {}, {1, 2, 3}, [](Object& o) { o.AddComponent<eng::MeshRenderer>(); }};
    wallDouble = {"WallDouble", {}, {}, {1, 1, 1}, [](Object& o) {
                      Child(o, "WallLeft")->AddComponent<eng::MeshRenderer>();
                      Child(o, "WallRight")->AddComponent<eng::MeshRenderer>();
                  }};
    loot = {"Loot", {}, {}, {1, 1, 1}, [](Object& o) { o.AddComponent<LootS>(); }};
    asteroid = {"Asteroid", {}, {}, {1, 1, 1}, [](Object& o) {
                    o.AddComponent<AsteroidS>();
                    Child(o, "AsteroidRock");
                }};
    boss = {"Boss", {}, {}, {1, 1, 1}, [](Object& o) {
                o.AddComponent<BossS>();
                Child(o, "BossHull");
            }};
    // A null builder leaves a bare object with a name, which is enough to find and count it
    // through Named.
    explosion0 = {"Explosion0", {}, {}, {1, 1, 1}, nullptr};
    explosion1 = {"Explosion1", {}, {}, {1, 1, 1}, nullptr};
    vfx0 = {"Vfx0", {}, {}, {1, 1, 1}, nullptr};
    vfx1 = {"Vfx1", {}, {}, {1, 1, 1}, nullptr};
    vfx2 = {"Vfx2", {}, {}, {1, 1, 1}, nullptr};
    soundFx = {"SoundFx", {}, {}, {1, 1, 1}, [this](Object& o) {
                   // Counted while the copy is being built, so the total stays right after the
                   // sound objects have destroyed themselves.
                   ++soundsPlayed;
                   o.AddComponent<GoesNextFrame>();
               }};

    // The ship: two visible parts (children 0 and 1) and the shield's visual.
    player = {"PlayerShip", {0, -30, 0}, {}, {1, 1, 1}, [this](Object& o) {
                  Child(o, "Hull");
                  Child(o, "Wings");
                  Object* shield = Child(o, "Shield");
                  // Hidden before PlayerS is added, so the ship never meets a visible shield that
                  // it did not turn on.
                  shield->SetActive(false);
                  auto* p = o.AddComponent<PlayerS>();
                  // These fields point at the members of this MiniScene, so a change a test makes
                  // to a template also counts for a ship that already flies.
                  p->WeaponBlastBall = &blastBall;
                  p->WeaponDoubleBall = &doubleBall;
                  p->WeaponTripleBall = &tripleBall;
                  p->WeaponLaserBeam = &laserBeam;
                  p->WeaponLaserPulse = &laserPulse;
                  p->WeaponRocketAuto = &rocket;
                  p->Shield = shield;
                  p->PrefabVfxExplosions = {&explosion0, &explosion1};
                  p->PrefabsVfxBlastBall = {&vfx0, &vfx1, &vfx2};
                  auto* d = o.AddComponent<LevelDirectorS>();
                  d->Enemy = &enemy;
                  d->WallStatic = &wallStatic;
                  d->WallMoving = &wallMoving;
                  d->WallDouble = &wallDouble;
                  d->RouteCircleLeft = &routeLeft;
                  d->RouteCircleRight = &routeRight;
                  d->Loot = &loot;
                  d->Asteroid = &asteroid;
                  d->Boss = &boss;
                  // This runs when the ship is made, so it takes the rows set by then.
                  d->Hazards = hazards;
              }};
}

// Creates the lasting objects from the bottom up: the layers, bars and panels come first, then
// UIScript and GameS, which are given pointers to them. The pointers are all set before the first
// frame, in which the components start.
void MiniScene::BuildScene() {
    camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    // The size is half the height of the view: 42 gives 84 units over 960 pixels, and 42 × 540 /
    // 960 = 23.625 units to each side of the centre.
    camera->AddComponent<eng::Camera>()->orthographicSize = 42;

    music = scene.CreateObject("Music");
    // An empty playlist plays nothing.
    music->AddComponent<MusicS>()->GamePaused = &GameS::IsGamePaused;

    stars = scene.CreateObject("Stars");
    stars->AddComponent<eng::ParticleSystem>();
    clouds = scene.CreateObject("Clouds");
    clouds->AddComponent<eng::ParticleSystem>();
    bossHealth = scene.CreateObject("BossHealth");
    bossHealth->SetActive(false);
    bossHealthBack = scene.CreateObject("BossHealthBack");
    bossHealthBack->SetActive(false);

    ui = scene.CreateObject("Interface");
    ui->AddComponent<eng::Canvas>();
    panelMenu = UiChild(*ui, "PanelMenu", {0.5f, 0.5f}, {0, 0}, {400, 400});
    eng::Object* panelMode = UiChild(*ui, "PanelSelectGameMode", {0.5f, 0.5f}, {0, 0}, {400, 400});
    panelOnDead = UiChild(*ui, "PanelOnDead", {0.5f, 0.5f}, {0, 0}, {400, 400});
    textLevel = UiChild(*ui, "TextLevel", {0.5f, 0.5f}, {0, 300}, {600, 100});
    textLevel->AddComponent<eng::Text>();
    textLevel->SetActive(false);
    // Anchored to the middle of the top edge, so the negative offset goes down: with a height of
    // 100 the label covers 50 to 150 units below that edge.
    textScore = UiChild(*ui, "TextScore", {0.5f, 1.0f}, {0, -100}, {600, 100});
    textScore->AddComponent<eng::Text>();
    // Reference units 0..200 in the bottom-left corner: screen pixels 0..100 at scale 0.5.
    buttonMenu = UiChild(*ui, "ButtonMenu", {0, 0}, {100, 100}, {200, 200});
    buttonMenu->AddComponent<eng::Button>();
    auto* uis = ui->AddComponent<UIScript>();
    uis->PanelMenu = panelMenu;
    uis->PanelSelectGameMode = panelMode;
    uis->PanelOnDead = panelOnDead;
    uis->TextLevel = textLevel;
    uis->TextScore = textScore;
    uis->ButtonMenu = buttonMenu;

    game = scene.CreateObject("Game");
    auto* g = game->AddComponent<GameS>();
    g->PrefabPlayer = &player;
    g->PrefabSoundFx = &soundFx;
    g->BossHealth = bossHealth;
    g->BossHealthBack = bossHealthBack;
    g->Stars = stars;
    g->Music = music;
    g->Clouds = clouds;
    g->TEST_AD_ID = true;  // no banner in tests
}

void MiniScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kDt);
}

void MiniScene::StepSeconds(double seconds) {
    // Rounding is needed because kDt lies just above 0.025: 3 s / kDt comes to about 119.999998,
    // which a plain cast would cut to 119 frames instead of 120. A time of less than half a frame
    // runs none.
    Step(int(std::lround(seconds / kDt)));
}

void MiniScene::Touch(eng::Object* a, eng::Object* b) {
    // Only queues the pair, in the order of the calls; nothing happens until the next Step. The
    // pointers are plain ones, so both objects must still exist then.
    contacts_->queued.push_back({a, b});
}

PlayerS* MiniScene::StartGame(GameS::GameModes mode) {
    // As the player does it: a mode button of the open menu.
    switch (mode) {
        case GameS::GameModes::Relax:
            Ui()->OnButtonStartRelax();
            break;
        case GameS::GameModes::Challenge:
            Ui()->OnButtonStartChallenge();
            break;
        case GameS::GameModes::Hardore:
            Ui()->OnButtonStartHardcore();
            break;
        case GameS::GameModes::Unknown:
            // No mode button stands for this value, so the game controller is called directly.
            Game()->StartNewGame(mode);
            break;
    }
    Step();
    return PlayerS::Instance();
}

GameS* MiniScene::Game() const {
    return game->Get<GameS>();
}
UIScript* MiniScene::Ui() const {
    return ui->Get<UIScript>();
}
PlayerS* MiniScene::Player() const {
    // Asks the ship's own static instance each time, so no pointer is kept here that could outlast
    // the ship.
    return PlayerS::Instance();
}

std::vector<eng::Object*> MiniScene::Named(const std::string& prefix) const {
    std::vector<eng::Object*> found;
    // An object marked for destruction can still be in the list, hence the second test. Inactive
    // objects are included, and an empty prefix matches all live ones. The pointers returned
    // should not be kept across frames in which their objects may be destroyed.
    for (const auto& o : scene.Objects())
        if (o->NameStartsWith(prefix) && !o->IsDestroying()) found.push_back(o.get());
    return found;
}

std::vector<WeaponBaseS*> MiniScene::Shots(int ownerType) const {
    std::vector<WeaponBaseS*> found;
    for (const auto& o : scene.Objects()) {
        // Skipping children keeps the side balls of a double or triple ball from being counted as
        // shots of their own while they hang on their root.
        if (o->Parent() || o->IsDestroying()) continue;
        if (auto* w = o->Get<WeaponBaseS>(); w && int(w->OwnerType) == ownerType)
            found.push_back(w);
    }
    return found;
}

std::string MiniScene::LabelOf(const eng::Object* object) {
    // A null object gives the same empty string as an object without a Text, so the result alone
    // does not tell a missing label from an empty one.
    auto* t = object ? object->Get<eng::Text>() : nullptr;
    return t ? t->text : std::string();
}

bool MiniScene::IsActive(const eng::Object* object) {
    // Null counts as inactive, and an object that is switched on inside a closed panel is inactive
    // too, because its parents are taken into account.
    return object && object->ActiveInHierarchy();
}

eng::Vec2 MiniScene::ScreenOf(eng::Vec3 world) const {
    // Goes through the main camera and drops the depth. On the constructor's screen the world's
    // origin lands at (270, 480) and the point (0, 42) at (270, 960).
    return eng::Camera::Main()->WorldToScreen(world).xy();
}

}  // namespace test
