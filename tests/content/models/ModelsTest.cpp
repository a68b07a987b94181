// The model catalogue: every model is whole, sized for the play field, and told apart.
#include "content/models/Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/models/MeshCheck.h"
#include "support/LogCapture.h"

namespace {

using eng::Vec3;

// A model with its allowed size range, both ends included. The pointer refers to the catalogue's
// own object, so the accessors must return references that outlive the list.
struct Sized {
    std::string label;
    const ModelDesc* model;
    float minSize, maxSize;  // largest extent in the play plane, world units
};

// Gathers the models that are made of parts. Asteroids and the wall block are bare meshes and have
// their own tests below.
std::vector<Sized> AllModels() {
    std::vector<Sized> all = {{"Player", &Models::PlayerShip(), 4.5f, 5.5f},
                              {"Rocket", &Models::RocketModel(), 1.5f, 1.7f},
                              {"WallHalf", &Models::WallHalf(), 23.5f, 24.5f}};
    for (int i = 0; i < Models::ENEMY_COUNT; ++i)
        all.push_back({"Enemy" + std::to_string(i), &Models::EnemyShip(i), 4.0f, 6.0f});
    for (int i = 0; i < Models::BOSS_COUNT; ++i)
        all.push_back({"Boss" + std::to_string(i), &Models::BossModel(i), 14.0f, 18.0f});
    for (int i = 0; i < Models::LOOT_COUNT; ++i)
        all.push_back({"Loot" + std::to_string(i), &Models::LootIcon(i), 2.0f, 2.4f});
    return all;
}

// Expects half sizes, hence the doubling. Depth along z is ignored because play happens in the x-y
// plane.
float LargestInPlane(Vec3 extents) {
    return 2 * std::max(extents.x, extents.y);
}

TEST(Models, EveryPartIsAClosedFiniteMeshFacingOutwards) {
    for (const Sized& s : AllModels()) {
        SCOPED_TRACE(s.label);
        // A model without parts would otherwise pass, as the loop below would check nothing.
        ASSERT_FALSE(s.model->parts.empty());
        for (const ModelPart& part : s.model->parts) {
            SCOPED_TRACE(part.name);
            ASSERT_TRUE(part.mesh);
            ASSERT_GT(part.mesh->TriangleCount(), 0);
            // Fatal on a mismatch, since the loop indexes normals by position.
            ASSERT_EQ(part.mesh->normals.size(), part.mesh->positions.size());
            for (size_t i = 0; i < part.mesh->positions.size(); ++i) {
                ASSERT_TRUE(meshcheck::Finite(part.mesh->positions[i]));
                ASSERT_NEAR(part.mesh->normals[i].Length(), 1.0f, 1e-3f);
            }
            // Built from closed primitives only: no holes, no face turned inside out.
            EXPECT_EQ(meshcheck::UnpairedEdges(*part.mesh), 0);
            // Needed beside the edge check: a mesh turned completely inside out still has all its
            // edges paired, but its volume is negative.
            EXPECT_GT(meshcheck::SignedVolume(*part.mesh), 0);
            EXPECT_EQ(meshcheck::FoldedTriangles(*part.mesh), 0);
        }
    }
}

TEST(Models, SizesFitThePlayFieldAndModelsAreCentred) {
    for (const Sized& s : AllModels()) {
        SCOPED_TRACE(s.label);
        Vec3 lo, hi;
        s.model->Bounds(lo, hi);
        // Bounds gives opposite corners, and halving their difference gives the half sizes
        // LargestInPlane expects. Corners at -2.5 and 2.5 give 2.5, reported as 5.
        float size = LargestInPlane((hi - lo) * 0.5f);
        EXPECT_GE(size, s.minSize);
        EXPECT_LE(size, s.maxSize);
        Vec3 centre = (lo + hi) * 0.5f;
        EXPECT_LT(centre.Length(), 1e-3f) << "the collider sits on the model's origin";
        EXPECT_GT(s.model->collisionRadius, 0);
    }
    // Ships are longer along their nose (+y) than the rocket is wide; bosses are wide.
    EXPECT_GT(Models::PlayerShip().Extents().y, Models::PlayerShip().Extents().x);
    // Pins the width itself, because the size check above would also accept a boss that is tall
    // and narrow.
    for (int i = 0; i < Models::BOSS_COUNT; ++i)
        EXPECT_GE(2 * Models::BossModel(i).Extents().x, 14.0f) << "boss " << i;
}

TEST(Models, AsteroidsAreDistinctRocksOfTheStatedSizes) {
    // The draw is cut into equal slices, so the count must divide 100 evenly. Four models, for
    // instance, take 25 draws each.
    static_assert(100 % Models::ASTEROID_COUNT == 0, "every draw 0..99 must find a model");
    std::set<int> triangleSets;
    for (int i = 0; i < Models::ASTEROID_COUNT; ++i) {
        SCOPED_TRACE(i);
        eng::MeshPtr rock = Models::AsteroidMesh(i);
        ASSERT_TRUE(rock);
        Vec3 e = rock->Extents();
        // All three axes count here, unlike for ships, because an asteroid is turned by random
        // angles and any axis may end up in the play plane.
        float across = 2 * std::max({e.x, e.y, e.z});
        EXPECT_GE(across, 2.5f);
        EXPECT_LE(across, 5.0f);
        EXPECT_EQ(meshcheck::UnpairedEdges(*rock), 0);
        EXPECT_GT(meshcheck::SignedVolume(*rock), 0);
        // Compares with earlier rocks only, so each pair is checked once.
        for (int j = 0; j < i; ++j) EXPECT_NE(rock->positions, Models::AsteroidMesh(j)->positions);
    }
}

// Extents are half sizes, so the block measures 1 by 2 by 1.5. Code that scales or stacks the
// block by its size depends on these numbers and on its centre lying at the origin.
TEST(Models, WallBlockIsTheUnitSlab) {
    Vec3 e = Models::WallBlock()->Extents();
    EXPECT_NEAR(2 * e.x, 1.0f, 1e-4f);
    EXPECT_NEAR(2 * e.y, 2.0f, 1e-4f);
    EXPECT_NEAR(2 * e.z, 1.5f, 1e-4f);
    EXPECT_LT(Models::WallBlock()->Center().Length(), 1e-4f);
}

// Coverage of the play plane on a 0.25-unit grid, to compare silhouettes.
std::vector<bool> Silhouette(const ModelDesc& model) {
    // 28 cells of 0.25 span 7 units, from -3.5 to 3.5. Enemy ships are centred and at most 6 units
    // across, so they fit with a margin; anything outside the grid is ignored.
    const int n = 28;
    const float cell = 0.25f, origin = -n * cell / 2;
    std::vector<bool> grid(n * n, false);
    for (const ModelPart& part : model.parts) {
        const auto& p = part.mesh->positions;
        for (size_t i = 0; i + 2 < p.size(); i += 3) {
            // Parts are stored in their own space, so corners must be moved into model space
            // before z is dropped.
            Vec3 a = part.ToModel(p[i]), b = part.ToModel(p[i + 1]), c = part.ToModel(p[i + 2]);
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // A triangle seen edge-on covers no area and has no winding to go by.
            if (std::fabs(area) < 1e-6f) continue;
            for (int gy = 0; gy < n; ++gy)
                for (int gx = 0; gx < n; ++gx) {
                    // Samples the middle of the cell: gx = 0 gives -3.5 + 0.125 = -3.375.
                    float x = origin + (gx + 0.5f) * cell, y = origin + (gy + 0.5f) * cell;
                    // Each w tells on which side of one edge the point lies. Inside the triangle
                    // all three share the sign of the area, and a point exactly on an edge counts
                    // as inside.
                    float w0 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
                    float w1 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
                    float w2 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
                    // Both windings are accepted, because faces turned away from the viewer appear
                    // clockwise once flattened.
                    bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0)
                                           : (w0 <= 0 && w1 <= 0 && w2 <= 0);
                    // Cells are stored row by row. Marking a cell again changes nothing, so
                    // overlapping parts are not counted twice.
                    if (inside) grid[gy * n + gx] = true;
                }
        }
    }
    return grid;
}

