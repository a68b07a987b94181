// The SDL renderer off-screen: what reaches the output, where, and PNG screenshots.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/FramePolicy.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftRasterizer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WorldPainter.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

// Channel distance between a pixel and a colour, 0..255.
int Diff(const uint8_t* px, PackedColor c) {
    // Takes the largest of the red, green and blue differences and leaves alpha out. The bytes
    // widen to int before the subtraction, so a negative difference does not wrap round.
    return std::max({std::abs(px[0] - c.r), std::abs(px[1] - c.g), std::abs(px[2] - c.b)});
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen is static and shared by the tests. One of them changes it, so TearDown sets the
        // same values again.
        Screen::Set(540, 960, 160);
        Object* cam = scene.CreateObject("Main Camera");
        cam->SetPosition({0, 0, 10});
        // This is half the height of the view: the field is 32 units tall, which the pixel
        // positions in the tests build on.
        cam->AddComponent<Camera>()->orthographicSize = 16;
        // A red square 4 units across in the middle of the field.
        auto mesh = std::make_shared<Mesh>();
        mesh->AddQuad({-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0});
        auto* mr = scene.CreateObject("Block")->AddComponent<MeshRenderer>(mesh);
        mr->SetMaterial(Material::FromShader("Unlit/Color"));
        mr->GetMaterial().color = Color::Red();
    }
    void TearDown() override { Screen::Set(540, 960, 160); }
    Scene scene;
};

TEST_F(SdlRendererTest, HeadlessScreenshotIsAPngOfTheOutputSize) {
    auto r = SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(r);
    r->Render(scene);
    // 960 rows are cut to 720, and 720 x 9 / 16 gives 405 columns. The screenshot below still has
    // the output's size, not this one.
    EXPECT_EQ(r->InternalHeight(), 720);  // bounded, keeping 9:16
    EXPECT_EQ(r->InternalWidth(), 405);

    const std::string path = TempPath("velkaro_render_shot.png");
    // A file left by an earlier run must not pass for the new one.
    std::remove(path.c_str());
    ASSERT_TRUE(r->SavePng(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    Image img;
    ASSERT_TRUE(SdlRenderer::LoadPng(path, img));
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    EXPECT_LE(Diff(img.At(270, 480), {255, 0, 0, 255}), 8);        // the block
    EXPECT_LE(Diff(img.At(10, 10), Pack(Camera::kDeepSpace)), 3);  // deep space around it
    // The block is 4 of 32 units tall: 120 output pixels; its edge is where it belongs.
    EXPECT_LE(Diff(img.At(270, 480 - 55), {255, 0, 0, 255}), 8);
    EXPECT_LE(Diff(img.At(270, 480 - 65), Pack(Camera::kDeepSpace)), 3);
    std::remove(path.c_str());
}

// Both ways of drawing the world put the same things in the same places.
TEST_F(SdlRendererTest, PlayAreaSitsInItsRectangleWithTheOverlayOnTop) {
    for (auto raster : {SdlRenderer::WorldRaster::Cpu, SdlRenderer::WorldRaster::Sdl}) {
        SCOPED_TRACE(raster == SdlRenderer::WorldRaster::Cpu ? "cpu" : "sdl");
        auto r = SdlRenderer::CreateOffscreen(300, 320);
        ASSERT_TRUE(r);
        r->SetWorldRaster(raster);
        // Screen gets the size of the play area, not of the output. The area covers columns 60 to
        // 239 of 300, with a bar of 60 on either side.
        Screen::Set(180, 320, 160);
        r->SetOutputRect({60, 0, 180, 320});
        int calls = 0;
        PixelRect seen;
        r->overlay = [&](SDL_Renderer* sdl, PixelRect area) {
            ++calls;
            seen = area;
            SDL_SetRenderDrawColor(sdl, 0, 255, 0, 255);
            // The overlay draws in output pixels, so it adds the area's corner itself; at 0, 0 the
            // box would lie in the left bar.
            SDL_Rect box{area.x, area.y, 10, 10};
            SDL_RenderFillRect(sdl, &box);
        };
        r->Render(scene);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen.x, 60);
        EXPECT_EQ(seen.width, 180);
        EXPECT_EQ(r->InternalHeight(), 320);  // small enough to draw at its own size

        Image img;
        ASSERT_TRUE(r->ReadPixels(img));
        ASSERT_EQ(img.width, 300);
        EXPECT_LE(Diff(img.At(20, 160), {0, 0, 0, 255}), 1);  // letterbox
        EXPECT_LE(Diff(img.At(280, 160), {0, 0, 0, 255}), 1);
        EXPECT_LE(Diff(img.At(150, 160), {255, 0, 0, 255}), 8);       // the block, centred
        // 320 rows for 32 units make 10 pixels a unit. The block's top edge lies 20 pixels above
        // the centre, between the samples at 16 and 24.
        EXPECT_LE(Diff(img.At(150, 160 - 16), {255, 0, 0, 255}), 8);  // 2 of 16 units up
        EXPECT_LE(Diff(img.At(150, 160 - 24), Pack(Camera::kDeepSpace)), 3);
        EXPECT_LE(Diff(img.At(70, 300), Pack(Camera::kDeepSpace)), 3);  // space inside the area
        EXPECT_LE(Diff(img.At(64, 4), {0, 255, 0, 255}), 1);            // the overlay
    }
}

TEST_F(SdlRendererTest, RequestedScreenshotIsWrittenByTheNextRender) {
    auto r = SdlRenderer::CreateOffscreen(90, 160);
    ASSERT_TRUE(r);
    const std::string path = TempPath("velkaro_render_requested.png");
    std::remove(path.c_str());
    r->RequestScreenshot(path);
    // No render has run yet, so this shows that the request alone writes nothing.
    EXPECT_FALSE(std::filesystem::exists(path));
    r->Render(scene);
    Image img;
    ASSERT_TRUE(SdlRenderer::LoadPng(path, img));
    EXPECT_EQ(img.width, 90);
    EXPECT_EQ(img.height, 160);
    std::remove(path.c_str());
}

// An overlay whose picture is a square at `x` in the colour `green`; its signature says so.
struct SquareOverlay {
    int x = 10;
    uint8_t green = 255;
    int drawn = 0;
    void AttachTo(SdlRenderer& r) {
        r.prepareOverlay = [this](SDL_Renderer*, PixelRect) { return uint64_t(x) << 8 | green; };
        r.overlay = [this](SDL_Renderer* sdl, PixelRect area) {
            ++drawn;
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, 0, green, 0, 128);
            SDL_Rect box{area.x + x, area.y + 10, 20, 20};
            SDL_RenderFillRect(sdl, &box);
        };
    }
};

