// The interface as neutral draw data, with no backend: where a label's picture goes for each
// alignment and with what colour, its shadow under it, what is left out, how a scroll view
// clips, and when the picture's signature changes.

#include <cstdint>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawer.h"

namespace {

using eng::HorizontalAlign;
using eng::UiDrawOp;
using eng::VerticalAlign;

// Every label's picture is 100 x 40 pixels, unless `none` says the backend has nothing.
class FixedImages : public eng::UiTextImages {
public:
    // Returns the address of its own member, so a test can compare an op's image with it. The
    // first field only has to be non-null to mean that a picture exists; `none` makes it null
    // while the size stays 100 x 40.
    const eng::UiTextImage* ImageFor(const eng::Text&, int pixelSize, int) override {
        ++asked;
        lastPixelSize = pixelSize;
        image = {none ? nullptr : &image, serial, 100, 40};
        return &image;
    }
    eng::UiTextImage image;
    // Raising this number presents the picture as a new one although its address and size are
    // unchanged.
    uint32_t serial = 1;
    bool none = false;
    int asked = 0;
    int lastPixelSize = 0;
};

class UiDrawerTest : public test::UiFixture {
protected:
    // A label in a 300 x 200 box centred on the screen: output pixels 390..689, rows 860..1059.
    eng::Text* Label(const std::string& words) {
        eng::Object* o = Place("Label", {540, 960}, {300, 200});
        auto* text = o->AddComponent<eng::Text>();
        text->text = words;
        text->fontSize = 40;
        return text;
    }
    // Records the whole 1080 x 1920 screen and returns the signature of the resulting picture.
    uint64_t Record() { return drawer.Record(scene, eng::PixelRect{0, 0, 1080, 1920}); }
    std::vector<UiDrawOp> Ops(UiDrawOp::Kind kind) const {
        // Keeps the ops in the order they were recorded, so a lower index is painted underneath.
        std::vector<UiDrawOp> found;
        for (const UiDrawOp& op : drawer.Data().ops)
            if (op.kind == kind) found.push_back(op);
        return found;
    }

    FixedImages images;
    // Holds a reference to the images, so it has to be declared after them to be built later and
    // destroyed first.
    eng::UiDrawer drawer{images};
};

// The free space in the 300 x 200 box is 200 by 160 pixels around a 100 x 40 picture. Left and top
// use none of it, the centre half, giving 390 + 100 = 490 and 860 + 80 = 940, and right and bottom
// all, giving 590 and 1020.
TEST_F(UiDrawerTest, ALabelsPictureIsPlacedByItsAlignmentWithItsColour) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        int x, y;
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 390, 860},
        {HorizontalAlign::Center, VerticalAlign::Middle, 490, 940},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 590, 1020},
        {HorizontalAlign::Left, VerticalAlign::Bottom, 390, 1020},
    };
    eng::Text* text = Label("Play");
    text->color = eng::Color(1, 0.5f, 0, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.horizontal) * 3 + int(c.vertical));
        text->horizontal = c.horizontal;
        text->vertical = c.vertical;
        Record();
        const std::vector<UiDrawOp> labels = Ops(UiDrawOp::Kind::Text);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].rect.x, c.x);
        EXPECT_EQ(labels[0].rect.y, c.y);
        EXPECT_EQ(labels[0].rect.width, 100);
        EXPECT_EQ(labels[0].rect.height, 40);
        EXPECT_EQ(labels[0].image, &images.image);
        // Each channel becomes one byte, so 0.5 turns into 0x80 for both green and alpha.
        EXPECT_EQ(labels[0].color, 0xFF800080u);  // 0xRRGGBBAA
    }
    EXPECT_EQ(images.lastPixelSize, 40);  // one pixel per reference unit
}

