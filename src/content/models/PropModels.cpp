// Asteroids, walls, the homing rocket and the loot looks.
#include <algorithm>
#include <cstdint>

#include "content/models/ModelKit.h"
#include "content/models/Models.h"

using eng::Vec2;
using eng::Vec3;

namespace {

using Add = ModelKit::Add;
eng::MeshPtr Make(const char* name, const Add& add) {
    return ModelKit::Make(name, add);
}

// One subdivision: 80 big facets read as a rock at phone size; more looks like clay.
constexpr int kRockSubdivisions = 1;

// One rock: its size across (largest extent), stretch, bumpiness, seed and big cuts.
struct Rock {
    float across;
    // Only the proportions matter here: BuildAsteroid rescales the finished rock until its largest
    // extent equals `across`.
    Vec3 stretch;
    float noise;
    uint32_t seed;
    int cuts;
};
constexpr Rock kRocks[Models::ASTEROID_COUNT] = {{2.7f, {1.15f, 0.9f, 0.95f}, 0.34f, 11, 3},
                                                 {3.2f, {0.9f, 1.2f, 0.9f}, 0.36f, 24, 2},
                                                 {3.7f, {1.25f, 0.85f, 0.9f}, 0.3f, 37, 4},
                                                 {4.2f, {1.0f, 1.05f, 0.85f}, 0.38f, 50, 3},
                                                 {4.7f, {1.1f, 0.95f, 1.0f}, 0.32f, 63, 4}};

// The rocket's pieces, shared by the rocket itself and the rocket loot looks; the
// rocket is 1.6 long, nose at y = 0.8.
void RocketBody(MeshBuilder& b) {
    b.Loft({{-0.8f, 0.09f, 0.09f},
            {-0.7f, 0.11f, 0.11f},
            {-0.62f, 0.13f, 0.13f},
            {0.35f, 0.14f, 0.14f}},
           8);
}
void RocketNose(MeshBuilder& b) {
    // Starts on the body's last section (y = 0.35, radius 0.14, 8 sides), so the seam between the
    // two parts closes; change both together.
    b.Loft({{0.35f, 0.14f, 0.14f}, {0.56f, 0.12f, 0.12f}, {0.8f, 0, 0}}, 8);
}
void RocketBand(MeshBuilder& b) {
    // Radius 0.155 against about 0.136 for the body at y = 0, so the band stands out by roughly
    // 0.02.
    b.Loft({{-0.06f, 0.155f, 0.155f}, {0.06f, 0.155f, 0.155f}}, 8);
}
void RocketFin(MeshBuilder& b) {
    // The root edge at x = 0.08 lies inside the tube, whose radius is about 0.13 there, so the fin
    // grows out of the body without a gap. This is the right-hand fin; callers mirror it for the
    // left.
    b.Slab({{0.08f, -0.2f}, {0.4f, -0.6f}, {0.4f, -0.76f}, {0.08f, -0.62f}}, 0.05f, 0.015f);
}
// Body and nose in one piece, for a rocket drawn as a single mesh.
void RocketHull(MeshBuilder& b) {
    // Repeats the sections of body and nose, with their shared ring at y = 0.35 given once, so a
    // change to either shape has to be made here too.
    b.Loft({{-0.8f, 0.09f, 0.09f},
            {-0.7f, 0.11f, 0.11f},
            {-0.62f, 0.13f, 0.13f},
            {0.35f, 0.14f, 0.14f},
            {0.56f, 0.12f, 0.12f},
            {0.8f, 0, 0}},
           8);
}
void Rocket(MeshBuilder& b, Vec3 at, float scale) {
    for (auto piece : {RocketHull, RocketBand}) {
        b.Place(at, {}, {scale, scale, scale});
        piece(b);
    }
    for (float side : {1.0f, -1.0f}) {
        // The negative x scale mirrors the fin to the left side. Each Place replaces the one
        // before, so the offset and size are given again.
        b.Place(at, {}, {side * scale, scale, scale});
        RocketFin(b);
    }
    b.ResetPlacement();
}

constexpr const char* kLootNames[Models::LOOT_COUNT] = {
    "BlastBall", "DoubleBall", "TripleBall", "LaserBeam", "LaserPulse", "Rocket", "RocketSalvo"};
constexpr uint32_t kLootFrames[Models::LOOT_COUNT] = {0x1f6fd6, 0x138d90, 0x1e8449, 0xc0392b,
                                                      0x8e44ad, 0xd35400, 0xb7950b};
constexpr float kSymbolZ = 0.3f;

eng::MeshPtr LootSymbol(int type) {
    return Make("LootSymbol", [type](MeshBuilder& b) {
        auto ball = [&](Vec2 at, float r) { b.Place({at.x, at.y, kSymbolZ}).Icosphere(r, 1); };
        switch (type) {
            case 0:
                ball({0, 0}, 0.46f);
                break;
            case 1:
                ball({-0.4f, 0}, 0.34f);
                ball({0.4f, 0}, 0.34f);
                break;
            case 2:
                ball({0, 0.4f}, 0.3f);
                ball({-0.4f, -0.27f}, 0.3f);
                ball({0.4f, -0.27f}, 0.3f);
                break;
            case 3:
                b.Place({0, 0, kSymbolZ}).Box({0.17f, 0.75f, 0.13f}, 0.07f);
                break;
            case 4:
                for (float y : {-0.52f, 0.0f, 0.52f})
                    b.Place({0, y, kSymbolZ}).Box({0.17f, 0.17f, 0.13f}, 0.06f);
                break;
            case 5:
                Rocket(b, {0, 0, kSymbolZ}, 0.95f);
                break;
            default:
                // At scale 0.6 the fins reach 0.24 sideways, more than half the spacing of 0.46,
                // so the middle rocket flies 0.24 ahead to keep the fin tips apart.
                Rocket(b, {-0.46f, -0.12f, kSymbolZ}, 0.6f);
                Rocket(b, {0, 0.12f, kSymbolZ}, 0.6f);
                Rocket(b, {0.46f, -0.12f, kSymbolZ}, 0.6f);
                break;
        }
    });
}

}  // namespace

