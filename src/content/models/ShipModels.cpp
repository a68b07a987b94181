// The player's fighter and the nine enemy ships.
//
// Ships are built nose along +y, top towards +z. Symmetric pairs (wings, booms,
// legs) share one mesh, so that the game's one random colour per part keeps a ship
// symmetric. Enemy parts the game tints come first; glass and eyes keep their glow.
#include <cmath>

#include "content/models/ModelKit.h"
#include "content/models/Models.h"

using eng::Vec2;
using eng::Vec3;
using S = MeshBuilder::Section;

namespace {

using Add = ModelKit::Add;

// Runs `add` twice, the second time under the mirrored placement. `add` must not call Place
// itself, since that would replace the placement and put both halves on the same spot. The
// placement is reset afterwards, so a later primitive starts from the origin.
void Pair(MeshBuilder& b, Vec3 offset, Vec3 euler, const Add& add) {
    ModelKit::Pair(b, offset, euler, add);
}
void Pair(MeshBuilder& b, const Add& add) {
    ModelKit::Pair(b, add);
}
eng::MeshPtr Make(const char* name, const Add& add) {
    return ModelKit::Make(name, add);
}

// Loft axis y turned to +z: discs and domes seen from above.
constexpr Vec3 kUpright{90, 0, 0};

// Gives every recoloured part the same metal and gloss values, so enemy parts differ only in
// colour; `rgb` holds until the game tints the part.
ModelPart Tinted(const char* name, eng::MeshPtr mesh, uint32_t rgb) {
    return ModelKit::Part(name, std::move(mesh), ModelKit::Hex(rgb), 0.3f, 0.7f, true);
}

// Not tintable, so the part keeps `rgb`. The gloss is close to full and the metal value low, which
// sets it apart from the painted parts.
ModelPart Glass(const char* name, eng::MeshPtr mesh, uint32_t rgb = 0x39d8ff) {
    return ModelKit::Part(name, std::move(mesh), ModelKit::Hex(rgb), 0.1f, 0.95f, false);
}

// Coordinates here need not be centred, because Finish moves the parts and the port together. This
// ship runs from y = -2.45 (fins) to 2.6 (nose), so everything shifts by -0.075 and the port ends
// up at y = -2.525.
ModelDesc Delta() {
    ModelDesc m;
    m.name = "Delta";
    auto wing = Make("DeltaWing", [](MeshBuilder& b) {
        // Only the right half is listed, nose to tail; Symmetric adds the left. The first and last
        // points must stay on x = 0, where the halves join. The slab is centred on z = -0.1 and so
        // fills -0.23 to 0.03, low in the hull.
        b.Place({0, 0, -0.1f})
            .Slab(MeshBuilder::Symmetric({{0, 2.3f},
                                          {2.5f, -1.9f},
                                          {2.4f, -2.3f},
                                          {1.2f, -1.85f},
                                          {0.6f, -2.3f},
                                          {0, -2.0f}}),
                  0.26f, 0.1f);
    });
    m.parts.push_back(Tinted("Wing", wing, 0xc0392b));
    auto hull = Make("DeltaHull", [](MeshBuilder& b) {
        // The last section has no size and closes the hull in a pointed nose; its z offset of
        // -0.05 lets the nose droop a little.
        b.Loft({{-2.4f, 0.45f, 0.35f},
                {-1.0f, 0.62f, 0.5f},
                {0.8f, 0.45f, 0.42f},
                {2.6f, 0, 0, -0.05f}},
               6);
    });
    m.parts.push_back(Tinted("Hull", hull, 0xd0d4da));
    auto intakes = Make("DeltaIntakes", [](MeshBuilder& b) {
        // The section heights are relative to the offset: with y = -0.9 the intakes run from -1.8
        // to 0 along the hull sides.
        Pair(b, {0.8f, -0.9f, 0.12f}, {}, [](MeshBuilder& p) {
            p.Loft({{-0.9f, 0.24f, 0.22f}, {0.6f, 0.24f, 0.22f}, {0.9f, 0.1f, 0.08f}}, 4);
        });
    });
    m.parts.push_back(Tinted("Intakes", intakes, 0x34495e));
    auto fins = Make("DeltaFins", [](MeshBuilder& b) {
        auto fin = [](MeshBuilder& p) {
            p.Slab({{0, -2.3f}, {0, -1.1f}, {0.9f, -2.0f}, {0.9f, -2.45f}}, 0.1f, 0.03f);
        };
        // Turning by -75 degrees about y stands the outline's x axis up, leaning 15 degrees
        // outwards, so a fin 0.9 high ends near x = 1.13, z = 0.97. The left fin uses -105, the
        // same lean to the other side. A plain turn is enough as a mirror here, because a slab is
        // symmetric through its thickness.
        b.Place({0.9f, 0, 0.1f}, {0, -75, 0});
        fin(b);
        b.Place({-0.9f, 0, 0.1f}, {0, -105, 0});
        fin(b);
    });
    m.parts.push_back(Tinted("Fins", fins, 0xe67e22));
    auto canopy = Make("DeltaCanopy", [](MeshBuilder& b) {
        // Pointed at both ends and raised by its z offsets: in the middle it is centred on z =
        // 0.47, close to the hull's top of about 0.43, so the lower half is buried and the upper
        // half shows.
        b.Loft({{0.1f, 0, 0, 0.42f}, {0.6f, 0.24f, 0.17f, 0.47f}, {1.5f, 0, 0, 0.33f}}, 6);
    });
    m.parts.push_back(Glass("Canopy", canopy));
    m.enginePorts = {{0, -2.45f, 0}};
    return m;
}

ModelDesc Saucer() {
    ModelDesc m;
    m.name = "Saucer";
    auto disc = Make("SaucerDisc", [](MeshBuilder& b) {
        // With kUpright the section heights become z, so the disc reaches from z = -0.38 to 0.36
        // and is widest just below the middle.
        b.Place({}, kUpright)
            .Loft({{-0.38f, 1.6f, 1.6f},
                   {-0.08f, 2.5f, 2.5f},
                   {0.1f, 2.45f, 2.45f},
                   {0.36f, 1.75f, 1.75f}},
                  16);
    });
    m.parts.push_back(Tinted("Disc", disc, 0x8e44ad));
    auto ring = Make("SaucerRing", [](MeshBuilder& b) {
        // The ring is centred on the top face of the disc at z = 0.36, so half of its tube is sunk
        // in and half stands out.
        b.Place({0, 0, 0.36f}).Torus(1.5f, 0.17f, 16, 4);
    });
    m.parts.push_back(Tinted("Ring", ring, 0xf1c40f));
    auto pods = Make("SaucerPods", [](MeshBuilder& b) {
        for (int k = 0; k < 6; ++k) {
            // The pods sit at 30, 150, 210 and 330 degrees; k = 1 and k = 4 would be 90 (front)
            // and 270 (back). For k = 0 the centre is at about (1.99, 1.15).
            float a = (30.0f + 60.0f * float(k)) * eng::kDegToRad;
            if (k == 1 || k == 4) continue;  // leave the front and back to the cannon and glow
            // At a distance of 2.3 with radius 0.36 the pods straddle the disc's rim at 2.5. The z
            // scale flattens them to a half height of about 0.25.
            b.Place({std::cos(a) * 2.3f, std::sin(a) * 2.3f, 0.08f}, {}, {1, 1, 0.7f})
                .Icosphere(0.36f, 1);
        }
    });
    m.parts.push_back(Tinted("Pods", pods, 0x16a085));
    auto cannon = Make("SaucerCannon", [](MeshBuilder& b) {
        // The mount covers y = 1.0 to 1.8, so the barrels that start at y = 1.6 come out of it and
        // reach 3.05. The wider last section forms the muzzle.
        b.Place({0, 1.4f, 0.25f}).Box({0.55f, 0.4f, 0.2f}, 0.08f);
        Pair(b, {0.28f, 1.6f, 0.3f}, {}, [](MeshBuilder& p) {
            p.Loft({{0, 0.13f, 0.13f}, {1.3f, 0.11f, 0.11f}, {1.45f, 0.15f, 0.15f}}, 6);
        });
    });
    m.parts.push_back(Tinted("Cannon", cannon, 0x7f8c8d));
    auto dome = Make("SaucerDome", [](MeshBuilder& b) {
        // The base lies at z = 0.25, below the disc's top at 0.36, which hides the flat cap. The
        // last section is a point and closes the dome at z = 1.1.
        b.Place({}, kUpright)
            .Loft({{0.25f, 1.05f, 1.05f}, {0.7f, 0.85f, 0.85f}, {1.0f, 0.45f, 0.45f}, {1.1f, 0, 0}},
                  10);
    });
    m.parts.push_back(Glass("Dome", dome));
    m.enginePorts = {{0, -2.45f, 0}};
    return m;
}

ModelDesc TwinBoom() {
    ModelDesc m;
    m.name = "TwinBoom";
    auto pod = Make("TwinBoomPod", [](MeshBuilder& b) {
        b.Loft({{-1.25f, 0.42f, 0.38f},
                {-0.6f, 0.62f, 0.5f},
                {0.8f, 0.56f, 0.46f},
                {1.8f, 0.3f, 0.3f, -0.05f},
                {2.35f, 0, 0, -0.08f}},
               8);
    });
    m.parts.push_back(Tinted("Pod", pod, 0x2980b9));
    auto booms = Make("TwinBoomBooms", [](MeshBuilder& b) {
        // The booms lie at x = 1.75 either side; the wing, tail, fins and engine ports below are
        // laid out to meet that value, so move them together.
        Pair(b, {1.75f, 0, 0}, {}, [](MeshBuilder& p) {
            p.Loft({{-2.5f, 0.28f, 0.28f},
                    {-2.25f, 0.38f, 0.38f},
                    {1.0f, 0.36f, 0.36f},
                    {1.6f, 0.22f, 0.22f},
                    {1.95f, 0, 0}},
                   6);
        });
    });
    m.parts.push_back(Tinted("Booms", booms, 0xbdc3c7));
    auto wing = Make("TwinBoomWing", [](MeshBuilder& b) {
        // One slab passes through the pod and both booms out to x = 2.65, so no separate joints
        // are needed.
        b.Place({0, 0, -0.05f})
            .Slab(MeshBuilder::Symmetric({{0, 0.75f},
                                          {2.3f, 0.45f},
                                          {2.65f, 0.15f},
                                          {2.65f, -0.35f},
                                          {2.3f, -0.5f},
                                          {0, -0.6f}}),
                  0.2f, 0.07f);
    });
    m.parts.push_back(Tinted("Wing", wing, 0xe74c3c));
    auto tail = Make("TwinBoomTail", [](MeshBuilder& b) {
        // The ends at x = 1.95 stay inside the booms, which reach beyond x = 2 there, so the cut
        // edges of the tailplane are hidden.
        b.Place({0, 0, 0.05f})
            .Slab(
                MeshBuilder::Symmetric({{0, -1.75f}, {1.95f, -1.7f}, {1.95f, -2.35f}, {0, -2.3f}}),
                0.14f, 0.04f);
        // Turning by -90 degrees about y stands the outline upright: its x from 0 to 0.65 becomes
        // height above z = 0.25, so the fins end at z = 0.9. Pair negates the angle for the
        // mirrored fin.
        Pair(b, {1.75f, 0, 0.25f}, {0, -90, 0}, [](MeshBuilder& p) {
            p.Slab({{0, -2.45f}, {0, -1.6f}, {0.65f, -2.2f}, {0.65f, -2.5f}}, 0.1f, 0.03f);
        });
    });
    m.parts.push_back(Tinted("Tail", tail, 0xf39c12));
    auto canopy = Make("TwinBoomCanopy", [](MeshBuilder& b) {
        b.Loft({{-0.35f, 0, 0, 0.4f},
                {0.2f, 0.32f, 0.2f, 0.46f},
                {0.9f, 0.26f, 0.15f, 0.42f},
                {1.55f, 0, 0, 0.3f}},
               6);
    });
    m.parts.push_back(Glass("Canopy", canopy));
    m.enginePorts = {{-1.75f, -2.55f, 0}, {1.75f, -2.55f, 0}};
    return m;
}

// A crescent: the band inside a circle of radius `outerR` (centre at the origin) and
// outside one of radius `innerR` centred on (0, innerY), horns forward. The horn tips
// are cut back by `blunt` degrees so a chamfer has room.
std::vector<Vec2> CrescentOutline(float outerR, float innerR, float innerY, float blunt) {
    // The horn tips, where the two circles cross.
    float tipY = (outerR * outerR - innerR * innerR + innerY * innerY) / (2 * innerY);
    // The circles have to cross and `innerY` must not be 0, or the tip does not exist. For radii
    // 2.8 and 2.3 with innerY 1.5, tipY = (7.84 - 5.29 + 2.25) / 3 = 1.6 and tipX is about 2.30.
    float tipX = std::sqrt(outerR * outerR - tipY * tipY);
    float outerTip = std::atan2(tipY, tipX) * eng::kRadToDeg - blunt;
    // Each angle is measured from the centre of its own circle, hence the minus innerY. In the
    // same example the outer tip is at 34.9 degrees and the inner at 2.5; a `blunt` of 10 leaves
    // 24.9 and -7.5.
    float innerTip = std::atan2(tipY - innerY, tipX) * eng::kRadToDeg - blunt;
    std::vector<Vec2> o;
    const int steps = 14;
    for (int k = 0; k <= steps; ++k) {  // outer arc: right horn round the back to the left horn
        // Runs clockwise through the back: from 24.9 degrees over a sweep of 229.7 to -204.9,
        // which is the mirrored angle 155.1. Including k = steps puts a corner on both ends.
        float a = (outerTip - (180 + 2 * outerTip) * float(k) / steps) * eng::kDegToRad;
        o.push_back({std::cos(a) * outerR, std::sin(a) * outerR});
    }
    for (int k = 0; k <= steps; ++k) {  // inner arc: left horn round to the right horn
        // Runs back the other way so that the outline does not cross itself: from 187.5 degrees
        // over a sweep of 165 to 352.5, which is -7.5. The straight edges between the ends of the
        // two arcs are the blunted horn tips.
        float a = (180 - innerTip + (180 + 2 * innerTip) * float(k) / steps) * eng::kDegToRad;
        o.push_back({std::cos(a) * innerR, innerY + std::sin(a) * innerR});
    }
    return o;
}

ModelDesc Crescent() {
    ModelDesc m;
    m.name = "Crescent";
    auto blade = Make("CrescentBlade", [](MeshBuilder& b) {
        // At the back the blade reaches from y = -2.8 to 1.5 - 2.3 = -0.8, and the horns end near
        // y = 1.2. The core and guns below are placed by these values.
        b.Slab(CrescentOutline(2.8f, 2.3f, 1.5f, 10), 0.36f, 0.08f);
    });
    m.parts.push_back(Tinted("Blade", blade, 0x27ae60));
    auto armor = Make("CrescentArmor", [](MeshBuilder& b) {
        // The plate spans z = 0.16 to 0.32, so its base is sunk just below the blade's front at
        // 0.18. Its smaller outer circle keeps it inside the blade's outer edge.
        b.Place({0, 0, 0.24f}).Plate(CrescentOutline(2.5f, 2.4f, 1.5f, 8), 0.16f, 0.06f);
    });
    m.parts.push_back(Tinted("Armor", armor, 0x2c3e50));
    auto core = Make("CrescentCore", [](MeshBuilder& b) {
        // Sits in the thick back of the blade, close to the middle of the band between y = -2.8
        // and -0.8, flattened in z and widened in x.
        b.Place({0, -1.85f, 0.15f}, {}, {1.15f, 1.0f, 0.7f}).Icosphere(0.85f, 1);
    });
    m.parts.push_back(Tinted("Core", core, 0xd35400));
    auto guns = Make("CrescentGuns", [](MeshBuilder& b) {
        // The guns start behind the horn tips, go through them and end at y = 2.0, about 0.8
        // ahead. The drop from 0.2 to 0.12 within 0.05 makes a shoulder between housing and
        // barrel.
        Pair(b, {2.42f, 0.55f, 0.1f}, {}, [](MeshBuilder& p) {
            p.Loft(
                {{0, 0.2f, 0.2f}, {0.4f, 0.2f, 0.2f}, {0.45f, 0.12f, 0.12f}, {1.45f, 0.1f, 0.1f}},
                6);
        });
    });
    m.parts.push_back(Tinted("Guns", guns, 0x95a5a6));
    auto eye = Make("CrescentEye", [](MeshBuilder& b) {
        // Partly sunk into the front slope of the core; lowering z much further would make the eye
        // disappear inside it.
        b.Place({0, -1.45f, 0.55f}, {}, {1.4f, 1, 0.7f}).Icosphere(0.28f, 1);
    });
    m.parts.push_back(Glass("Eye", eye, 0xff4d4d));
    return m;
}

ModelDesc Arrow() {
    ModelDesc m;
    m.name = "Arrow";
    auto hull = Make("ArrowHull", [](MeshBuilder& b) {
        // The full outline lies at the back, z = -0.225, and shrinks by 0.28 towards the front at
        // 0.225, which gives the hull sloping sides instead of a flat edge.
        b.Plate(MeshBuilder::Symmetric({{0, 2.85f},
                                        {0.55f, 1.3f},
                                        {1.85f, -1.6f},
                                        {1.85f, -2.4f},
                                        {0.9f, -1.85f},
                                        {0.45f, -2.45f},
                                        {0, -2.4f}}),
                0.45f, 0.28f);
    });
    m.parts.push_back(Tinted("Hull", hull, 0x1abc9c));
    auto spine = Make("ArrowSpine", [](MeshBuilder& b) {
        // Four sides make a sharp-edged spine. It runs nearly the whole length and is raised by
        // 0.1, so that it stands out of the hull plate.
        b.Loft({{-2.55f, 0.3f, 0.25f, 0.1f},
                {-1.0f, 0.42f, 0.45f, 0.1f},
                {1.2f, 0.3f, 0.35f, 0.1f},
                {2.75f, 0, 0, 0.05f}},
               4);
    });
    m.parts.push_back(Tinted("Spine", spine, 0xecf0f1));
    auto fins = Make("ArrowFins", [](MeshBuilder& b) {
        Pair(b, {0, 0, -0.05f}, {}, [](MeshBuilder& p) {
            p.Slab({{1.4f, -1.1f}, {2.3f, -2.45f}, {2.2f, -2.8f}, {1.5f, -2.2f}}, 0.14f, 0.04f);
        });
    });
    m.parts.push_back(Tinted("Fins", fins, 0xc0392b));
    auto engine = Make("ArrowEngine", [](MeshBuilder& b) {
        // The block ends at y = -2.8 while the nozzles run from -3.05 to -2.75, so their front
        // ends are buried by 0.05. They are wider at the rear, and the ports sit 0.05 behind them.
        b.Place({0, -2.45f, 0.05f}).Box({0.5f, 0.35f, 0.32f}, 0.1f);
        Pair(b, {0.25f, -3.05f, 0.05f}, {}, [](MeshBuilder& p) {
            p.Loft({{0, 0.2f, 0.2f}, {0.3f, 0.15f, 0.15f}}, 6);
        });
    });
    m.parts.push_back(Tinted("Engine", engine, 0x34495e));
    auto canopy = Make("ArrowCanopy", [](MeshBuilder& b) {
        b.Loft({{0.4f, 0, 0, 0.5f}, {0.9f, 0.2f, 0.14f, 0.52f}, {1.7f, 0, 0, 0.4f}}, 4);
    });
    m.parts.push_back(Glass("Canopy", canopy));
    m.enginePorts = {{-0.25f, -3.1f, 0}, {0.25f, -3.1f, 0}};
    return m;
}

ModelDesc Insectoid() {
    ModelDesc m;
    m.name = "Insectoid";
    auto head = Make("InsectoidHead", [](MeshBuilder& b) {
        b.Place({0, 1.75f, 0.1f}, {}, {1.0f, 1.15f, 0.8f}).Icosphere(0.55f, 1);
        // The jaws are given at their real place in x and y; the offset only lifts them in z. The
        // outline is hooked and therefore concave, which Slab allows as long as it does not cross
        // itself.
        Pair(b, {0, 0, 0.05f}, {}, [](MeshBuilder& p) {
            p.Slab({{0.15f, 2.0f},
                    {0.6f, 2.3f},
                    {0.66f, 2.8f},
                    {0.35f, 3.15f},
                    {0.44f, 2.75f},
                    {0.36f, 2.42f},
                    {0.1f, 2.3f}},
                   0.16f, 0.04f);
        });
    });
    m.parts.push_back(Tinted("Head", head, 0x8e44ad));
    auto thorax = Make("InsectoidThorax", [](MeshBuilder& b) {
        b.Place({0, 0.55f, 0.1f}, {}, {1.0f, 1.1f, 0.75f}).Icosphere(0.72f, 1);
    });
    m.parts.push_back(Tinted("Thorax", thorax, 0x2c3e50));
    auto abdomen = Make("InsectoidAbdomen", [](MeshBuilder& b) {
        // The width swells and shrinks in turn (0.55, 0.47, 0.76, 0.66, 0.86, 0.74), which reads
        // as body segments. The heights still have to increase from tail to front.
        b.Loft({{-2.8f, 0, 0},
                {-2.6f, 0.35f, 0.3f},
                {-2.3f, 0.55f, 0.42f},
                {-2.1f, 0.47f, 0.36f},
                {-1.75f, 0.76f, 0.55f},
                {-1.55f, 0.66f, 0.48f},
                {-1.05f, 0.86f, 0.6f},
                {-0.85f, 0.74f, 0.54f},
                {-0.25f, 0.5f, 0.38f}},
               8);
    });
    m.parts.push_back(Tinted("Abdomen", abdomen, 0xd35400));
    auto legs = Make("InsectoidLegs", [](MeshBuilder& b) {
        // The three tables are read with the same index, one leg per entry from front to back; the
        // feet spread from y = 2.1 to -1.3.
        const float hipY[3] = {0.9f, 0.55f, 0.2f};
        const Vec2 knee[3] = {{1.45f, 1.45f}, {1.65f, 0.55f}, {1.45f, -0.3f}};
        const Vec2 foot[3] = {{2.0f, 2.1f}, {2.25f, 0.0f}, {1.95f, -1.3f}};
        Pair(b, [&](MeshBuilder& p) {
            for (int k = 0; k < 3; ++k) {
                // Both struts of a leg use the same knee point at z = 0.3, so they meet there. The
                // hip at x = 0.45 is inside the thorax, and the foot drops to z = -0.1.
                p.Strut({0.45f, hipY[k], 0.1f}, {knee[k].x, knee[k].y, 0.3f}, 0.1f, 4);
                p.Strut({knee[k].x, knee[k].y, 0.3f}, {foot[k].x, foot[k].y, -0.1f}, 0.07f, 4);
            }
        });
    });
    m.parts.push_back(Tinted("Legs", legs, 0x7f8c8d));
    auto wings = Make("InsectoidWings", [](MeshBuilder& b) {
        // Turning by 28 degrees about z swings the front end of the wing inwards and the rear end
        // outwards, to about (1.65, -2.07), so the wings look swept back.
        Pair(b, {0.95f, -0.75f, 0.5f}, {0, 0, 28}, [](MeshBuilder& p) {
            std::vector<Vec2> leaf;
            // A circle of 12 corners squeezed to half sizes of 0.42 by 1.5 gives the leaf shape;
            // its corners are far enough apart for the 0.02 bevel.
            for (Vec2 q : MeshBuilder::RegularPolygon(12, 1.0f, 0))
                leaf.push_back({q.x * 0.42f, q.y * 1.5f});
            p.Slab(leaf, 0.07f, 0.02f);
        });
    });
    m.parts.push_back(Tinted("Wings", wings, 0x1abc9c));
    auto eyes = Make("InsectoidEyes", [](MeshBuilder& b) {
        // A small sphere needs no turn; Pair puts one at x = 0.3 and one at x = -0.3, on the upper
        // front of the head.
        Pair(b, {0.3f, 2.05f, 0.38f}, {}, [](MeshBuilder& p) { p.Icosphere(0.17f, 1); });
    });
    m.parts.push_back(Glass("Eyes", eyes, 0xff3b30));
    return m;
}

ModelDesc RingShip() {
    ModelDesc m;
    m.name = "Ring";
    // The tube reaches from 1.64 to 2.36 from the centre; the spokes, pods and prongs below rely
    // on that band to hide their ends.
    auto ring = Make("RingRing", [](MeshBuilder& b) { b.Torus(2.0f, 0.36f, 18, 6); });
    m.parts.push_back(Tinted("Ring", ring, 0x2980b9));
    auto core = Make("RingCore", [](MeshBuilder& b) {
        b.Place({}, {}, {1, 1, 0.8f}).Icosphere(0.78f, 1);
    });
    m.parts.push_back(Tinted("Core", core, 0xbdc3c7));
    auto spokes = Make("RingSpokes", [](MeshBuilder& b) {
        // The spokes run diagonally from 0.55, inside the core of radius 0.78, to 1.75, inside the
        // ring's tube, so both ends are buried.
        for (int k = 0; k < 4; ++k) {
            float a = (45.0f + 90.0f * float(k)) * eng::kDegToRad;
            Vec3 d{std::cos(a), std::sin(a), 0};
            b.Strut(d * 0.55f, d * 1.75f, 0.13f, 4);
        }
    });
    m.parts.push_back(Tinted("Spokes", spokes, 0x34495e));
    auto pods = Make("RingPods", [](MeshBuilder& b) {
        for (int k = 0; k < 4; ++k) {
            // The angle is kept in both units: Place takes degrees, cos and sin take radians.
            float a = 45.0f + 90.0f * float(k);
            float r = a * eng::kDegToRad;
            // Scaling comes before turning, so the box keeps its length of 0.45 along the spoke
            // and is narrowed to 0.315 across it, whatever the angle. The pods sit on the ring's
            // centre line where the spokes end.
            b.Place({std::cos(r) * 2.0f, std::sin(r) * 2.0f, 0.2f}, {0, 0, a}, {1, 0.7f, 0.7f})
                .Box({0.45f, 0.45f, 0.35f}, 0.12f);
        }
    });
    m.parts.push_back(Tinted("Pods", pods, 0xe67e22));
    auto prongs = Make("RingProngs", [](MeshBuilder& b) {
        // The turn of -8 degrees makes the prongs spread outwards: the tips end near x = 0.73, y =
        // 3.09. Their bases at y = 1.8 are inside the ring's tube.
        Pair(b, {0.55f, 1.8f, 0}, {0, 0, -8}, [](MeshBuilder& p) {
            p.Loft({{0, 0.2f, 0.2f}, {0.9f, 0.14f, 0.14f}, {1.3f, 0, 0}}, 4);
        });
    });
    m.parts.push_back(Tinted("Prongs", prongs, 0xc0392b));
    auto eye = Make("RingEye", [](MeshBuilder& b) {
        // The flattened core reaches z = 0.624 and the eye z = 0.76, so only the top of the eye
        // shows.
        b.Place({0, 0, 0.55f}, {}, {1, 1, 0.6f}).Icosphere(0.35f, 1);
    });
    m.parts.push_back(Glass("Eye", eye, 0x7cff4d));
    return m;
}

ModelDesc Gunship() {
    ModelDesc m;
    m.name = "Gunship";
    auto hull = Make("GunshipHull", [](MeshBuilder& b) {
        b.Slab(
            MeshBuilder::Symmetric(
                {{0, 2.3f}, {0.7f, 2.1f}, {1.1f, 1.2f}, {1.1f, -2.0f}, {0.75f, -2.4f}, {0, -2.4f}}),
            0.9f, 0.22f);
        // The deck plate spans z = 0.4 to 0.7 and overlaps the hull, whose front is at 0.45, so no
        // gap shows along its base.
        b.Place({0, -0.4f, 0.55f})
            .Plate(MeshBuilder::Symmetric({{0, 1.9f}, {0.7f, 1.5f}, {0.75f, -1.6f}, {0, -1.7f}}),
                   0.3f, 0.18f);
    });
    m.parts.push_back(Tinted("Hull", hull, 0x7f8c8d));
    auto armor = Make("GunshipArmor", [](MeshBuilder& b) {
        Pair(b, {0, 0, -0.05f}, {}, [](MeshBuilder& p) {
            p.Slab({{1.25f, 1.2f}, {2.2f, 0.9f}, {2.55f, -0.6f}, {2.3f, -2.15f}, {1.25f, -2.0f}},
                   0.7f, 0.18f);
        });
    });
    m.parts.push_back(Tinted("Armor", armor, 0x2c3e50));
    auto cannons = Make("GunshipCannons", [](MeshBuilder& b) {
        // A housing on the sponson, a long barrel and a muzzle ring.
        Pair(b, {1.85f, 0, 0.15f}, {}, [](MeshBuilder& p) {
            // The pairs of sections 0.05 apart are steep steps: the barrel of radius 0.17 widens
            // to 0.25 for the ring and closes to 0.16 at the muzzle. Heights must stay increasing,
            // so keep these small gaps above 0.
            p.Loft({{0.3f, 0.36f, 0.36f},
                    {1.3f, 0.36f, 0.36f},
                    {1.5f, 0.2f, 0.2f},
                    {2.6f, 0.17f, 0.17f},
                    {2.65f, 0.25f, 0.25f},
                    {2.95f, 0.25f, 0.25f},
                    {3.0f, 0.16f, 0.16f}},
                   6);
        });
    });
    m.parts.push_back(Tinted("Cannons", cannons, 0x566573));
    auto turret = Make("GunshipTurret", [](MeshBuilder& b) {
        // The base at z = 0.65 is sunk into the deck plate, which ends at 0.7; the turret tapers
        // up to z = 1.0.
        b.Place({0, 0.1f, 0.65f}, kUpright).Loft({{0, 0.6f, 0.6f}, {0.35f, 0.45f, 0.45f}}, 8);
        Pair(b, [](MeshBuilder& p) {
            // Starts inside the turret and leaves it at z = 0.85, halfway between the deck and the
            // turret's top, so the barrels clear the deck.
            p.Strut({0.16f, 0.3f, 0.85f}, {0.16f, 1.75f, 0.85f}, 0.08f, 6);
        });
    });
    m.parts.push_back(Tinted("Turret", turret, 0xf1c40f));
    auto engines = Make("GunshipEngines", [](MeshBuilder& b) {
        // The engines run from y = -2.85 to -2.35 and so reach 0.05 into the hull, which ends at
        // -2.4. The three ports use the same x values, 0.05 behind the nozzles.
        for (float x : {-0.6f, 0.0f, 0.6f})
            b.Place({x, -2.85f, 0}).Loft({{0, 0.22f, 0.22f}, {0.5f, 0.3f, 0.3f}}, 8);
    });
    m.parts.push_back(Tinted("Engines", engines, 0x34495e));
    auto bridge = Make("GunshipBridge", [](MeshBuilder& b) {
        b.Place({0, 1.55f, 0.5f}).Box({0.45f, 0.16f, 0.1f}, 0.05f);
    });
    m.parts.push_back(Glass("Bridge", bridge));
    m.enginePorts = {{-0.6f, -2.9f, 0}, {0, -2.9f, 0}, {0.6f, -2.9f, 0}};
    return m;
}

ModelDesc Stealth() {
    ModelDesc m;
    m.name = "Stealth";
    auto wing = Make("StealthWing", [](MeshBuilder& b) {
        // The trailing edge zigzags between about y = -0.9 and -1.5, which makes the outline
        // concave; the points still run in order from nose to tail without crossing.
        b.Slab(MeshBuilder::Symmetric({{0, 1.9f},
                                       {2.9f, -0.9f},
                                       {2.7f, -1.3f},
                                       {2.0f, -0.85f},
                                       {1.4f, -1.45f},
                                       {0.8f, -0.95f},
                                       {0, -1.5f}}),
               0.28f, 0.1f);
    });
    m.parts.push_back(Tinted("Wing", wing, 0x2c3e50));
    auto ridge = Make("StealthRidge", [](MeshBuilder& b) {
        // Four sides give flat, angular faces, and the offsets around 0.1 lift the ridge so that
        // more of it shows above the wing than below.
        b.Loft({{-1.3f, 0.5f, 0.2f, 0.1f},
                {-0.6f, 0.78f, 0.36f, 0.12f},
                {0.6f, 0.5f, 0.3f, 0.12f},
                {1.65f, 0, 0, 0.08f}},
               4);
    });
    m.parts.push_back(Tinted("Ridge", ridge, 0x5d6d7e));
    auto intakes = Make("StealthIntakes", [](MeshBuilder& b) {
        Pair(b, {0, 0, 0.2f}, {}, [](MeshBuilder& p) {
            // The plate spans z = 0.07 to 0.33 while the wing's top is at 0.14, so the intakes are
            // seated in the wing and their sides slope inwards above it.
            p.Plate({{0.55f, 0.45f}, {1.2f, -0.15f}, {1.2f, -0.55f}, {0.55f, -0.45f}}, 0.26f, 0.1f);
        });
    });
    m.parts.push_back(Tinted("Intakes", intakes, 0x922b21));
    auto canopy = Make("StealthCanopy", [](MeshBuilder& b) {
        b.Loft({{0.3f, 0, 0, 0.3f}, {0.8f, 0.28f, 0.12f, 0.36f}, {1.4f, 0, 0, 0.27f}}, 4);
    });
    m.parts.push_back(Glass("Canopy", canopy, 0xffb830));
    // At x = 0.7 the trailing edge lies at about y = -1.02, so the ports sit roughly 0.18 behind
    // it.
    m.enginePorts = {{-0.7f, -1.2f, 0}, {0.7f, -1.2f, 0}};
    return m;
}

}  // namespace

