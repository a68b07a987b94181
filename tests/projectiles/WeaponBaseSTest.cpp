// The contact rules every shot follows: what it hits, by the touched object's name and
// the shot's side, and whether it ends there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "boss/BossS.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "support/LogCapture.h"
#include "support/MiniScene.h"

namespace {

using Owner = WeaponBaseS::OwnerTypes;
using test::MiniScene;

// The order matters: Describe uses these values as indexes into its table of names.
enum class Target { Player, Enemy, Boss, Asteroid, Wall, Loot, OtherShot };
// What the contact does to the touched object. Whether the shot itself ends is a separate column,
// as a lasting shot can hit without ending.
enum class Effect { None, PlayerDies, EnemyHit, BossHit, AsteroidHit };

struct ContactCase {
    Owner owner;
    Target target;
    bool selfDestroy;
    Effect effect;
    bool shotEnds;
};

// The text becomes the test's name, so it may hold only letters, digits and underscores and must
// differ for every row, as in PlayerShotOnEnemySelfDestroying.
std::string Describe(const ContactCase& c) {
    static const char* targets[] = {"Player", "Enemy", "Boss", "Asteroid", "Wall", "Loot", "Shot"};
    // These must stay in the order of the OwnerTypes values, which index them.
    static const char* owners[] = {"Unknown", "Player", "Enemy"};
    return std::string(owners[int(c.owner)]) + "ShotOn" + targets[int(c.target)] +
           (c.selfDestroy ? "SelfDestroying" : "Lasting");
}

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << Describe(c);
}

class ContactRules : public ::testing::TestWithParam<ContactCase> {};

// A scene with a running game and one of each thing a shot can touch.
struct Arena {
    Arena() {
        // The game has to be started first: it provides the ship and the running state that the
        // rest of the arena relies on.
        ship = mini.StartGame(GameS::GameModes::Challenge);
        game = mini.Game();
        enemy = mini.scene.Instantiate(mini.enemy, {-10, 20, 0}, {});
        bossObject = mini.scene.Instantiate(mini.boss, {0, 25, 0}, {});
        rock = mini.scene.Instantiate(mini.asteroid, {10, 20, 0}, {});
        wall = mini.scene.Instantiate(mini.wallStatic, {0, 0, 0}, {});
        lootObject = mini.scene.Instantiate(mini.loot, {5, 0, 0}, {});
        otherShot = mini.scene.Instantiate(mini.blastBall, {-5, 0, 0}, {});
        mini.Step();  // every first frame done
        // The boss's health is read only after its first frame, so that later checks compare
        // against the value it has in play.
        bossHealth = bossObject->Get<BossS>()->CurrentHealth();
    }

    // For an enemy, the boss and an asteroid this is the named child and not the root, because the
    // contact rules go by the name of the object that was touched.
    eng::Object* Touched(Target t) const {
        switch (t) {
            case Target::Player:
                return &ship->GetObject();
            case Target::Enemy:
                return enemy->FindChild("EnemyHull");
            case Target::Boss:
                return bossObject->FindChild("BossHull");
            case Target::Asteroid:
                return rock->FindChild("AsteroidRock");
            case Target::Wall:
                return wall;
            case Target::Loot:
                return lootObject;
            case Target::OtherShot:
                return otherShot;
        }
        // The switch covers every value, so this line only serves a value outside the enum.
        return nullptr;
    }

    // A bare shot of that side (no kind component), touching nothing yet.
    WeaponBaseS* Shot(const char* name, Owner owner, bool selfDestroy, float damage = 2.5f) {
        // The name is a parameter because it takes part in the rules: a shot called
        // WeaponRocketAuto is treated as a rocket.
        eng::Object* o = mini.scene.CreateObject(name);
        auto* w = o->AddComponent<WeaponBaseS>();
        w->OwnerType = owner;
        // A shot of side Unknown still gets the ship as its owner, so its rows test the side alone
        // and not a missing owner.
        w->Owner = owner == Owner::Enemy ? enemy : &ship->GetObject();
        w->SelfDestroyOnHit = selfDestroy;
        w->Damage = damage;
        return w;
    }

    MiniScene mini;
    PlayerS* ship = nullptr;
    GameS* game = nullptr;
    // These have no initial value. The constructor sets all six before anything reads them.
    eng::Object *enemy, *bossObject, *rock, *wall, *lootObject, *otherShot;
    float bossHealth = 0;
};

