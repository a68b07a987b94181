// The three bosses: a mothership with turrets, a claw crab and a spiked fortress.
//
// Each is 14..18 units wide with eight or more parts; the game gives every part its
// own random colour and a half-metallic, half-glossy finish, so the shapes have to
// read through their facets. Symmetric pairs share a part (and so a colour).
#include <cmath>

#include "content/models/ModelKit.h"
#include "content/models/Models.h"

using eng::Vec2;
using eng::Vec3;

namespace {

using Add = ModelKit::Add;
constexpr Vec3 kUpright{90, 0, 0};  // a loft along y stood up along +z

eng::MeshPtr Make(const char* name, const Add& add) {
    return ModelKit::Make(name, add);
}

// Takes the mesh pointer by value and moves it on, so a caller that passes a named pointer keeps
// its own and can use it for several parts, as the turret loop does.
ModelPart Metal(const char* name, eng::MeshPtr mesh, uint32_t rgb) {
    return ModelKit::Part(name, std::move(mesh), ModelKit::Hex(rgb), 0.5f, 0.5f, true);
}

// Direction in the play plane at `degrees` (0 = +x).
Vec3 Dir(float degrees) {
    // The result has length 1, so a factor gives the distance from the centre: Dir(22.5f) is about
    // (0.92, 0.38, 0), and times 5.5 it lands on a corner of the fortress ring.
    float a = degrees * eng::kDegToRad;
    return {std::cos(a), std::sin(a), 0};
}

// Hull, deck and bridge overlap in z so that no gap shows between them: the hull ends at 0.65, the
// deck runs from 0.6 to 1.1 and the bridge starts at 0.9. A changed depth or height means
// rechecking what stands on it.
ModelDesc Mothership() {
    ModelDesc m;
    m.name = "BossMothership";
    auto hull = Make("MothershipHull", [](MeshBuilder& b) {
        // Only the right half is listed; Symmetric mirrors the five points off the centre line,
        // which makes 12 corners.
        b.Slab(MeshBuilder::Symmetric({{0, 4.4f},
                                       {2.8f, 3.9f},
                                       {7.2f, 1.1f},
                                       {8.4f, -0.4f},
                                       {7.6f, -1.9f},
                                       {3.6f, -3.5f},
                                       {0, -3.9f}}),
               1.3f, 0.45f);
    });
    m.parts.push_back(Metal("Hull", hull, 0x5d6d7e));
    auto deck = Make("MothershipDeck", [](MeshBuilder& b) {
        b.Place({0, 0, 0.85f})
            .Plate(MeshBuilder::Symmetric({{0, 3.5f},
                                           {2.5f, 3.0f},
                                           {5.8f, 0.9f},
                                           {6.4f, -0.4f},
                                           {5.8f, -1.4f},
                                           {3.0f, -2.7f},
                                           {0, -3.0f}}),
                   0.5f, 0.35f);
    });
    m.parts.push_back(Metal("Deck", deck, 0x85929e));
    auto bridge = Make("MothershipBridge", [](MeshBuilder& b) {
        // Box caps a bevel at 0.4 of the smallest half size, so the 0.3 here becomes 0.18 and the
        // 0.15 of the next box 0.12.
        b.Place({0, -1.3f, 1.35f}).Box({1.2f, 1.4f, 0.45f}, 0.3f);
        b.Place({0, -1.7f, 1.95f}).Box({0.75f, 0.6f, 0.3f}, 0.15f);
        b.Place({0, -0.95f, 1.9f}).Box({0.9f, 0.12f, 0.12f}, 0.04f);
    });
    m.parts.push_back(Metal("Bridge", bridge, 0xd0d3d4));
    auto turret = Make("MothershipTurret", [](MeshBuilder& b) {
        b.Place({}, kUpright).Loft({{0, 0.8f, 0.8f}, {0.35f, 0.7f, 0.7f}, {0.55f, 0.4f, 0.4f}}, 8);
        // Placement stays in force until it is changed; without this reset the barrels would rise
        // along z like the base instead of pointing along +y.
        b.ResetPlacement();
        for (float x : {-0.24f, 0.24f}) b.Strut({x, 0.1f, 0.42f}, {x, 1.9f, 0.42f}, 0.12f, 6);
    });
    const Vec3 turrets[4] = {
        {-3.3f, 1.6f, 1.1f}, {3.3f, 1.6f, 1.1f}, {-5.5f, -0.5f, 1.1f}, {5.5f, -0.5f, 1.1f}};
    // The four turrets share one mesh and differ in the part's position. The appended number, 1 to
    // 4, tells their names apart.
    for (int k = 0; k < 4; ++k) {
        ModelPart t = Metal("Turret", turret, 0xc0392b);
        t.name += std::to_string(k + 1);
        t.position = turrets[k];
        m.parts.push_back(t);
    }
    auto pods = Make("MothershipPods", [](MeshBuilder& b) {
        ModelKit::Pair(b, {6.9f, 0, 0}, {}, [](MeshBuilder& p) {
            p.Loft({{-2.3f, 0.45f, 0.45f},
                    {-1.9f, 0.6f, 0.7f},
                    {1.2f, 0.6f, 0.7f},
                    {2.0f, 0.2f, 0.2f}},
                   6);
        });
    });
    m.parts.push_back(Metal("Pods", pods, 0x2e4053));
    auto engines = Make("MothershipEngines", [](MeshBuilder& b) {
        for (float x : {-3.0f, -1.2f, 1.2f, 3.0f}) {
            b.Place({x, 0, 0}).Loft(
                {{-4.6f, 0.62f, 0.55f}, {-3.95f, 0.46f, 0.42f}, {-3.2f, 0.46f, 0.42f}}, 8);
        }
    });
    m.parts.push_back(Metal("Engines", engines, 0x34495e));
    auto prow = Make("MothershipProw", [](MeshBuilder& b) {
        // The point (0, 3.2) lies ahead of its neighbours at y = 3.0, so the rear edge is notched
        // and the caps need a triangulation that copes with concave outlines.
        b.Place({0, 0, 0.35f})
            .Plate(MeshBuilder::Symmetric({{0, 5.4f}, {1.7f, 3.7f}, {1.3f, 3.0f}, {0, 3.2f}}), 1.1f,
                   0.3f);
    });
    m.parts.push_back(Metal("Prow", prow, 0xe67e22));
    auto reactor = Make("MothershipReactor", [](MeshBuilder& b) {
        // The ring's hole has a radius of 0.95 - 0.22 = 0.73 at its corners, which leaves room for
        // the 0.6 sphere. Both are centred on the deck's top at z = 1.1, so their lower halves are
        // sunk into it.
        b.Place({0, 1.3f, 1.1f}).Torus(0.95f, 0.22f, 8, 4);
        b.Place({0, 1.3f, 1.1f}, {}, {1, 1, 0.6f}).Icosphere(0.6f, 1);
    });
    m.parts.push_back(Metal("Reactor", reactor, 0x17a589));
    // The ports repeat the x values of the engine loop and sit 0.05 behind the nozzle ends at y =
    // -4.6; change them together with that mesh.
    m.enginePorts = {{-3.0f, -4.65f, 0}, {-1.2f, -4.65f, 0}, {1.2f, -4.65f, 0}, {3.0f, -4.65f, 0}};
    return m;
}

// An open pincer pointing along +y from its wrist at the origin; the upper jaw on +x.
std::vector<Vec2> ClawOutline() {
    // Runs counter-clockwise from the wrist edge to the longer tip at y = 3.45, down into the gap
    // at (-0.05, 1.3), up to the shorter tip at 2.9 and back. The order matters: swapped points
    // would make the outline cross itself.
    return {{-0.85f, -0.7f}, {0.85f, -0.7f}, {1.2f, 0.4f},   {1.15f, 1.6f},  {0.8f, 2.6f},
            {0.2f, 3.45f},   {0.32f, 2.5f},  {0.28f, 1.65f}, {-0.05f, 1.3f}, {-0.38f, 1.75f},
            {-0.6f, 2.55f},  {-0.9f, 2.9f},  {-1.1f, 1.8f},  {-1.1f, 0.5f}};
}

ModelDesc Crab() {
    ModelDesc m;
    m.name = "BossCrab";
    auto carapace = Make("CrabCarapace", [](MeshBuilder& b) {
        // The scale acts after the sphere is shaped, so radius 3 becomes about 4.05 by 3 by 1.5,
        // and the noise and the four flat cuts are squashed with it. Seed 31 fixes the facets.
        b.Place({0, -0.5f, 0}, {}, {1.35f, 1.0f, 0.5f}).Icosphere(3.0f, 2, 0.07f, 31, 4);
    });
    m.parts.push_back(Metal("Carapace", carapace, 0xa04000));
    auto head = Make("CrabHead", [](MeshBuilder& b) {
        b.Place({0, 0, 0.45f})
            .Plate(MeshBuilder::Symmetric(
                       {{0, 3.1f}, {1.1f, 3.2f}, {1.8f, 2.1f}, {1.5f, 1.4f}, {0, 1.6f}}),
                   0.9f, 0.3f);
    });
    m.parts.push_back(Metal("Head", head, 0x6e2c00));
    auto eyes = Make("CrabEyes", [](MeshBuilder& b) {
        ModelKit::Pair(b, [](MeshBuilder& p) {
            // The stalk is drawn before Place, which would shift it. The eyeball, radius 0.55,
            // then covers the stalk's end, 0.15 from its centre.
            p.Strut({0.55f, 2.6f, 0.7f}, {0.8f, 3.4f, 1.1f}, 0.13f, 5);
            p.Place({0.85f, 3.5f, 1.2f}).Icosphere(0.55f, 1);
        });
    });
    m.parts.push_back(Metal("Eyes", eyes, 0xf4d03f));
    auto arms = Make("CrabArms", [](MeshBuilder& b) {
        ModelKit::Pair(b, [](MeshBuilder& p) {
            // The elbow (6.0, 1.9, 0.4) appears three times: as the end of this strut, the start
            // of the next and the centre of the ball, whose 0.62 radius hides the joint. Move all
            // three together.
            p.Strut({3.2f, 0.6f, 0.2f}, {6.0f, 1.9f, 0.4f}, 0.5f, 6);
            p.Strut({6.0f, 1.9f, 0.4f}, {6.3f, 3.9f, 0.3f}, 0.42f, 6);
            p.Place({6.0f, 1.9f, 0.4f}).Icosphere(0.62f, 1);
        });
    });
    m.parts.push_back(Metal("Arms", arms, 0x873600));
    auto claws = Make("CrabClaws", [](MeshBuilder& b) {
        // The wrist edge lies 0.7 behind the claw's origin, so the claw swallows the arm's end,
        // which is 0.2 behind it.
        ModelKit::Pair(b, {6.3f, 4.1f, 0.3f}, {0, 0, 10},
                       [](MeshBuilder& p) { p.Slab(ClawOutline(), 0.75f, 0.22f); });
    });
    m.parts.push_back(Metal("Claws", claws, 0xdc7633));
    auto legs = Make("CrabLegs", [](MeshBuilder& b) {
        // Index k picks one leg across the three arrays. The knee at z = 0.7 stands above hip and
        // foot, which arches the leg.
        const Vec3 hip[3] = {{3.3f, -0.6f, 0}, {3.1f, -1.7f, 0}, {2.6f, -2.7f, 0}};
        const Vec3 knee[3] = {{5.3f, -0.3f, 0.7f}, {5.4f, -1.9f, 0.7f}, {4.7f, -3.6f, 0.7f}};
        const Vec3 foot[3] = {{6.4f, -1.4f, -0.2f}, {6.4f, -3.1f, -0.2f}, {5.4f, -4.9f, -0.2f}};
        ModelKit::Pair(b, [&](MeshBuilder& p) {
            for (int k = 0; k < 3; ++k) {
                p.Strut(hip[k], knee[k], 0.28f, 5);
                p.Strut(knee[k], foot[k], 0.2f, 5);
            }
        });
    });
    m.parts.push_back(Metal("Legs", legs, 0x6e2c00));
    auto tail = Make("CrabTail", [](MeshBuilder& b) {
        // The first section has no size, so the tail ends in a point. The widths rise and fall
        // (0.95, 0.82, 1.15, 1.0) instead of growing evenly, which makes the ridges between
        // segments.
        b.Loft({{-5.3f, 0, 0},
                {-5.0f, 0.6f, 0.3f},
                {-4.6f, 0.95f, 0.42f},
                {-4.3f, 0.82f, 0.36f},
                {-3.9f, 1.15f, 0.48f},
                {-3.55f, 1.0f, 0.42f},
                {-2.8f, 1.25f, 0.5f}},
               8);
    });
    m.parts.push_back(Metal("Tail", tail, 0xba4a00));
    auto spikes = Make("CrabSpikes", [](MeshBuilder& b) {
        const Vec3 at[5] = {{0, 0.2f, 1.3f},
                            {-1.9f, -0.4f, 1.05f},
                            {1.9f, -0.4f, 1.05f},
                            {-1.0f, -2.0f, 1.1f},
                            {1.0f, -2.0f, 1.1f}};
        // The bases are sunk into the shell: at the front spike the carapace reaches about z =
        // 1.46 before noise and cuts, and the cone starts at 1.3.
        for (Vec3 p : at) b.Place(p, kUpright).Cone(0.5f, 1.0f, 5);
    });
    m.parts.push_back(Metal("Spikes", spikes, 0xf5cba7));
    return m;
}

// Core corners, ring corners, braces and plates line up on the eight directions 22.5 + 45k
// degrees, and the spikes point midway between them. A start angle changed in one place breaks
// that alignment.
ModelDesc Fortress() {
    ModelDesc m;
    m.name = "BossFortress";
    auto core = Make("FortressCore", [](MeshBuilder& b) {
        b.Slab(MeshBuilder::RegularPolygon(8, 4.2f, 22.5f), 1.6f, 0.5f);
    });
    m.parts.push_back(Metal("Core", core, 0x4a235a));
    auto ring = Make("FortressRing", [](MeshBuilder& b) {
        b.Place({}, {0, 0, 22.5f}).Torus(5.5f, 0.5f, 8, 4);
    });
    m.parts.push_back(Metal("Ring", ring, 0x7d3c98));
    auto braces = Make("FortressBraces", [](MeshBuilder& b) {
        for (int k = 0; k < 8; ++k) {
            // Each brace starts inside the core's corner at 4.2 and ends inside the ring, whose
            // tube begins at 5.5 - 0.5 = 5.0.
            Vec3 d = Dir(22.5f + 45.0f * float(k));
            b.Strut(d * 3.9f, d * 5.2f, 0.3f, 4);
        }
    });
    m.parts.push_back(Metal("Braces", braces, 0x212f3d));
    auto spikesA = Make("FortressSpikesA", [](MeshBuilder& b) {
        // A cone points along its own +y, so a turn of a - 90 aims it outwards: at a = 0 it turns
        // by -90 onto +x. The direction 90 is left to the cannon.
        for (float a : {0.0f, 180.0f, 270.0f})
            b.Place(Dir(a) * 5.6f, {0, 0, a - 90}).Cone(0.85f, 2.5f, 4);
    });
    m.parts.push_back(Metal("SpikesA", spikesA, 0xcacfd2));
    auto spikesB = Make("FortressSpikesB", [](MeshBuilder& b) {
        for (float a : {45.0f, 135.0f, 225.0f, 315.0f})
            b.Place(Dir(a) * 5.6f, {0, 0, a - 90}).Cone(0.6f, 1.7f, 4);
    });
    m.parts.push_back(Metal("SpikesB", spikesB, 0x909497));
    auto plates = Make("FortressPlates", [](MeshBuilder& b) {
        for (int k = 0; k < 8; ++k) {
            // The plate is outlined as if it lay on +y and then turned to a. Its outer corners are
            // atan(1.25 / 3.5) = 19.7 degrees off its axis, less than the 22.5 available, so
            // neighbours keep a gap.
            float a = 22.5f + 45.0f * float(k);
            b.Place({0, 0, 0.85f}, {0, 0, a - 90})
                .Plate({{-0.75f, 2.3f}, {0.75f, 2.3f}, {1.25f, 3.5f}, {-1.25f, 3.5f}}, 0.3f, 0.12f);
        }
    });
    m.parts.push_back(Metal("Plates", plates, 0x6c3483));
    auto dome = Make("FortressDome", [](MeshBuilder& b) {
        // The dome tops out at 0.7 + 2.1 * 0.55 = 1.855, so the eye, centred at 1.7, is partly
        // sunk into it.
        b.Place({0, 0, 0.7f}, {}, {1, 1, 0.55f}).Icosphere(2.1f, 1);
    });
    m.parts.push_back(Metal("Dome", dome, 0x1b4f72));
    auto eye = Make("FortressEye", [](MeshBuilder& b) {
        b.Place({0, 0, 1.75f}).Torus(0.85f, 0.2f, 10, 4);
        b.Place({0, 0, 1.7f}, {}, {1, 1, 0.7f}).Icosphere(0.7f, 1);
    });
    m.parts.push_back(Metal("Eye", eye, 0xe74c3c));
    auto guns = Make("FortressGuns", [](MeshBuilder& b) {
        for (float a : {22.5f, 157.5f, 202.5f, 337.5f}) {
            Vec3 at = Dir(a) * 5.5f + Vec3{0, 0, 0.55f};
            b.Place(at, kUpright).Loft({{0, 0.7f, 0.7f}, {0.4f, 0.5f, 0.5f}}, 6);
            for (float x : {-0.18f, 0.18f}) {
                Vec3 from = at + Vec3{x, 0, 0.3f};
                // The end points are already in model coordinates, so the gun base's placement has
                // to go first. All four guns fire along +y, not outwards like the spikes.
                b.ResetPlacement().Strut(from, from + Vec3{0, 1.5f, 0}, 0.1f, 5);
            }
        }
    });
    m.parts.push_back(Metal("Guns", guns, 0xf1c40f));
    auto cannon = Make("FortressCannon", [](MeshBuilder& b) {
        b.Place({0, 4.9f, 0.3f}).Box({0.95f, 0.8f, 0.6f}, 0.25f);
        // The barrel starts 0.3 inside the housing, whose front is at 4.9 + 0.8 = 5.7, so the
        // joint stays hidden.
        b.Place({0, 5.4f, 0.35f})
            .Loft({{0, 0.5f, 0.5f}, {1.6f, 0.38f, 0.38f}, {1.7f, 0.5f, 0.5f}, {2.2f, 0.5f, 0.5f}},
                  8);
    });
    m.parts.push_back(Metal("Cannon", cannon, 0xd35400));
    return m;
}

}  // namespace

ModelDesc Models::BuildBoss(int i) {
    // Any index other than 0 and 1, negative ones included, gives the fortress; a wrong index is
    // not reported.
    switch (i) {
        case 0:
            return Mothership();
        case 1:
            return Crab();
        default:
            return Fortress();
    }
}