eng::MeshPtr Models::BuildAsteroid(int i) {
    // The index is used unchecked; AsteroidMesh calls this with 0..ASTEROID_COUNT - 1 only.
    const Rock& rock = kRocks[i];
    auto build = [&](float scale) {
        MeshBuilder b("Asteroid" + std::to_string(i));
        b.Place({}, {}, rock.stretch * scale)
            .Icosphere(1.0f, kRockSubdivisions, rock.noise, rock.seed, rock.cuts);
        return b.Build();
    };
    // Noise and cuts change the size; measure once and build again at the wanted size.
    Vec3 e = build(1.0f)->Extents();
    // Extents are half sizes, hence the factor 2: a largest half size of 1.25 and an `across` of
    // 3.7 would give a scale of 1.48. The seed is the same in both builds, so the second is the
    // measured shape at another size.
    return build(rock.across / (2 * std::max({e.x, e.y, e.z})));
}

eng::MeshPtr Models::BuildWallBlock() {
    return Make("WallBlock", [](MeshBuilder& b) {
        // Thin chamfers along x: the game stretches the block 7..19 times in x.
        b.Box({0.5f, 1.0f, 0.75f}, Vec3{0.025f, 0.22f, 0.22f});
    });
}

ModelDesc Models::BuildWallHalf() {
    auto mesh = Make("WallHalf", [](MeshBuilder& b) {
        // The ribs are centred on the front face at z = 0.75 and span 0.63 to 0.87. The box of the
        // whole part is therefore uneven in z, and Finish moves it back by 0.06.
        b.Box({12.0f, 1.0f, 0.75f}, Vec3{0.35f, 0.22f, 0.22f});
        // Raised ribs every three units break the long face into panels.
        for (int k = -3; k <= 3; ++k)
            b.Place({3.0f * float(k), 0, 0.75f}).Box({0.3f, 0.82f, 0.12f}, 0.08f);
    });
    ModelDesc m;
    m.name = "WallHalf";
    m.parts.push_back(ModelKit::Part("Wall", mesh, ModelKit::Hex(0x7f8c8d), 0.2f, 0.4f, true));
    return m;
}

ModelDesc Models::BuildRocket() {
    using K = ModelKit;
    auto fin = [](float side) {
        return Make(side > 0 ? "RocketFinR" : "RocketFinL", [side](MeshBuilder& b) {
            // Mirrored while building, so each fin is a mesh of its own and its part needs no
            // negative scale.
            b.Place({}, {}, {side, 1, 1});
            RocketFin(b);
        });
    };
    ModelDesc m;
    m.name = "Rocket";
    m.parts = {
        K::Part("Body", Make("RocketBody", RocketBody), K::Hex(0xd5d8dc), 0.6f, 0.6f, false),
        K::Part("Nose", Make("RocketNose", RocketNose), K::Hex(0xe74c3c), 0.3f, 0.7f, true),
        K::Part("Band", Make("RocketBand", RocketBand), K::Hex(0xe74c3c), 0.3f, 0.7f, true),
        K::Part("FinL", fin(-1), K::Hex(0xe74c3c), 0.3f, 0.7f, true),
        K::Part("FinR", fin(1), K::Hex(0xe74c3c), 0.3f, 0.7f, true),
    };
    // Just behind the tail at y = -0.8. The outline is 0.4 by 0.8 in half sizes, from which Finish
    // gets a collision radius of 0.5 * (0.4 + 0.64) = 0.52.
    m.enginePorts = {{0, -0.82f, 0}};
    return m;
}

ModelDesc Models::BuildLoot(int type) {
    using K = ModelKit;
    // Frame and rim are built on the first call and shared by every look. Finish shifts the
    // position of a part and not its mesh, so the sharing holds.
    static const eng::MeshPtr frame = Make("LootFrame", [](MeshBuilder& b) {
        b.Slab(MeshBuilder::RegularPolygon(6, 1.1f, 90), 0.36f, 0.14f);
    });
    static const eng::MeshPtr rim = Make("LootRim", [](MeshBuilder& b) {
        // 30 degrees is half a step of the hexagon and brings the ring's corners onto those of the
        // frame, which start at 90 degrees. The tube spans z = 0.08 to 0.24 and so rises above the
        // face at 0.18.
        b.Place({0, 0, 0.16f}, {0, 0, 30}).Torus(0.96f, 0.08f, 6, 4);
    });
    ModelDesc m;
    m.name = kLootNames[type];
    m.parts = {
        K::Part("Frame", frame, K::Hex(kLootFrames[type]), 0.2f, 0.6f, false),
        K::Part("Rim", rim, K::Hex(0xf2f3f4), 0.8f, 0.8f, false),
        K::Part("Symbol", LootSymbol(type), K::Hex(0xfdfefe), 0.1f, 0.9f, false),
    };
    return m;
}