TEST(Models, TheNineEnemyShipsHaveDifferentSilhouettes) {
    std::vector<std::vector<bool>> shapes;
    for (int i = 0; i < Models::ENEMY_COUNT; ++i)
        shapes.push_back(Silhouette(Models::EnemyShip(i)));
    for (int i = 0; i < Models::ENEMY_COUNT; ++i)
        for (int j = 0; j < i; ++j) {
            // Shared cells over cells covered by either ship. Two ships of 100 cells sharing 90
            // give 90 / 110 = 0.82 and fail. Two empty shapes give NaN, which fails the comparison
            // as well.
            int both = 0, either = 0;
            for (size_t k = 0; k < shapes[i].size(); ++k) {
                both += shapes[i][k] && shapes[j][k];
                either += shapes[i][k] || shapes[j][k];
            }
            EXPECT_LT(float(both) / float(either), 0.8f) << "enemies " << j << " and " << i;
        }
}

TEST(Models, PartsAreArrangedAsTheGameExpects) {
    const ModelDesc& player = Models::PlayerShip();
    // A set ignores how many parts a group has, so this demands that both groups are used and no
    // other group appears.
    std::set<int> groups;
    for (const ModelPart& part : player.parts) groups.insert(part.group);
    EXPECT_EQ(groups, (std::set<int>{0, 1})) << "hull on child 0, wings and engines on child 1";

    for (int i = 0; i < Models::ENEMY_COUNT; ++i) {
        const ModelDesc& enemy = Models::EnemyShip(i);
        // Counts the parts that take a ship's tint; from three to six are accepted, whatever the
        // total number of parts.
        auto tinted = std::count_if(enemy.parts.begin(), enemy.parts.end(),
                                    [](const ModelPart& p) { return p.tintable; });
        EXPECT_GE(tinted, 3) << enemy.name;
        EXPECT_LE(tinted, 6) << enemy.name;
    }
    for (int i = 0; i < Models::BOSS_COUNT; ++i) {
        const ModelDesc& boss = Models::BossModel(i);
        EXPECT_GE(boss.parts.size(), 8u) << boss.name;
        for (const ModelPart& part : boss.parts) {
            EXPECT_TRUE(part.tintable) << boss.name << " " << part.name;
            EXPECT_GT(part.metallic, 0) << boss.name << " " << part.name;
        }
    }
    // The rocket recolours every part but "Body", and each of those needs a mesh.
    const ModelDesc& rocket = Models::RocketModel();
    // Parts are told apart by exact name, so renaming "Body" would make it count as recoloured and
    // break the count of one.
    int body = 0, coloured = 0;
    for (const ModelPart& part : rocket.parts) {
        if (part.name == "Body") {
            ++body;
        } else {
            ++coloured;
            EXPECT_TRUE(part.mesh && part.mesh->TriangleCount() > 0) << part.name;
        }
    }
    EXPECT_EQ(body, 1);
    EXPECT_GE(coloured, 3);

    // Listed in loot index order, so reordering the icons fails here even if the set of names
    // stays the same. The list must have an entry for each index below LOOT_COUNT.
    const char* looks[] = {"BlastBall",  "DoubleBall", "TripleBall", "LaserBeam",
                           "LaserPulse", "Rocket",     "RocketSalvo"};
    for (int t = 0; t < Models::LOOT_COUNT; ++t) EXPECT_EQ(Models::LootIcon(t).name, looks[t]);
}