// A small off-screen output with the square as its interface.
std::unique_ptr<SdlRenderer> SmallWithSquare(SquareOverlay& square) {
    auto r = SdlRenderer::CreateOffscreen(180, 320);
    Screen::Set(180, 320, 160);
    if (r) square.AttachTo(*r);
    return r;
}

TEST_F(SdlRendererTest, KeepsTheFrameOnScreenUntilSomethingChanges) {
    SquareOverlay square;
    auto r = SmallWithSquare(square);
    ASSERT_TRUE(r);
    Object* block = scene.Find("Block");
    // A new frame, and whether the interface is drawn again for it (an unchanged one is
    // laid over a moved world from its layer).
    struct Step {
        const char* what;
        std::function<void()> change;
        bool draws, drawsOverlay;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true, true},
        {"nothing changed", [] {}, false, false},
        {"the world moved",
         [&] {
             block->SetPosition({1, 0, 0});
         },
         true, false},
        {"still nothing", [] {}, false, false},
        {"the interface changed", [&] { square.x = 40; }, true, true},
        {"the window's content was lost", [&] { r->Invalidate(); }, true, true},
        {"a new output rectangle",
         [&] {
             r->SetOutputRect({0, 0, 90, 160});
         },
         true, true},
    };
    for (const Step& step : steps) {
        step.change();
        const int before = square.drawn;
        r->Render(scene);
        EXPECT_EQ(r->DrewFrame(), step.draws) << step.what;
        EXPECT_EQ(square.drawn - before, step.drawsOverlay ? 1 : 0) << step.what;
    }
    FramePolicy::Reset();
}

