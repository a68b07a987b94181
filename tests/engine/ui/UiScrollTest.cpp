// The scroll view and its bar: value 1 shows the top of the content, the finger drags the
// content, clipped content catches no pointer, and a drag inside the view is no click.

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace {

using eng::Vec2;

class UiScroll : public test::UiFixture {
protected:
    UiScroll() {
        // A 600 x 800 viewport centred at (540, 960): x 240..840, y 560..1360; the content
        // is 2000 tall, so it can move 1200.
        eng::Object* viewport = Place("PanelAuthorsView", {540, 960}, {600, 800});
        view = viewport->AddComponent<eng::ScrollView>();
        view->fitContentToText = false;
        eng::Object* contentObj = scene.CreateObject("Content", viewport);
        content = contentObj->AddComponent<eng::UiRect>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        eng::Object* buttonObj = Place("ButtonInList", {300, 1000}, {400, 200}, contentObj);
        button = buttonObj->AddComponent<eng::Button>();
        button->onClick = [this] { ++clicks; };
        bar = Place("ScrollbarPanelAuthors", {870, 960}, {30, 800})->AddComponent<eng::Scrollbar>();
        view->content = content;
        view->scrollbar = bar;
        view->Layout();
    }

    eng::ScrollView* view = nullptr;
    eng::UiRect* content = nullptr;
    eng::Scrollbar* bar = nullptr;
    eng::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiScroll, ValueOneShowsTheTop) {
    struct Case {
        float value;
        float contentTop;  // screen y of the content's top edge
    };
    for (Case c : {Case{0.0f, 1360 + 1200}, Case{0.5f, 1360 + 600}, Case{1.0f, 1360}}) {
        bar->SetValue(c.value);
        view->Layout();
        EXPECT_FLOAT_EQ(content->ScreenRect().Top(), c.contentTop) << c.value;
        EXPECT_FLOAT_EQ(view->Value(), c.value);
    }
    EXPECT_FLOAT_EQ(bar->size, 800.0f / 2000.0f);
    // The handle sits at the top of the bar's track at value 1.
    EXPECT_FLOAT_EQ(bar->HandleRect().Top(), 1360);
}

TEST_F(UiScroll, FingerDragsTheContentAndIsNoClick) {
    // The list's button sits at content (300, 1000) from the content's bottom-left: on the
    // screen at (540, 360) while the top shows, below the viewport and clipped away.
    eng::Input::TouchDown(7, {540, 360});
    EXPECT_FALSE(eng::EventSystem::IsPointerOverControl(7));
    eng::Input::TouchUp(7);
    // Halfway down the content has moved up by 600: the button is at (540, 960), inside.
    bar->SetValue(0.5f);
    Frame();
    ASSERT_EQ(eng::EventSystem::RaycastAt(scene, {540, 960}), &button->GetObject());

    // A drag of 300 pixels upwards starting on the button scrolls and does not click.
    view->inertia = false;
    Down(1, {540, 960});
    MoveTo(1, {540, 1110});
    MoveTo(1, {540, 1260});
    Up(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(view->Value(), 0.5f - 300.0f / 1200.0f, 1e-4f);

    // A fling glides on after the release; setting the value from code stops the glide.
    view->inertia = true;
    Down(1, {540, 960});
    MoveTo(1, {540, 1110});
    Up(1);
    float released = view->Value();
    Frame();
    EXPECT_LT(view->Value(), released);
    // A plain tap on it clicks.
    bar->SetValue(0.5f);
    Frame();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, ContentFitsItsText) {
    view->fitContentToText = true;
    auto* text = Fill("TextPanelAuthors", &content->GetObject())->AddComponent<eng::Text>();
    text->fontSize = 40;
    text->text =
        "line\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\nline\n"
        "line\nline\nline\nline\nline\nline\nline\nline";
    view->Layout();
    float needed = text->PreferredSize(600).y + 2 * view->contentPadding;
    EXPECT_GT(needed, 800);
    EXPECT_FLOAT_EQ(content->ReferenceRect().height, needed);
    EXPECT_FLOAT_EQ(view->ScrollableHeight(), needed - 800);
}

}  // namespace
