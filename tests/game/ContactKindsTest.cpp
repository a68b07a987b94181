// How a touched object's name is read as a kind, and the rules each kind brings.
#include "game/ContactKinds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using C = ContactClass;

struct NameCase {
    const char* name;
    C kind;
};

class ClassifyName : public testing::TestWithParam<NameCase> {};

TEST_P(ClassifyName, ReadsTheKindFromTheNamesStart) {
    EXPECT_EQ(Classify(GetParam().name).kind, GetParam().kind) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ClassifyName,
    testing::Values(
        // The names the templates give their colliders and roots.
        NameCase{"Player", C::Player}, NameCase{"PlayerShip", C::Player},
        NameCase{"EnemyBody", C::Enemy}, NameCase{"Enemy(Clone)", C::Enemy},
        NameCase{"BossPart", C::Boss}, NameCase{"BossLaserAngle", C::Boss},
        NameCase{"Asteroid", C::Asteroid}, NameCase{"WallStatic", C::Wall},
        NameCase{"WallDouble", C::Wall}, NameCase{"Loot", C::Loot},
        // Shots, effects and routes are of no kind.
        NameCase{"WeaponBlastBall", C::None}, NameCase{"WeaponRocketAuto", C::None},
        NameCase{"VfxExplosion", C::None}, NameCase{"RouteCircleLeft", C::None},
        // Only the start counts, and case matters.
        NameCase{"", C::None}, NameCase{"Enem", C::None}, NameCase{"TheEnemy", C::None},
        NameCase{"wall", C::None}, NameCase{"P", C::None}, NameCase{"Bos", C::None},
        NameCase{"Boss", C::Boss}, NameCase{"LOOT", C::None}),
    [](const testing::TestParamInfo<NameCase>& info) {
        std::string n = info.param.name;
        std::erase_if(n, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return "N" + std::to_string(info.index) + "_" + (n.empty() ? "Empty" : n);
    });

TEST(ContactKinds, NoNameCanStartWithTwoPrefixes) {
    // The first matching row wins; were one prefix the start of another, the order of
    // the rows would silently decide what a contact does.
    for (const ContactKind& a : ContactKinds())
        for (const ContactKind& b : ContactKinds()) {
            if (&a == &b) continue;
            EXPECT_FALSE(a.prefix.starts_with(b.prefix)) << a.prefix << " / " << b.prefix;
        }
}

TEST(ContactKinds, EveryRowIsFoundByItsOwnPrefix) {
    for (const ContactKind& row : ContactKinds()) {
        EXPECT_FALSE(row.prefix.empty());
        EXPECT_EQ(&Classify(row.prefix), &row) << row.prefix;
    }
}

TEST(ContactKinds, ANameOfNoKindTakesPartInNoRule) {
    const ContactKind& none = Classify("WeaponLaserBeam");
    EXPECT_FALSE(none.hurtsShip || none.playerShotHits || none.enemyShotHits || none.stopsShots ||
                 none.isPickup || none.aimedAt);
}

}  // namespace
