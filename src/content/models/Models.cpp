/*
 * Keeps the models in function-local statics: the first call of a getter builds its whole set, and
 * later calls only look up an entry. Descriptions pass through BuildAll, which has them centred
 * and measured; the bare asteroid and wall block meshes skip that step. The getters that take an
 * index send it through Checked, so a bad one cannot read past the set.
 */
#include "content/models/Models.h"

#include <string>
#include <vector>

#include "content/models/ModelKit.h"
#include "engine/core/Log.h"

namespace {

template <typename Build>
std::vector<ModelDesc> BuildAll(int count, Build build) {
    std::vector<ModelDesc> all;
    for (int i = 0; i < count; ++i) {
        all.push_back(build(i));
        // Works on the stored element, because Finish moves the parts and writes the collision
        // sizes in place.
        ModelKit::Finish(all.back());
    }
    return all;
}

}  // namespace

// With count 9, index 8 passes, while 9 or -1 logs the range 0..8 and becomes 0.
int Models::Checked(int i, int count, const char* what) {
    if (i >= 0 && i < count) return i;
    eng::Log::Warn(std::string("Models: ") + what + " " + std::to_string(i) +
                   " does not exist (0.." + std::to_string(count - 1) + "), using 0");
    return 0;
}

const ModelDesc& Models::PlayerShip() {
    // Copies element 0 out of the temporary vector; a reference to it would dangle once this
    // statement ends.
    static const ModelDesc model = BuildAll(1, [](int) { return BuildPlayerShip(); })[0];
    return model;
}

const ModelDesc& Models::EnemyShip(int i) {
    static const std::vector<ModelDesc> all = BuildAll(ENEMY_COUNT, BuildEnemyShip);
    return all[Checked(i, ENEMY_COUNT, "EnemyShip")];
}

const ModelDesc& Models::BossModel(int i) {
    static const std::vector<ModelDesc> all = BuildAll(BOSS_COUNT, BuildBoss);
    return all[Checked(i, BOSS_COUNT, "BossModel")];
}

eng::MeshPtr Models::AsteroidMesh(int i) {
    static const std::vector<eng::MeshPtr> all = [] {
        std::vector<eng::MeshPtr> meshes;
        for (int k = 0; k < ASTEROID_COUNT; ++k) meshes.push_back(BuildAsteroid(k));
        return meshes;
    }();
    return all[Checked(i, ASTEROID_COUNT, "AsteroidMesh")];
}

eng::MeshPtr Models::WallBlock() {
    static const eng::MeshPtr mesh = BuildWallBlock();
    return mesh;
}

const ModelDesc& Models::WallHalf() {
    static const ModelDesc model = BuildAll(1, [](int) { return BuildWallHalf(); })[0];
    return model;
}

const ModelDesc& Models::RocketModel() {
    static const ModelDesc model = BuildAll(1, [](int) { return BuildRocket(); })[0];
    return model;
}

const ModelDesc& Models::LootIcon(int lootType) {
    static const std::vector<ModelDesc> all = BuildAll(LOOT_COUNT, BuildLoot);
    return all[Checked(lootType, LOOT_COUNT, "LootIcon")];
}
