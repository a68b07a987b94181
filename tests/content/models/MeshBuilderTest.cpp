// The primitives: closed, wound outwards, caps that cover their outline exactly once.
#include "content/models/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/models/MeshCheck.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// One primitive to build and the name it is reported under. The name becomes part of the test's
// name, so it must be unique and hold only characters gtest accepts there.
struct ConvexCase {
    std::string name;
    std::function<void(MeshBuilder&)> build;
};

class ConvexPrimitive : public ::testing::TestWithParam<ConvexCase> {};

// On a closed convex primitive every face normal is a unit vector pointing away from
// the centre, and every edge is shared by exactly two faces wound opposite ways.
TEST_P(ConvexPrimitive, IsClosedWithUnitNormalsFacingOutwards) {
    // The same builder steps run for each case; the case itself adds the geometry.
    MeshBuilder b(GetParam().name);
    GetParam().build(b);
    eng::MeshPtr mesh = b.Build();
    ASSERT_GT(mesh->TriangleCount(), 0);
    Vec3 centre = mesh->Center();
    // Positions are unindexed, three per triangle, so i is a triangle's first corner and its
    // normal stands for the whole face.
    for (size_t i = 0; i < mesh->positions.size(); i += 3) {
        Vec3 n = mesh->normals[i];
        Vec3 face = (mesh->positions[i] + mesh->positions[i + 1] + mesh->positions[i + 2]) / 3.0f;
        EXPECT_NEAR(n.Length(), 1.0f, 1e-4f) << "triangle " << i / 3;
        // This test of direction holds for convex shapes only: on a concave one, a correct face
        // can look towards the centre.
        EXPECT_GT(Dot(n, face - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
    EXPECT_EQ(meshcheck::UnpairedEdges(*mesh), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, ConvexPrimitive,
    ::testing::Values(
        ConvexCase{"Box",
                   [](MeshBuilder& b) {
                       b.Box({1.0f, 2.0f, 0.5f}, 0.2f);
                   }},
        ConvexCase{"TrianglePrism",
                   [](MeshBuilder& b) {
                       b.Prism({{0, 1}, {-1, -1}, {1, -1}}, 0.6f);
                   }},
        // Clockwise outline, mirrored and turned placement: the winding still comes out right.
        ConvexCase{"MirroredHexPrism",
                   [](MeshBuilder& b) {
                       // Reversing the outline and mirroring x each flip the winding, and the
                       // uneven scale also tests that normals are brought back to unit length.
                       auto hex = MeshBuilder::RegularPolygon(6, 1.0f);
                       std::reverse(hex.begin(), hex.end());
                       b.Place({1, 2, 3}, {30, 40, 50}, {-1, 1, 2}).Slab(hex, 0.5f, 0.1f);
                   }},
        ConvexCase{"Cone", [](MeshBuilder& b) { b.Cone(0.5f, 2.0f, 7); }},
        ConvexCase{"Icosphere", [](MeshBuilder& b) { b.Icosphere(1.5f, 2); }}),
    [](const auto& info) { return info.param.name; });

// A concave outline (a U): the caps must cover the outline once, not fold over the notch.
TEST(MeshBuilder, ConcaveSlabCapsCoverTheOutlineOnce) {
    // Counter-clockwise, a 3 by 3 square less a notch 1 wide and 2 deep, so it encloses 9 - 2 = 7.
    const std::vector<Vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (float bevel : {0.0f, 0.1f}) {
        MeshBuilder b("U");
        b.Slab(u, 0.4f, bevel);
        eng::MeshPtr mesh = b.Build();
        float front = 0, frontAbs = 0;
        for (size_t i = 0; i < mesh->positions.size(); i += 3) {
            // Keeps the front cap alone; side walls, the back cap and sloping bevel faces have a
            // smaller z in their normal.
            if (mesh->normals[i].z < 0.999f) continue;
            const Vec3* p = &mesh->positions[i];
            float area = Cross(p[1] - p[0], p[2] - p[0]).z / 2;
            front += area;
            // The signed sum can look right even with a fold, since a backward triangle subtracts
            // what its overlap added. The sum of absolute areas then comes out too large, so both
            // must match.
            frontAbs += std::fabs(area);
        }
        // The cap is the outline after the bevel has drawn it in, so the expected area is that of
        // the inset outline.
        float expected = MeshBuilder::SignedArea(MeshBuilder::Inset(u, bevel));
        EXPECT_NEAR(front, expected, 1e-3f) << "bevel " << bevel;
        EXPECT_NEAR(frontAbs, expected, 1e-3f) << "bevel " << bevel << ": overlapping cap";
        EXPECT_EQ(meshcheck::UnpairedEdges(*mesh), 0);
        EXPECT_GT(meshcheck::SignedVolume(*mesh), 0);
    }
}

TEST(MeshBuilder, TriangulatesAConcaveOutlineWithoutFolds) {
    // A comb: three teeth.
    const std::vector<Vec2> comb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                                    {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<int> tris = MeshBuilder::Triangulate(comb);
    // Cutting a simple polygon of n corners into triangles gives n - 2 of them: 12 corners make 10
    // triangles, or 30 indices.
    ASSERT_EQ(tris.size(), (comb.size() - 2) * 3);
    float total = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = comb[tris[i]], b = comb[tris[i + 1]], c = comb[tris[i + 2]];
        // Half the cross product of two edges, positive when the corners run counter-clockwise
        // like the outline. A negative value means the triangle was turned over.
        float area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        EXPECT_GT(area, 0) << "triangle " << i / 3 << " is folded";
        total += area;
    }
    // The base is 5 by 1 and the three teeth are 1 by 1, so the total is 8. With no negative
    // triangle, a matching total also rules out overlaps.
    EXPECT_NEAR(total, MeshBuilder::SignedArea(comb), 1e-4f);
}

TEST(MeshBuilder, NoisySphereIsDeterministicAndSeedDependent) {
    // Builds afresh on each call, so equal positions below come from equal noise and not from a
    // shared mesh.
    auto rock = [](uint32_t seed) {
        MeshBuilder b("Rock");
        b.Icosphere(2.0f, 1, 0.3f, seed, 3);
        return b.Build();
    };
    EXPECT_EQ(rock(7)->positions, rock(7)->positions);
    EXPECT_NE(rock(7)->positions, rock(8)->positions);
    // Noise must move a corner identically in each triangle that uses it. Edges are matched by
    // exact coordinates, so even a tiny difference would count as a crack.
    EXPECT_EQ(meshcheck::UnpairedEdges(*rock(7)), 0);
}

}  // namespace