TEST_F(SdlRendererTest, AStillWorldKeepsItsPictureUnderAChangingInterface) {
    SquareOverlay square;
    auto r = SmallWithSquare(square);
    ASSERT_TRUE(r);
    r->Render(scene);
    FramePolicy::SetMotion(Motion::Still);
    scene.Find("Block")->SetPosition({-12, 0, 0});  // moves under the pause
    square.green = 200;
    r->Render(scene);
    ASSERT_TRUE(r->DrewFrame());  // the interface changed
    Image img;
    ASSERT_TRUE(r->ReadPixels(img));
    EXPECT_LE(Diff(img.At(90, 160), {255, 0, 0, 255}), 8);  // the block where it was
    EXPECT_LE(Diff(img.At(20, 20), {0, 100, 0, 255}), 60);  // the new interface over it
    FramePolicy::SetMotion(Motion::Full);
    r->Render(scene);
    ASSERT_TRUE(r->ReadPixels(img));
    EXPECT_LE(Diff(img.At(90, 160), Pack(Camera::kDeepSpace)), 3);  // the world goes on
    FramePolicy::Reset();
}

// The interface drawn in a layer of its own and laid over the world looks as when it is
// drawn straight on the world.
TEST_F(SdlRendererTest, InterfaceLayerLooksLikeDrawingOnTheWorld) {
    Image pictures[2];
    for (int layered = 0; layered < 2; ++layered) {
        SquareOverlay square;
        auto r = SmallWithSquare(square);
        ASSERT_TRUE(r);
        square.x = 80;  // half over the block
        if (!layered) r->prepareOverlay = nullptr;
        r->Render(scene);
        ASSERT_TRUE(r->ReadPixels(pictures[layered]));
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    int worst = 0;
    for (size_t i = 0; i < pictures[0].rgba.size(); ++i)
        worst = std::max(worst, std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]));
    EXPECT_LE(worst, 2);
}

// Large soft glows behind everything are drawn at a lower resolution and scaled up; the
// picture stays the one the whole world drawn at its internal size gives, with the glows'
// cores and edges in place and what is drawn over them as sharp as before.
TEST_F(SdlRendererTest, SoftGlowsDrawnSmallerLookTheSameAsDrawnInFull) {
    auto* ps = scene.CreateObject("Nebula")->AddComponent<ParticleSystem>();
    ps->sortingOrder = -1;
    ps->main.startColor = {0.4f, 0.3f, 0.9f, 1.0f};
    ps->main.startSize = {9.0f, 14.0f};
    ps->main.startSpeed = 0.0f;
    ps->shape.shape = ParticleSystem::Shape::Box;
    ps->shape.boxSize = {16, 28, 0};
    ps->Emit(6);

    auto r = SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(r);
    r->Render(scene);
    Image shown;
    ASSERT_TRUE(r->ReadPixels(shown));

    // The same world drawn whole at the internal size and scaled to the output.
    const int w = r->InternalWidth(), h = r->InternalHeight();
    WorldPainter painter;
    DrawList list;
    painter.Paint(scene, Camera::Main(), w, h, list);
    ASSERT_GT(list.softIndices, 0);                         // the glows are the soft part
    ASSERT_LT(list.softIndices, int(list.indices.size()));  // the block is not
    list.softIndices = 0;
    SoftRasterizer raster(1);
    std::vector<uint32_t> world(size_t(w) * h), full(540u * 960u);
    raster.Draw(list, SpriteAtlas::Get().Pixels(), list.clearColor, world.data(), w, h, w * 4);
    raster.Scale(world.data(), w, h, w * 4, full.data(), 540, 960, 540 * 4);

    int worst = 0;
    long total = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const uint32_t p = full[size_t(y) * 540 + size_t(x)];
            const PackedColor want{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
            const int d = Diff(shown.At(x, y), want);
            worst = std::max(worst, d);
            total += d;
        }
    // Drawn at a quarter of the internal size each way, a glow at full strength may be
    // off by about 3 % at its core; the picture as a whole stays within 1 / 255.
    EXPECT_LE(worst, 8);
    EXPECT_LT(double(total) / (540.0 * 960.0), 1.0);
    EXPECT_LE(Diff(shown.At(270, 480), {255, 0, 0, 255}), 8);  // the block over the glows
}