ModelDesc Models::BuildPlayerShip() {
    using K = ModelKit;
    ModelDesc m;
    m.name = "PlayerShip";
    auto hull = Make("PlayerFuselage", [](MeshBuilder& b) {
        // The front ends in an open-sized section, not a tip, because the nose is a separate part
        // with its own colour.
        b.Loft({{-2.3f, 0.42f, 0.28f},
                {-1.5f, 0.62f, 0.42f},
                {0.0f, 0.58f, 0.46f},
                {1.5f, 0.33f, 0.28f, -0.05f}},
               6);
    });
    auto nose = Make("PlayerNose", [](MeshBuilder& b) {
        // The first section repeats the fuselage's last one, with the same 6 sides, so the seam
        // closes. Change both together.
        b.Loft({{1.5f, 0.33f, 0.28f, -0.05f}, {2.1f, 0.18f, 0.16f, -0.07f}, {2.55f, 0, 0, -0.08f}},
               6);
    });
    auto canopy = Make("PlayerCanopy", [](MeshBuilder& b) {
        b.Loft({{-0.5f, 0, 0, 0.36f},
                {-0.1f, 0.27f, 0.2f, 0.42f},
                {0.6f, 0.24f, 0.17f, 0.38f},
                {1.3f, 0, 0, 0.26f}},
               6);
    });
    auto canards = Make("PlayerCanards", [](MeshBuilder& b) {
        Pair(b, [](MeshBuilder& p) {
            p.Slab({{0.22f, 1.35f}, {0.95f, 0.6f}, {0.92f, 0.4f}, {0.22f, 0.6f}}, 0.1f, 0.03f);
        });
    });
    auto wings = Make("PlayerWings", [](MeshBuilder& b) {
        // The roots at x = 0.45 are inside the fuselage, whose half width is about 0.6 there. The
        // left wing is the mirror image, so both stay equal.
        Pair(b, {0, 0, -0.05f}, {}, [](MeshBuilder& p) {
            p.Slab({{0.45f, 0.5f}, {2.25f, -1.25f}, {2.25f, -1.75f}, {0.45f, -1.45f}}, 0.18f,
                   0.06f);
        });
    });
    auto cannons = Make("PlayerCannons", [](MeshBuilder& b) {
        // The offset is the rear corner of the wing tip, so each cannon runs along the tip from y
        // = -1.75 to 0.25.
        Pair(b, {2.25f, -1.75f, -0.02f}, {}, [](MeshBuilder& p) {
            p.Loft({{0, 0.12f, 0.12f}, {1.5f, 0.1f, 0.1f}, {2.0f, 0.06f, 0.06f}}, 6);
        });
    });
    auto nacelles = Make("PlayerNacelles", [](MeshBuilder& b) {
        // At x = 0.78 with a radius of about 0.3 the nacelles overlap the fuselage side and the
        // wing roots, which ties the three together.
        Pair(b, {0.78f, 0, -0.02f}, {}, [](MeshBuilder& p) {
            p.Loft({{-2.42f, 0.28f, 0.28f},
                    {-2.25f, 0.33f, 0.33f},
                    {-0.9f, 0.31f, 0.31f},
                    {-0.3f, 0.2f, 0.2f},
                    {-0.1f, 0.12f, 0.12f}},
                   8);
        });
    });
    auto exhaust = Make("PlayerExhaust", [](MeshBuilder& b) {
        Pair(b, {0.78f, 0, -0.02f}, {}, [](MeshBuilder& p) {
            // Ends where the nacelle begins, at y = -2.42, and is a little thinner there (0.26
            // against 0.28), so the glowing part looks set into the nacelle.
            p.Loft({{-2.62f, 0.2f, 0.2f}, {-2.42f, 0.26f, 0.26f}}, 8);
        });
    });
    // No part is tintable, so the ship keeps these colours. The last argument is the group that
    // decides which child of the ship a part goes under.
    m.parts = {
        K::Part("Fuselage", hull, K::Hex(0xe8ecf2), 0.2f, 0.6f, false, 0),
        K::Part("Nose", nose, K::Hex(0xd8392b), 0.2f, 0.7f, false, 0),
        K::Part("Canopy", canopy, K::Hex(0x1d7fa6), 0.1f, 0.95f, false, 0),
        K::Part("Canards", canards, K::Hex(0xd8392b), 0.2f, 0.6f, false, 0),
        K::Part("Wings", wings, K::Hex(0x2f6fd6), 0.3f, 0.6f, false, 1),
        K::Part("Cannons", cannons, K::Hex(0x5a6270), 0.7f, 0.6f, false, 1),
        K::Part("Nacelles", nacelles, K::Hex(0x3b4250), 0.6f, 0.5f, false, 1),
        K::Part("Exhaust", exhaust, K::Hex(0xff8a2a), 0.0f, 0.3f, false, 1),
    };
    // Aligned with the nacelles in x and 0.03 behind the exhausts, which end at y = -2.62.
    m.enginePorts = {{-0.78f, -2.65f, 0}, {0.78f, -2.65f, 0}};
    return m;
}

// The case order is the public index of EnemyShip, so reordering it changes which enemy gets which
// look. The default stands for index 8; BuildAll passes 0..8.
ModelDesc Models::BuildEnemyShip(int i) {
    switch (i) {
        case 0:
            return Delta();
        case 1:
            return Saucer();
        case 2:
            return TwinBoom();
        case 3:
            return Crescent();
        case 4:
            return Arrow();
        case 5:
            return Insectoid();
        case 6:
            return RingShip();
        case 7:
            return Gunship();
        default:
            return Stealth();
    }
}