TEST_P(ContactRules, HitsWhatTheTableSaysAndEndsOnlyWhenItShould) {
    const ContactCase& c = GetParam();
    Arena a;
    eng::Ref<eng::Object> shot = &a.Shot("Shot", c.owner, c.selfDestroy)->GetObject();
    // The arena holds a raw pointer, which cannot tell whether the ship still exists. The Ref can.
    eng::Ref<eng::Object> enemy = a.enemy;
    const int score = a.game->Score();

    a.mini.Touch(shot.get(), a.Touched(c.target));
    // The outcome is read after a full frame, since a destroyed object only goes at the frame's
    // end.
    a.mini.Step();

    EXPECT_EQ(a.ship->IsDead(), c.effect == Effect::PlayerDies);
    EXPECT_EQ(bool(enemy), c.effect != Effect::EnemyHit) << "an enemy ship ends of any hit";
    const int points = c.effect == Effect::EnemyHit      ? 100
                       : c.effect == Effect::AsteroidHit ? 50
                                                         : 0;
    EXPECT_EQ(a.game->Score(), score + points);
    // The 2.5 is the default damage of Arena::Shot, so the two must change together.
    EXPECT_FLOAT_EQ(a.bossObject->Get<BossS>()->CurrentHealth(),
                    a.bossHealth - (c.effect == Effect::BossHit ? 2.5f : 0.0f));
    EXPECT_EQ(!shot, c.shotEnds);
    EXPECT_TRUE(a.mini.IsActive(a.wall)) << "walls cannot be hurt";
}

// In these rows a self-destroying shot ends where it has an effect and at walls, whatever its
// side. Anywhere else it passes through, and a lasting shot never ends.
INSTANTIATE_TEST_SUITE_P(
    Table, ContactRules,
    ::testing::Values(
        // The player's shots.
        ContactCase{Owner::Player, Target::Player, true, Effect::None, false},
        ContactCase{Owner::Player, Target::Enemy, true, Effect::EnemyHit, true},
        ContactCase{Owner::Player, Target::Enemy, false, Effect::EnemyHit, false},
        ContactCase{Owner::Player, Target::Boss, true, Effect::BossHit, true},
        ContactCase{Owner::Player, Target::Asteroid, true, Effect::AsteroidHit, true},
        ContactCase{Owner::Player, Target::Wall, true, Effect::None, true},
        ContactCase{Owner::Player, Target::Wall, false, Effect::None, false},
        ContactCase{Owner::Player, Target::Loot, true, Effect::None, false},
        ContactCase{Owner::Player, Target::OtherShot, true, Effect::None, false},
        // Enemies' shots.
        ContactCase{Owner::Enemy, Target::Player, true, Effect::PlayerDies, true},
        ContactCase{Owner::Enemy, Target::Player, false, Effect::PlayerDies, false},
        ContactCase{Owner::Enemy, Target::Enemy, true, Effect::None, false},
        ContactCase{Owner::Enemy, Target::Boss, true, Effect::None, false},
        ContactCase{Owner::Enemy, Target::Asteroid, true, Effect::None, false},
        ContactCase{Owner::Enemy, Target::Wall, true, Effect::None, true},
        // A shot nobody owns.
        ContactCase{Owner::Unknown, Target::Player, true, Effect::None, false},
        ContactCase{Owner::Unknown, Target::Enemy, true, Effect::None, false},
        ContactCase{Owner::Unknown, Target::Wall, true, Effect::None, true}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return Describe(info.param); });

TEST(ContactRulesTest, EnemyShotEndsOnAShieldedShipThatIgnoresIt) {
    Arena a;
    // The ship has to die first, because the shield comes from continuing the level.
    a.mini.Touch(&a.Shot("Shot", Owner::Enemy, true)->GetObject(), &a.ship->GetObject());
    a.mini.Step();
    ASSERT_TRUE(a.ship->IsDead());
    a.ship->ContinueLevel();  // the shield is up for 2 s
    a.mini.Step();

    // The first shot ended on the ship, so a new one is needed. Only one frame has passed since
    // the shield went up, well within its time.
    eng::Ref<eng::Object> shot = &a.Shot("Shot", Owner::Enemy, true)->GetObject();
    a.mini.Touch(shot.get(), &a.ship->GetObject());
    a.mini.Step();
    EXPECT_FALSE(a.ship->IsDead());
    // The shot is used up although the ship took no harm, unlike the rows of the table where no
    // effect means that the shot flies on.
    EXPECT_FALSE(shot);
}

TEST(ContactRulesTest, ReasonIsTheRootForASideBallAndTheShotForASingleBall) {
    // Each pair holds a pointer to a template member of MiniScene, so one body can fire both kinds
    // in an arena of their own.
    for (const auto& [member, reason] : {std::pair{&MiniScene::doubleBall, "WeaponDoubleBall"},
                                         std::pair{&MiniScene::blastBall, "WeaponBlastBall"}}) {
        Arena a;
        ShotDefinition armed;
        armed.side = Owner::Enemy;
        armed.owner = a.enemy;
        armed.colors = {eng::Color::Red()};
        armed.position = {0, 10, 0};
        eng::Object* shot = &FireShot(a.mini.scene, a.mini.*member, armed)->GetObject();
        a.mini.Step();  // the root hands its values to the side balls
        // Having children is not enough to be a root, since a blast ball has a child for its bloom
        // sprite. The first child is used only when it carries a weapon component itself.
        eng::Object* touching =
            shot->ChildCount() > 0 && shot->Child(0)->Get<WeaponBaseS>() ? shot->Child(0) : shot;
        a.mini.Touch(touching, &a.ship->GetObject());
        a.mini.Step();
        ASSERT_TRUE(a.ship->IsDead()) << reason;
        // For the double ball the side ball makes the contact, yet the reason names the root above
        // it.
        EXPECT_EQ(a.ship->LastDeathReason(), reason);
    }
}

