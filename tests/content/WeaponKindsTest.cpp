// The weapon rows wire every weapon the same way: the ship, the game and the content hold
// each kind's shot and sound at the kind's number, the named fields are those entries
// (not copies, not a neighbour's), and each row's template, tuning and loot agree with
// what the game builds from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/WeaponKinds.h"
#include "enemies/LootS.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"

namespace {

using W = WeaponBaseS::WeaponTypes;

const content::Content& C() {
    return content::Get();
}

// A named field and the kind whose entry it must be.
struct Named {
    W type;
    eng::TemplatePtr& (*shipShot)(PlayerS&);
    const eng::Template& (*shot)();
    const eng::AudioClip& (*sound)();
    const eng::AudioClip*& (*gameSound)(GameS&);
};
const Named kNamed[] = {
    {W::WeaponBlastBall, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponBlastBall; },
     []() -> const eng::Template& { return C().WeaponBlastBall; },
     []() -> const eng::AudioClip& { return C().SfxWeaponBlastBall; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponBlastBall; }},
    {W::WeaponDouble, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponDoubleBall; },
     []() -> const eng::Template& { return C().WeaponDoubleBall; },
     []() -> const eng::AudioClip& { return C().SfxWeaponDoubleBall; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponDoubleBall; }},
    {W::WeaponTriple, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponTripleBall; },
     []() -> const eng::Template& { return C().WeaponTripleBall; },
     []() -> const eng::AudioClip& { return C().SfxWeaponTripleBall; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponTripleBall; }},
    {W::WeaponLaserBeam, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponLaserBeam; },
     []() -> const eng::Template& { return C().WeaponLaserBeam; },
     []() -> const eng::AudioClip& { return C().SfxWeaponLaserBeam; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponLaserBeam; }},
    {W::WeaponLaserPulse, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponLaserPulse; },
     []() -> const eng::Template& { return C().WeaponLaserPulse; },
     []() -> const eng::AudioClip& { return C().SfxWeaponLaserPulse; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponLaserPulse; }},
    {W::WeaponRocketAuto, [](PlayerS& p) -> eng::TemplatePtr& { return p.WeaponRocketAuto; },
     []() -> const eng::Template& { return C().WeaponRocketAuto; },
     []() -> const eng::AudioClip& { return C().SfxWeaponRocket; },
     [](GameS& g) -> const eng::AudioClip*& { return g.SfxWeaponRocket; }},
};

TEST(WeaponKinds, EachNamedFieldIsItsKindsEntry) {
    test::GameFixture game;
    PlayerS* ship = game.StartGame(GameS::GameModes::Challenge);
    ASSERT_NE(ship, nullptr);
    GameS& g = *game.Game();
    for (const Named& n : kNamed) {
        const std::string kind = WeaponBaseS::WeaponTypeName(n.type);
        EXPECT_EQ(&n.shipShot(*ship), &ship->WeaponShot(n.type)) << kind;
        EXPECT_EQ(&n.shot(), &C().Weapon(n.type)) << kind;
        EXPECT_EQ(&n.sound(), &C().WeaponSound(n.type)) << kind;
        EXPECT_EQ(&n.gameSound(g), &g.WeaponSound(n.type)) << kind;
        // Written through the name, read by the kind: the ship fires what a test hands it.
        eng::Template stand;
        stand.name = "Stand";
        const eng::TemplatePtr before = n.shipShot(*ship);
        n.shipShot(*ship) = &stand;
        EXPECT_EQ(ship->WeaponShot(n.type), &stand) << kind;
        n.shipShot(*ship) = before;
    }
}

TEST(WeaponKinds, EveryRowIsBuiltHandedToTheShipAndHeardInTheGame) {
    test::GameFixture game;
    PlayerS* ship = game.StartGame(GameS::GameModes::Challenge);
    ASSERT_NE(ship, nullptr);
    GameS& g = *game.Game();
    eng::Object* loot = game.Scene().Instantiate(*ship->Director()->Loot);

    for (const WeaponKind& kind : WeaponKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(WeaponBaseS::WeaponTypeName(kind.type), kind.name);
        if (kind.build) {
            // The template carries the row's name and tuning, and the ship fires it.
            const eng::Template& t = C().Weapon(kind.type);
            EXPECT_EQ(t.name, kind.shotName);
            EXPECT_EQ(ship->WeaponShot(kind.type), &t);
            eng::Object* shot = game.Scene().Instantiate(t);
            auto* base = shot->Get<WeaponBaseS>();
            ASSERT_NE(base, nullptr);
            EXPECT_FLOAT_EQ(base->AnimationTime, kind.tuning.animationTime);
            EXPECT_FLOAT_EQ(base->FireRate, kind.tuning.fireRate);
            EXPECT_FLOAT_EQ(base->Damage, kind.tuning.templateDamage);
            eng::Destroy(shot);
        } else {
            EXPECT_EQ(ship->WeaponShot(kind.type), nullptr) << "no shot of its own to fire";
        }
        if (kind.soundName) {
            ASSERT_NE(g.WeaponSound(kind.type), nullptr);
            EXPECT_EQ(g.WeaponSound(kind.type), &C().WeaponSound(kind.type));
            EXPECT_FALSE(g.WeaponSound(kind.type)->samples.empty());
        } else {
            EXPECT_EQ(g.WeaponSound(kind.type), nullptr);
        }
        // Its loot: the same number, its own name, and a look the loot template has.
        const auto lootType = LootS::LootTypes(kinds::Index(kind.type));
        EXPECT_EQ(LootS::TypeName(lootType), kind.lootName);
        EXPECT_EQ(std::string(LootS::ChildName(lootType)), kind.lootLook);
        EXPECT_NE(loot->FindChild(kind.lootLook), nullptr) << "the loot has no look for it";
    }
}

TEST(WeaponKinds, TheDrawsSlicesAreOnePlaceForEachKind) {
    // Two rows in one place would leave their order to the sort, and a gap a slice to none.
    std::vector<int> slices;
    for (const WeaponKind& kind : WeaponKinds()) slices.push_back(kind.lootSlice);
    std::sort(slices.begin(), slices.end());
    for (int i = 0; i < int(slices.size()); ++i) EXPECT_EQ(slices[size_t(i)], i);
}

TEST(WeaponKinds, LookupsOutsideTheTableFindNoRow) {
    const int count = int(WeaponKinds().size());
    for (const int number : {-1, count, count + 5}) {
        EXPECT_EQ(WeaponKindOf(W(number)), nullptr) << number;
        EXPECT_EQ(WeaponKindOf(LootS::LootTypes(number)), nullptr) << number;
        EXPECT_EQ(WeaponBaseS::WeaponTypeName(W(number)), std::to_string(number));
    }
}

}  // namespace
