// The world painter: culling, depth order, shading of materials, draw order by layer,
// and where things land on the target.
#include "engine/render/WorldPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// The view is 9 by 16 world units, and the world origin lands at pixel (45, 80). A world point (x,
// y) therefore lands at (45 + 10x, 80 − 10y), which the placement tests below compute by hand.
constexpr int kW = 90, kH = 160;  // with orthographic size 8: 10 pixels per world unit

// A square of side 2·h around the origin in the plane z, facing +z (towards the camera).
MeshPtr Square(float z = 0, float h = 1) {
    // The corners run counter-clockwise as seen from +z. That winding makes the square a front
    // face for a camera at positive z; listing them the other way round would turn it into a
    // culled back face.
    auto m = std::make_shared<Mesh>();
    m->AddQuad({-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z});
    return m;
}

// Compares exact bytes, so it suits only colours that no shading has changed, such as those of
// unlit meshes, sprites, lines and particles.
bool SameColor(const DrawVertex& v, PackedColor c) {
    return v.r == c.r && v.g == c.g && v.b == c.b && v.a == c.a;
}

class WorldPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and outlives the fixture, so TearDown sets 540 x 960 again for
        // whatever runs next in the process.
        Screen::Set(kW, kH, 160);
        Object* o = scene.CreateObject("Main Camera");
        // The camera sits at z = 10 and looks towards −z, so of two parts the one with the larger
        // z is the nearer.
        o->SetPosition({0, 0, 10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 8;
    }
    void TearDown() override { Screen::Set(540, 960, 160); }
    // The painter and the list are reused from one call to the next. Tests that paint repeatedly
    // expect each call to replace the list's contents, not to add to them.
    void Paint() { painter.Paint(scene, camera, kW, kH, list); }
    // Each mesh goes on an object of its own named "Part"; the highlight test finds earlier meshes
    // by that name. The material is set before the colour, because the colour is written into the
    // material the renderer then holds.
    MeshRenderer* AddMesh(MeshPtr mesh, Color color, Object* parent = nullptr,
                          const char* shader = "Standard") {
        auto* mr = scene.CreateObject("Part", parent)->AddComponent<MeshRenderer>(mesh);
        mr->SetMaterial(Material::FromShader(shader));
        mr->GetMaterial().color = color;
        return mr;
    }
    // Index of the first vertex of this colour, or −1.
    int FirstVertexOf(PackedColor c) const {
        // Vertices are taken to stand in paint order, so a smaller index means painted earlier and
        // lying underneath. Callers check for −1 first, since a colour that is missing would
        // otherwise pass as the earliest one.
        for (size_t i = 0; i < list.vertices.size(); ++i)
            if (SameColor(list.vertices[i], c)) return int(i);
        return -1;
    }

    Scene scene;
    Camera* camera = nullptr;
    WorldPainter painter;
    DrawList list;
};