// A menu's world: a nebula of large soft glows and a few small additive stars, with an
// interface over all of it in a letterboxed play area. Drawn in pieces, each
// frame is the whole frame's picture (another renderer draws that from scratch), the
// letterbox stays, and only a small part of the picture is written; a world with anything
// else in it, or a changed interface, is drawn whole again.
TEST(SdlRendererPieces, AMenuOverLightsIsDrawnInPiecesThatMatchTheWholeFrame) {
    Screen::Set(180, 320, 160);
    Scene scene;
    Object* cam = scene.CreateObject("Main Camera");
    cam->SetPosition({0, 0, 10});
    cam->AddComponent<Camera>()->orthographicSize = 16;
    auto layer = [&](const char* name, int order, float size, float speed, int count) {
        auto* ps = scene.CreateObject(name)->AddComponent<ParticleSystem>();
        ps->sortingOrder = order;
        ps->renderer.additive = true;
        ps->renderer.shape = SpriteShape::Glow;
        ps->main.startColor = {0.5f, 0.6f, 0.9f, 1.0f};
        ps->main.startSize = {size, size * 1.5f};
        ps->main.startSpeed = speed;
        ps->main.startLifetime = 1000.0f;
        ps->shape.shape = ParticleSystem::Shape::Box;
        ps->shape.boxSize = {16, 28, 0};
        ps->emission.rateOverTime = 0;
        ps->Emit(count);
        return ps;
    };
    layer("Nebula", -2, 12.0f, 0.0f, 4);
    layer("Stars", -1, 0.5f, 2.0f, 30);
    // The interface: a see-through veil of one colour over everything, an opaque bar and a
    // see-through one whose colour changes along it.
    uint8_t veil = 60;
    auto attach = [&veil](SdlRenderer& r) {
        r.prepareOverlay = [&veil](SDL_Renderer*, PixelRect) { return uint64_t(veil); };
        r.overlay = [&veil](SDL_Renderer* sdl, PixelRect area) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, 10, 20, veil, 140);
            SDL_Rect all{area.x, area.y, area.width, area.height};
            SDL_RenderFillRect(sdl, &all);
            SDL_SetRenderDrawColor(sdl, 200, 120, 40, 255);
            SDL_Rect bar{area.x + 20, area.y + 100, 140, 40};
            SDL_RenderFillRect(sdl, &bar);
            for (int x = 0; x < 140; ++x) {
                SDL_SetRenderDrawColor(sdl, uint8_t(x), 90, 200, uint8_t(60 + x));
                SDL_RenderDrawLine(sdl, area.x + 20 + x, area.y + 200, area.x + 20 + x,
                                   area.y + 240);
            }
        };
    };
    auto shown = SdlRenderer::CreateOffscreen(240, 320);
    auto whole = SdlRenderer::CreateOffscreen(240, 320);
    ASSERT_TRUE(shown && whole);
    for (SdlRenderer* r : {shown.get(), whole.get()}) {
        attach(*r);
        r->SetOutputRect({30, 0, 180, 320});
        r->letterboxColor = Color{0, 1, 0, 1};
    }
    Image a, b;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 3) veil = 120;  // the interface changes once
        if (frame == 4) {
            // A game frame between two menu frames: the menu comes back as it was.
            scene.Step(0.1f);
            FramePolicy::SetMotion(Motion::Full);
            shown->Render(scene);
        }
        scene.Step(0.1f);
        FramePolicy::SetMotion(Motion::Ambient);
        shown->Render(scene);
        EXPECT_TRUE(shown->DrewInPieces());
        // The first frame, the one with a new interface and the one after a game frame
        // are written whole.
        const bool all = frame == 0 || frame == 3 || frame == 4;
        if (all)
            EXPECT_EQ(shown->PiecePixels(), 180 * 320);
        else
            EXPECT_LT(shown->PiecePixels(), 180 * 320 / 4);
        FramePolicy::SetMotion(Motion::Full);
        whole->Render(scene);
        EXPECT_FALSE(whole->DrewInPieces());
        ASSERT_TRUE(shown->ReadPixels(a));
        ASSERT_TRUE(whole->ReadPixels(b));
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            if (a.rgba[i] != b.rgba[i] && differ++ == 0) first = i / 4;
        // The nebula stands still: the very same pixels.
        EXPECT_EQ(differ, 0u) << "first at " << first % 240 << "," << first / 240;
        EXPECT_LE(Diff(a.At(5, 160), {0, 255, 0, 255}), 1);  // the letterbox
    }
    // A sprite in the world: drawn whole.
    auto mesh = std::make_shared<Mesh>();
    mesh->AddQuad({-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0});
    auto* mr = scene.CreateObject("Block")->AddComponent<MeshRenderer>(mesh);
    mr->SetMaterial(Material::FromShader("Unlit/Color"));
    FramePolicy::SetMotion(Motion::Ambient);
    shown->Render(scene);
    EXPECT_FALSE(shown->DrewInPieces());
    FramePolicy::Reset();
    Screen::Set(540, 960, 160);
}