// Compares pointers and addresses, not contents: a second call must return the very same object,
// otherwise repeated spawns would each build geometry again.
TEST(Models, MeshesAreBuiltOnceAndShared) {
    EXPECT_EQ(Models::EnemyShip(4).parts[0].mesh, Models::EnemyShip(4).parts[0].mesh);
    EXPECT_EQ(&Models::BossModel(1), &Models::BossModel(1));
    EXPECT_EQ(Models::AsteroidMesh(2), Models::AsteroidMesh(2));
    EXPECT_EQ(Models::WallBlock(), Models::WallBlock());
}

TEST(Models, AnUnknownIndexIsLoggedAndGivesModelZero) {
    // Must exist before the calls below, or their log lines would be missed.
    test::LogCapture log;
    // Nine is the first index past the nine ships, and the boss case below covers a negative
    // index. Identity is compared, so a copy of model zero would not do.
    EXPECT_EQ(&Models::EnemyShip(9), &Models::EnemyShip(0));
    EXPECT_EQ(&Models::BossModel(-1), &Models::BossModel(0));
    EXPECT_EQ(Models::AsteroidMesh(5), Models::AsteroidMesh(0));
    EXPECT_EQ(&Models::LootIcon(7), &Models::LootIcon(0));
    EXPECT_TRUE(log.Contains("EnemyShip 9"));
    // One line for each of the four bad calls; the valid calls for index 0 must add none.
    EXPECT_EQ(log.Count("Models:"), 4);
}

}  // namespace