TEST(ContactRulesTest, RocketHitsOnlyItsOwnLiveTargetAmongEnemyShips) {
    Arena a;
    eng::Object* other = a.mini.scene.Instantiate(a.mini.enemy, {10, 30, 0}, {});
    a.mini.Step();
    const int score = a.game->Score();

    // Name and target decide; a bare rocket component is enough.
    WeaponBaseS* w = a.Shot("WeaponRocketAuto", Owner::Player, true);
    auto* rocket = w->GetObject().AddComponent<WeaponRocketAutoS>();
    // The target is the enemy ship's root object, while the contacts below are made with its hull.
    rocket->SetTarget(a.enemy);
    eng::Ref<eng::Object> shot = &w->GetObject();

    // The rocket would destroy itself on a hit, so its survival together with the unchanged score
    // shows that this contact was ignored.
    a.mini.Touch(shot.get(), other->FindChild("EnemyHull"));
    a.mini.Step();
    EXPECT_TRUE(shot) << "crossing another enemy ship neither hits nor stops";
    EXPECT_EQ(a.game->Score(), score);

    a.mini.Touch(shot.get(), a.enemy->FindChild("EnemyHull"));
    a.mini.Step();
    EXPECT_FALSE(shot);
    // The score before both contacts is the base, so exactly one ship was counted.
    EXPECT_EQ(a.game->Score(), score + 100);
}

TEST(ContactRulesTest, RocketWithoutTargetPassesEnemiesButHitsBossRocksAndWalls) {
    Arena a;
    auto makeRocket = [&a] {
        WeaponBaseS* w = a.Shot("WeaponRocketAuto", Owner::Player, true);
        // The component is added without a target, and no enemy ship can then match it.
        w->GetObject().AddComponent<WeaponRocketAutoS>();  // no target
        return eng::Ref<eng::Object>(&w->GetObject());
    };
    eng::Ref<eng::Object> r1 = makeRocket();
    a.mini.Touch(r1.get(), a.enemy->FindChild("EnemyHull"));
    a.mini.Step();
    EXPECT_TRUE(r1);
    EXPECT_TRUE(eng::Ref<eng::Object>(a.enemy));

    // The boss loses the default damage of 2.5 and gives no points for a hit, an asteroid gives
    // 50, and a wall changes neither.
    struct {
        Target target;
        int points;
        float damage;
    } const cases[] = {{Target::Boss, 0, 2.5f}, {Target::Asteroid, 50, 0}, {Target::Wall, 0, 0}};
    for (const auto& c : cases) {
        // Every round needs a new rocket because the previous one ended on its contact.
        eng::Ref<eng::Object> r = makeRocket();
        // Score and health carry over from one round to the next, so both are read again each
        // time.
        const int score = a.game->Score();
        const float health = a.bossObject->Get<BossS>()->CurrentHealth();
        a.mini.Touch(r.get(), a.Touched(c.target));
        a.mini.Step();
        EXPECT_FALSE(r) << int(c.target);
        EXPECT_EQ(a.game->Score(), score + c.points);
        EXPECT_FLOAT_EQ(a.bossObject->Get<BossS>()->CurrentHealth(), health - c.damage);
    }
}

TEST(WeaponBaseInitTest, StoresNothingWithoutOwnerSideOrOwner) {
    MiniScene mini;
    eng::Object* o = mini.scene.CreateObject("Shot");
    auto* w = o->AddComponent<WeaponBaseS>();
    // Only the owner is set here, while the side is left at its default. Init then has to drop all
    // its arguments, not just some of them.
    w->Owner = o;
    w->Init(222, nullptr, {eng::Color::Red()});
    EXPECT_EQ(w->AmmoSpeed(), 0);
    EXPECT_TRUE(w->AmmoColors().empty());
    EXPECT_FALSE(w->IsInited());

    w->OwnerType = Owner::Player;
    // Now the other half is missing: a side without an owner is refused as well.
    w->Owner = nullptr;
    w->Init(222, nullptr, {eng::Color::Red()});
    EXPECT_FALSE(w->IsInited());

    // The same component is used again, so the refused calls must not block a later valid one.
    w->Owner = o;
    w->Init(222, &mini.vfx1, {eng::Color::Red()}, {0.5f, 2});
    EXPECT_TRUE(w->IsInited());
    EXPECT_EQ(w->AmmoSpeed(), 222);
    EXPECT_EQ(w->AmmoVector(), eng::Vec2(0.5f, 2));
    EXPECT_EQ(w->AmmoVfxPrefab(), &mini.vfx1);
}

}  // namespace