// The rasterizer's workers join in only for frames one thread draws too slowly, and a
// frame near the mark does not switch back and forth.
TEST(SdlRendererWorkers, JoinForSlowFramesOnly) {
    constexpr double mark = SdlRenderer::kAloneSeconds;
    struct Case {
        const char* what;
        bool used;
        double seconds;
        int threads;
        bool next;
    };
    const Case cases[] = {
        {"a quick frame alone stays alone", false, mark * 0.5, 4, false},
        {"a slow frame alone calls the workers", false, mark * 1.5, 4, true},
        {"one thread in all has no workers to call", false, mark * 10, 1, false},
        {"with workers, a frame worth more than half the mark alone keeps them", true, mark * 0.3,
         2, true},
        {"with workers, a frame worth less than half the mark alone lets them go", true, mark * 0.1,
         4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlRenderer::UseWorkersNext(c.used, c.seconds, c.threads), c.next) << c.what;
}

TEST_F(SdlRendererTest, FailuresLogOneLineAndReturnFalse) {
    test::LogCapture log;
    EXPECT_EQ(SdlRenderer::CreateOffscreen(0, 100), nullptr);
    EXPECT_EQ(log.Count("Renderer:"), 1);

    auto r = SdlRenderer::CreateOffscreen(90, 160);
    ASSERT_TRUE(r);
    r->Render(scene);
    // Drops whatever creating and drawing logged, so that the count below covers SavePng alone.
    log.Clear();
    // SavePng does not create missing directories; it has to fail here.
    EXPECT_FALSE(r->SavePng(TempPath("no/such/directory/shot.png")));
    EXPECT_EQ(log.Count("Renderer:"), 1);
    // The line has to name the file that could not be written.
    EXPECT_TRUE(log.Contains("shot.png"));

    log.Clear();
    Image img;
    EXPECT_FALSE(SdlRenderer::LoadPng(TempPath("missing.png"), img));
    EXPECT_EQ(log.Count("Renderer:"), 1);
}

// Pictures are written and read back byte for byte, translucent pixels too; a file that
// is not a whole PNG is refused with one line and leaves the image as it was.
TEST(SdlRendererPngTest, PicturesGoThroughFilesExactlyAndDamagedOnesAreRefused) {
    Image pattern(7, 5);
    for (size_t i = 0; i < pattern.rgba.size(); ++i) pattern.rgba[i] = uint8_t(i * 37 + 11);
    const std::string good = TempPath("velkaro_png_pattern.png");
    ASSERT_TRUE(SdlRenderer::SavePng(pattern, good));
    Image back;
    ASSERT_TRUE(SdlRenderer::LoadPng(good, back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.rgba, pattern.rgba);

    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 60u);
    const struct {
        const char* what;
        std::string content;
    } damaged[] = {
        {"empty", ""},
        {"not a picture", "{\"volume\": 0.5}\n"},
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"only the signature", bytes.substr(0, 8)},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        const std::string path = TempPath("velkaro_png_damaged.png");
        std::ofstream(path, std::ios::binary) << d.content;
        test::LogCapture log;
        Image kept = pattern;
        EXPECT_FALSE(SdlRenderer::LoadPng(path, kept));
        EXPECT_EQ(log.Count("Renderer:"), 1);
        EXPECT_EQ(kept.rgba, pattern.rgba);
    }
}

}  // namespace
}  // namespace eng