TEST_F(WorldPainterTest, DrawsFacesTowardsTheCameraAndCullsTheOthers) {
    // The square has two triangles, and a whole case is either drawn or culled. Turning about z
    // keeps the normal on the camera's axis, turning 180 degrees about y reverses it, and turning
    // 90 degrees about x leaves the square with no visible area.
    struct Case {
        const char* what;
        Quat rotation;
        int drawn;
    } cases[] = {
        {"facing the camera", Quat::Identity(), 2},
        {"turned about z", Quat::AboutZ(70), 2},
        {"turned away about y", Quat::AngleAxis(180, {0, 1, 0}), 0},
        {"edge-on", Quat::AngleAxis(90, {1, 0, 0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer* mr = AddMesh(Square(), Color::Red());
        mr->GetObject().SetRotation(c.rotation);
        Paint();
        // Triangles are counted before culling here, so a culled square still reports 2 in and 0
        // drawn. The index list must agree: 2 drawn triangles give 6 indices.
        EXPECT_EQ(painter.Stats().trianglesIn, 2);
        EXPECT_EQ(painter.Stats().trianglesDrawn, c.drawn);
        EXPECT_EQ(list.indices.size(), size_t(c.drawn) * 3);
        // Hiding the square keeps it out of the next case's counts, which would otherwise grow by
        // 2 with every case.
        mr->GetObject().SetActive(false);
    }
}

TEST_F(WorldPainterTest, SortsTrianglesOfOneModelBackToFront) {
    // The near part comes first in the scene, yet the far part must be painted first.
    Object* root = scene.CreateObject("Ship");
    // The red part at z = 1 is 9 units from the camera and the blue one at z = −1 is 11 units
    // away. Both hang under one root and are unlit, so their exact colours can be found in the
    // list.
    AddMesh(Square(1), Color::Red(), root, "Unlit/Color");
    AddMesh(Square(-1), Color{0, 0, 1}, root, "Unlit/Color");
    Paint();
    int red = FirstVertexOf({255, 0, 0, 255});
    int blue = FirstVertexOf({0, 0, 255, 255});
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    EXPECT_LT(blue, red);
}

TEST_F(WorldPainterTest, UnlitMaterialKeepsItsColourAndLitMaterialIsShadedInItsHue) {
    // The green channel shows the rounding: 0.5 · 255 = 127.5 becomes 128.
    AddMesh(Square(), Color{1, 0.5f, 0}, nullptr, "Unlit/Color");
    Paint();
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_TRUE(SameColor(list.vertices[0], {255, 128, 0, 255}));

    // The last object in the scene is the unlit part just added. Hiding it makes the first vertex
    // below belong to the lit mesh.
    scene.Objects().back()->SetActive(false);
    MeshRenderer* lit = AddMesh(Square(), Color{0.2f, 0.4f, 0.9f});
    lit->GetMaterial().SetFloat("_Metallic", 0.5f);
    Paint();
    ASSERT_FALSE(list.vertices.empty());
    const DrawVertex& v = list.vertices[0];
    // The shaded bytes depend on the light, so only their order is checked: blue over green over
    // red, as in the base colour's 0.9, 0.4 and 0.2.
    EXPECT_GT(v.b, v.g);
    EXPECT_GT(v.g, v.r);
    EXPECT_GT(v.b, 60);  // lit, not black
}

// Metal tints its highlight with its own colour; plastic shows a white highlight.
TEST_F(WorldPainterTest, MetallicTintsTheHighlightWithTheBaseColour) {
    // A face turned to the light's mirror direction catches the full highlight.
    Vec3 h = (painter.light.towardLight + Vec3{0, 0, 1}).Normalized();
    // Rotates the face's normal from +z onto h, the direction halfway between the light and the
    // viewer. The axis is perpendicular to both, so this needs a light that does not shine
    // straight along +z, where the cross product would be zero.
    Quat toHalf = Quat::AngleAxis(Angle({0, 0, 1}, h), Cross({0, 0, 1}, h).Normalized());
    auto highlight = [&](float metallic) {
        // Earlier meshes are hidden by name rather than by hiding every object, because the camera
        // must stay active. The first vertex in the list then belongs to the mesh added next.
        for (auto& o : scene.Objects())
            if (o->Name() == "Part") o->SetActive(false);
        MeshRenderer* mr = AddMesh(Square(0, 0.1f), Color{1, 0, 0});
        mr->GetObject().SetRotation(toHalf);
        mr->GetMaterial().SetFloat("_Metallic", metallic);
        mr->GetMaterial().SetFloat("_Glossiness", 1.0f);
        Paint();
        EXPECT_FALSE(list.vertices.empty());
        // An ASSERT macro returns without a value and so cannot be used in a lambda that returns a
        // vertex. The empty list is therefore checked again here before its first element is read.
        return list.vertices.empty() ? DrawVertex{} : list.vertices[0];
    };
    DrawVertex plastic = highlight(0.0f);
    DrawVertex metal = highlight(1.0f);
    // The base colour has no green, so green in the plastic face can come only from the white
    // highlight. In the metal face the highlight is multiplied by red, which leaves green near
    // zero.
    EXPECT_GT(plastic.g, 60);  // a white highlight lifts every channel
    EXPECT_LT(metal.g, 20);    // a red metal's highlight stays red
    EXPECT_GT(metal.r, 200);
}

// Three sorting orders are mixed: −1 for the cyan sprite, the default for four objects of
// different kinds, and 1 for the magenta sprite. Within the default order the kinds must come as
// particles, mesh, sprite, line, although they are created the other way round.
TEST_F(WorldPainterTest, DrawOrderFollowsSortingOrderThenKind) {
    // Created in the reverse of the expected order.
    auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->startColor = line->endColor = {0, 0, 1};
    auto* sprite = scene.CreateObject("Sprite")->AddComponent<SpriteRenderer>(SpriteShape::Disc);
    sprite->color = {0, 1, 0};
    AddMesh(Square(), Color::Red(), nullptr, "Unlit/Color");
    auto* ps = scene.CreateObject("Particles")->AddComponent<ParticleSystem>();
    ps->main.startColor = {1, 1, 0};
    // Emitting by hand gives a particle to paint without stepping the scene.
    ps->Emit(1);
    auto* top = scene.CreateObject("Top")->AddComponent<SpriteRenderer>(SpriteShape::Solid);
    top->color = {1, 0, 1};
    top->sortingOrder = 1;
    auto* bottom = scene.CreateObject("Bottom")->AddComponent<SpriteRenderer>();
    bottom->color = {0, 1, 1};
    bottom->sortingOrder = -1;
    Paint();
    int order[] = {FirstVertexOf({0, 255, 255, 255}), FirstVertexOf({255, 255, 0, 255}),
                   FirstVertexOf({255, 0, 0, 255}),   FirstVertexOf({0, 255, 0, 255}),
                   FirstVertexOf({0, 0, 255, 255}),   FirstVertexOf({255, 0, 255, 255})};
    // Every colour must be present before the order means anything, since a missing one has index
    // −1.
    for (int i = 0; i < 6; ++i) EXPECT_GE(order[i], 0) << i;
    for (int i = 0; i + 1 < 6; ++i) EXPECT_LT(order[i], order[i + 1]) << i;
}

// Only large additive glows drawn before anything else make the list's soft part, which a
// backend may draw at a lower resolution.
TEST_F(WorldPainterTest, SoftPartIsTheLeadingLargeAdditiveGlows) {
    struct Case {
        const char* name;
        // At 10 pixels per unit the large glows are 60 pixels wide and the small ones 20, so the
        // painter's limit for a large glow must lie between the two.
        float size;  // world units; 10 pixels each
        bool additive;
        SpriteShape shape;
        bool spriteFirst;  // a sprite drawn before the particles
        bool soft;
    };
    const Case cases[] = {
        {"large glows", 6.0f, true, SpriteShape::Glow, false, true},
        {"small glows", 2.0f, true, SpriteShape::Glow, false, false},
        {"alpha-blended glows", 6.0f, false, SpriteShape::Glow, false, false},
        {"large discs", 6.0f, true, SpriteShape::Disc, false, false},
        {"a sprite before the glows", 6.0f, true, SpriteShape::Glow, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case keeps sprites and particles of earlier cases from being
        // painted before the glows.
        Scene local;
        Object* cam = local.CreateObject("Main Camera");
        cam->SetPosition({0, 0, 10});
        Camera* view = cam->AddComponent<Camera>();
        view->orthographicSize = 8;
        if (c.spriteFirst) {
            auto* s = local.CreateObject("Under")->AddComponent<SpriteRenderer>(SpriteShape::Disc);
            // Order −2 puts this sprite under the glows at −1, while the stars keep the default
            // order and come after them. The glows then no longer lead the list, and the soft part
            // must be empty.
            s->sortingOrder = -2;
        }
        auto* ps = local.CreateObject("Glows")->AddComponent<ParticleSystem>();
        ps->sortingOrder = -1;
        ps->main.startSize = c.size;
        ps->main.startSpeed = 0.0f;
        ps->renderer.additive = c.additive;
        ps->renderer.shape = c.shape;
        ps->Emit(3);
        // Small stars drawn after the glows are never part of it.
        auto* stars = local.CreateObject("Stars")->AddComponent<ParticleSystem>();
        stars->main.startSize = 0.3f;
        stars->main.startSpeed = 0.0f;
        stars->Emit(5);
        painter.Paint(local, view, kW, kH, list);
        // Each particle is a quad of two triangles, so 3 glows give 18 indices and 5 stars give
        // 30.
        const int glowIndices = 3 * 6, starIndices = 5 * 6;
        // This is a lower bound because the case with a sprite adds that sprite's indices too.
        ASSERT_GE(int(list.indices.size()), glowIndices + starIndices);
        // The soft part is a count of indices from the start of the list: 18 when the glows
        // qualify and 0 otherwise, never including the stars' 30.
        EXPECT_EQ(list.softIndices, c.soft ? glowIndices : 0);
    }
}

TEST_F(WorldPainterTest, PlacesSpritesAndLocalParticlesByTheCamera) {
    auto* s = scene.CreateObject("Shot")->AddComponent<SpriteRenderer>(SpriteShape::Solid);
    s->GetObject().SetPosition({2, 3, 0});
    s->size = {1, 2};
    Paint();
    ASSERT_EQ(list.vertices.size(), 4u);
    // Centre: 45 + 2·10, 80 − 3·10 (y down); half sizes 5 and 10 pixels.
    EXPECT_FLOAT_EQ(list.vertices[0].x, 60.0f);
    // Vertex 0 is the upper left corner and vertex 2 the one diagonally opposite. Around the
    // centre (65, 50) they fall at (60, 40) and (70, 60).
    EXPECT_FLOAT_EQ(list.vertices[0].y, 40.0f);
    EXPECT_FLOAT_EQ(list.vertices[2].x, 70.0f);
    EXPECT_FLOAT_EQ(list.vertices[2].y, 60.0f);

    // A local-space particle at its system's origin follows the system's object.
    s->enabled = false;
    auto* ps = scene.CreateObject("Flame")->AddComponent<ParticleSystem>();
    // Without an emission shape and without speed the particle stays at its system's origin, so
    // its place on the target comes from the object alone.
    ps->shape.enabled = false;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 1.0f;
    ps->Emit(1);
    // The object moves after the particle was emitted. A particle that kept its world position
    // would stay at (45, 80); one in local space lands at 45 − 30 = 15 and 80 + 20 = 100.
    ps->GetObject().SetPosition({-3, -2, 0});
    Paint();
    ASSERT_EQ(list.vertices.size(), 4u);
    // The midpoint of two opposite corners is the particle's centre, whatever its size or turn.
    float cx = (list.vertices[0].x + list.vertices[2].x) * 0.5f;
    float cy = (list.vertices[0].y + list.vertices[2].y) * 0.5f;
    EXPECT_FLOAT_EQ(cx, 15.0f);
    EXPECT_FLOAT_EQ(cy, 100.0f);
}

TEST_F(WorldPainterTest, PlacesMeshCornersByTheObjectsWholeTransform) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 a{0.5f, -0.25f, 0.1f}, b{1.5f, 0.5f, 0.2f}, c{-0.5f, 1.0f, 0.3f};
    mesh->AddTriangle(a, b, c);
    // A moved and turned parent is combined with a child that has its own position, rotation and
    // uneven scale, so leaving out a part of the transform or applying it in the wrong order
    // shifts the corners.
    Object* parent = scene.CreateObject("Boss");
    parent->SetPosition({1, -2, 0});
    parent->SetRotation(Quat::AboutZ(30));
    MeshRenderer* mr = AddMesh(mesh, Color::Red(), parent, "Unlit/Color");
    Object& o = mr->GetObject();
    o.SetLocalPosition({0.5f, 1, 0});
    // The tilts about x and y are small enough that the triangle still faces the camera and is not
    // culled.
    o.SetLocalRotation(Quat::Euler(20, -15, 40));
    o.SetLocalScale({1.5f, 2, 1});
    Paint();
    ASSERT_EQ(list.vertices.size(), 3u);
    // Each corner where the object's transform puts it: 10 pixels per unit, y down.
    for (const Vec3& corner : {a, b, c}) {
        Vec3 w = o.TransformPoint(corner);
        float px = 45 + w.x * 10, py = 80 - w.y * 10;
        bool found = false;
        // A corner may match any vertex, so the test does not depend on the order in which the
        // painter writes them. The tolerance is a thousandth of a pixel in each axis.
        for (const DrawVertex& v : list.vertices)
            found |= std::fabs(v.x - px) < 1e-3f && std::fabs(v.y - py) < 1e-3f;
        EXPECT_TRUE(found) << px << "," << py;
    }
}

TEST_F(WorldPainterTest, InactiveObjectsAndDisabledRenderersDrawNothing) {
    Object* parent = scene.CreateObject("Boss");
    AddMesh(Square(), Color::Red(), parent);
    auto* s = scene.CreateObject("Glow")->AddComponent<SpriteRenderer>();
    s->enabled = false;
    // Only the parent is switched off; the mesh's own object and renderer stay on, so this checks
    // that being inactive passes down to children. The sprite covers the other way, a disabled
    // renderer on an active object.
    parent->SetActive(false);
    Paint();
    EXPECT_TRUE(list.indices.empty());
    // The background colour is still set when nothing is drawn. The fixture never chooses one, so
    // this is also the camera's default.
    EXPECT_EQ(list.clearColor, Camera::kDeepSpace);
}

}  // namespace
}  // namespace eng
