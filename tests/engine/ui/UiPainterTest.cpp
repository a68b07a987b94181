// The SDL painter draws where the pointer test looks: y up in the interface, top-left rows
// in SDL; scroll views clip their content; label textures live as long as their labels.

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

class UiPainterTest : public test::UiFixture {
protected:
    UiPainterTest() {
        eng::Screen::Set(540, 960, 160);  // half the reference: 1 pixel = 2 units
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~UiPainterTest() override {
        painter.reset();  // its textures go before the renderer
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Paint() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        painter->Paint(renderer, eng::PixelRect{0, 0, 540, 960}, scene);
        SDL_RenderPresent(renderer);
    }
    // Red, green, blue at an SDL pixel (row 0 at the top).
    SDL_Color At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // A scroll view of 400 x 400 units centred (pixels 170..369 by rows 380..579) over
    // green content wider and taller than it.
    void GreenScrollView() {
        eng::Object* viewport = Place("View", {540, 960}, {400, 400});
        auto* view = viewport->AddComponent<eng::ScrollView>();
        view->fitContentToText = false;
        eng::Object* content = scene.CreateObject("Content", viewport);
        auto* rect = content->AddComponent<eng::UiRect>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {400, 1600};
        Solid(content, eng::Color(0, 1, 0, 1));
        view->content = rect;
    }
    eng::UiImage* Solid(eng::Object* o, eng::Color c) {
        auto* image = o->AddComponent<eng::UiImage>();
        image->color = c;
        return image;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::UiPainter> painter = std::make_unique<eng::UiPainter>();
};

TEST_F(UiPainterTest, BottomLeftInTheInterfaceIsTheLastRowsInSdl) {
    // 200 x 200 units at the bottom left: pixels x 0..99, rows 860..959.
    eng::Object* box = scene.CreateObject("Box", root);
    box->AddComponent<eng::UiRect>()->Place({0, 0}, {0, 0}, {200, 200}, {0, 0});
    Solid(box, eng::Color::Red());
    Paint();
    EXPECT_EQ(At(50, 910).r, 255);
    EXPECT_EQ(At(50, 50).r, 0);
    EXPECT_EQ(At(150, 910).r, 0);
    // The pointer test agrees: a finger at (50, 50) from the bottom left is over it.
    eng::Input::TouchDown(0, {50, 50});
    EXPECT_TRUE(eng::EventSystem::IsPointerOverControl(0));
}

TEST_F(UiPainterTest, ScrollViewClipsItsContent) {
    GreenScrollView();
    Paint();
    EXPECT_EQ(At(270, 480).g, 255);  // inside
    EXPECT_EQ(At(270, 600).g, 0);    // below the viewport
    EXPECT_EQ(At(120, 480).g, 0);    // left of it
}

// The keyboard's focus is a ring just outside the control, in its focus colour; without the
// focus nothing is drawn there.
TEST_F(UiPainterTest, TheFocusedControlHasARingAroundIt) {
    // 400 x 200 units centred: pixels 170..369 by rows 430..529.
    eng::Object* o = Place("Button", {540, 960}, {400, 200});
    Solid(o, {0.2f, 0.2f, 0.2f, 1});
    auto* button = o->AddComponent<eng::Button>();
    button->focusColor = {0, 0, 1, 1};
    Paint();
    EXPECT_EQ(At(270, 428).b, 0);  // just above the control
    EXPECT_EQ(At(167, 480).b, 0);  // just left of it
    button->SetFocused(true);
    Paint();
    EXPECT_GT(At(270, 428).b, 200);
    EXPECT_GT(At(167, 480).b, 200);
    EXPECT_LT(At(270, 480).b, 100);  // the control itself is not covered
}

TEST_F(UiPainterTest, LabelTextureFollowsItsLabel) {
    eng::Object* label = Place("TextLevel", {540, 960}, {800, 200});
    auto* text = label->AddComponent<eng::Text>();
    text->text = "Level 1";
    text->fontSize = 80;
    Paint();
    ASSERT_EQ(painter->CachedTextCount(), 1u);
    int lit = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 70; x < 470; ++x) lit += At(x, y).r > 128;
    EXPECT_GT(lit, 100);  // glyphs, inside the label's rectangle
    eng::Destroy(label);
    Frame();
    Paint();
    EXPECT_EQ(painter->CachedTextCount(), 0u);
}

// The signature tells whether the interface would draw other pixels: equal for an
// unchanged interface (so a still frame is kept), different for every visible change
// (so none is lost).
TEST_F(UiPainterTest, SignatureChangesWithEveryVisibleChangeAndOnlyThen) {
    eng::Object* box = Place("Box", {540, 960}, {400, 200});
    eng::UiImage* image = Solid(box, eng::Color(0.2f, 0.4f, 0.9f, 1));
    eng::Object* label = Place("Label", {540, 600}, {800, 200});
    auto* text = label->AddComponent<eng::Text>();
    text->text = "Level 1";
    text->fontSize = 80;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a colour", [&] { image->color = eng::Color(0.9f, 0.4f, 0.2f, 1); }, true},
        {"a position",
         [&] {
             box->Get<eng::UiRect>()->Place({0, 0}, {500, 960}, {400, 200});
         },
         true},
        {"a text", [&] { text->text = "Level 2"; }, true},
        {"a text's colour", [&] { text->color = eng::Color(1, 0, 0, 1); }, true},
        {"the same text again", [&] { text->text = std::string("Level ") + "2"; }, false},
        {"an object hidden", [&] { box->SetActive(false); }, true},
    };
    const eng::PixelRect area{0, 0, 540, 960};
    for (const Case& c : cases) {
        const uint64_t before = painter->Prepare(renderer, area, scene);
        c.change();
        const uint64_t after = painter->Prepare(renderer, area, scene);
        EXPECT_EQ(before != after, c.visible) << c.what;
    }
}