TEST_F(UiDrawerTest, AShadowIsASecondCopyUnderTheLabelMovedByItsOffset) {
    eng::Text* text = Label("Play");
    text->shadowColor = eng::Color(0, 0, 0, 1);
    // Offsets count upwards in y while output rows count downwards, so −4 here becomes +4 in the
    // recorded rectangle.
    text->shadowOffset = {3, -4};  // right and down
    Record();
    const std::vector<UiDrawOp> labels = Ops(UiDrawOp::Kind::Text);
    ASSERT_EQ(labels.size(), 2u);
    // The black copy is the first op, which puts it under the label itself.
    EXPECT_EQ(labels[0].color, 0x000000FFu);
    EXPECT_EQ(labels[0].rect.x, labels[1].rect.x + 3);
    EXPECT_EQ(labels[0].rect.y, labels[1].rect.y + 4);
}

TEST_F(UiDrawerTest, NothingIsRecordedForALabelWithoutTextOrPictureOrWhenFadedOut) {
    struct Case {
        const char* name;
        std::string words;
        float alpha;
        bool none;
        // How often the backend is asked for a picture. An empty or fully transparent label must
        // be skipped before that request; only the last case gets as far as asking and then finds
        // no picture.
        int asked;
    };
    const Case cases[] = {
        {"no text", "", 1, false, 0},
        {"faded out", "Play", 0, false, 0},
        {"no picture", "Play", 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        images.asked = 0;
        images.none = c.none;
        eng::Text* text = Label(c.words);
        text->color = eng::Color(1, 1, 1, c.alpha);
        Record();
        EXPECT_TRUE(Ops(UiDrawOp::Kind::Text).empty());
        EXPECT_EQ(images.asked, c.asked);
        // Removes this case's label, so that the next case counts only the requests made for its
        // own.
        scene.Destroy(&text->GetObject());
        scene.Step(1.0f / 60.0f);
    }
}

TEST_F(UiDrawerTest, AScrollViewClipsItsContentAndTheCanvasClipComesBack) {
    eng::Object* viewport = Place("View", {540, 960}, {400, 400});
    auto* view = viewport->AddComponent<eng::ScrollView>();
    // The content holds no text to be measured; its size comes from filling the viewport.
    view->fitContentToText = false;
    eng::Object* content = Fill("Content", viewport);
    content->AddComponent<eng::UiImage>()->color = eng::Color(0, 1, 0, 1);
    view->content = content->Get<eng::UiRect>();
    Record();
    const std::vector<UiDrawOp> clips = Ops(UiDrawOp::Kind::Clip);
    ASSERT_EQ(clips.size(), 3u);  // the canvas's, the view's, the canvas's again
    // The first and last clip are both the full canvas. Without the last one, anything recorded
    // after the scroll view would still be cut to its viewport.
    for (const UiDrawOp* clip : {&clips[0], &clips[2]}) {
        EXPECT_TRUE(clip->clipped);
        EXPECT_EQ(clip->rect.width, 1080);
        EXPECT_EQ(clip->rect.height, 1920);
    }
    // The 400 x 400 view is centred at (540, 960), so its corner is at 540 − 200 = 340 and 960 −
    // 200 = 760.
    EXPECT_EQ(clips[1].rect.x, 340);
    EXPECT_EQ(clips[1].rect.y, 760);
    EXPECT_EQ(clips[1].rect.width, 400);
    EXPECT_EQ(clips[1].rect.height, 400);
    EXPECT_FALSE(Ops(UiDrawOp::Kind::Geometry).empty());
}

TEST_F(UiDrawerTest, TheSignatureFollowsThePictureNotTheRecording) {
    eng::Text* text = Label("Play");
    const uint64_t first = Record();
    // A recording of an unchanged scene must give the same signature, so it may not depend on how
    // many times the drawer has run.
    EXPECT_EQ(Record(), first);  // the same picture recorded again
    images.serial = 2;           // the backend made the label's picture anew
    const uint64_t remade = Record();
    // Only the serial differs between these two recordings, so the signature has to take it in;
    // the image's address and size would not show the change.
    EXPECT_NE(remade, first);
    text->color = eng::Color(0, 1, 0, 1);
    // Compared with the signature just before it, so that the new colour alone has to account for
    // the difference.
    EXPECT_NE(Record(), remade);
}

}  // namespace