TEST_F(UiPainterTest, PreparedPictureIsTheOneReplayed) {
    eng::Object* box = Place("Box", {540, 960}, {400, 200});
    eng::UiImage* image = Solid(box, eng::Color::Red());
    const eng::PixelRect area{0, 0, 540, 960};
    painter->Prepare(renderer, area, scene);
    image->color = eng::Color(0, 1, 0, 1);  // after Prepare: not in this picture
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    painter->Paint(renderer, area, scene);  // uses the prepared recording
    EXPECT_EQ(At(270, 480).r, 255);
    Paint();  // a fresh walk
    EXPECT_EQ(At(270, 480).g, 255);
    EXPECT_EQ(At(270, 480).r, 0);
}

// Attached to the renderer, the painter's shapes are drawn on the renderer's own threads
// into the interface's layer: still clipped by scroll views, still under the labels.
TEST_F(UiPainterTest, ShapesDrawnByTheRendererAreClippedToo) {
    GreenScrollView();
    auto output = eng::SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(output);
    painter.reset();  // one painter measures labels at a time
    painter = std::make_unique<eng::UiPainter>();
    painter->AttachTo(*output);
    output->Render(scene, nullptr);
    eng::Image img;
    ASSERT_TRUE(output->ReadPixels(img));
    EXPECT_EQ(img.At(270, 480)[1], 255);  // inside
    EXPECT_LT(img.At(270, 600)[1], 40);   // below the viewport
    EXPECT_LT(img.At(120, 480)[1], 40);   // left of it
    painter.reset();                      // before the renderer its textures belong to
}

// Labels shown one after another keep at most the bound's worth of textures, the latest
// among them; labels drawn together all keep theirs, whatever they take.
TEST_F(UiPainterTest, LabelTexturesStayWithinTheirBoundButNeverThoseOnScreen) {
    std::vector<eng::Object*> labels;
    for (int i = 0; i < 40; ++i) {
        eng::Object* label = Place("Label" + std::to_string(i), {540, 960}, {1000, 600});
        auto* text = label->AddComponent<eng::Text>();
        text->text = "Level " + std::to_string(i) + "\nLevel " + std::to_string(i);
        text->fontSize = 200;
        labels.push_back(label);
    }
    for (eng::Object* label : labels) label->SetActive(false);
    for (eng::Object* label : labels) {
        label->SetActive(true);
        Paint();
        label->SetActive(false);
    }
    ASSERT_GT(painter->CachedTextCount(), 0u);
    const size_t each = painter->CachedTextBytes() / painter->CachedTextCount();
    ASSERT_GT(labels.size() * each, eng::UiPainter::kTextCacheBytes) << "together past the bound";
    EXPECT_LE(painter->CachedTextBytes(), eng::UiPainter::kTextCacheBytes);
    EXPECT_LT(painter->CachedTextCount(), labels.size());
    labels.back()->SetActive(true);
    const size_t kept = painter->CachedTextBytes();
    Paint();
    EXPECT_EQ(painter->CachedTextBytes(), kept) << "the label shown last was kept";

    for (eng::Object* label : labels) label->SetActive(true);
    Paint();
    EXPECT_EQ(painter->CachedTextCount(), labels.size());
    EXPECT_GT(painter->CachedTextBytes(), eng::UiPainter::kTextCacheBytes);
}

}  // namespace
