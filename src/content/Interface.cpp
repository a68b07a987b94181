// The interface hierarchy: one portrait canvas (1080 x 1920 reference units) with UIScript on
// its root, and under it, in drawing order, the score, the centre caption and the in-game menu
// button over the play field, the first-run controls hint, the main menu, and the panels that
// open over it: mode selection, settings, language, authors, and the panel offered after a
// death.
//
// Names are the contract with UIScript: every name of its controls table is here, exactly
// once. The labels' texts are written by the language setters on the first frame; what this
// file writes into them is only a placeholder.

#include <algorithm>
#include <string>

#include "content/GameScene.h"
#include "engine/input/KeyBindings.h"
#include "engine/platform/WindowMode.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "ui/BoardsPanelS.h"
#include "ui/ControlKeysS.h"
#include "ui/ControlsHintS.h"
#include "ui/DailyPanelS.h"
#include "ui/DesktopPanelsS.h"
#include "ui/ForgetMeS.h"
#include "ui/GameNoteS.h"
#include "ui/LanguagePack.h"
#include "ui/OnlinePanelS.h"
#include "ui/PhoneInterfaceS.h"
#include "ui/RunResultS.h"
#include "ui/UIScript.h"

namespace content {
namespace {

using eng::Color;
using eng::Object;
using eng::UiImage;
using eng::UiRect;
using eng::Vec2;

// ---- Look ----

struct Gradient {
    // Paint copies top into the image's main colour and bottom into gradientBottom. Each colour
    // carries its own alpha, so a look can be partly see-through.
    Color top;
    Color bottom;
    Color border;
};

constexpr Color kInk{0.96f, 0.97f, 1.0f, 1};
constexpr Color kSoftInk{0.78f, 0.84f, 0.98f, 1};
constexpr Color kTextShadow{0.0f, 0.02f, 0.08f, 0.75f};

// Looks are picked by role. kPrimary marks the action put forward (a new game, continuing after a
// death), kSecondary the other choices, and kQuiet the buttons that close a panel or should stay
// in the background.
constexpr Gradient kPrimary{
    {1.0f, 0.72f, 0.24f, 1}, {0.93f, 0.42f, 0.12f, 1}, {1, 0.9f, 0.6f, 0.7f}};
constexpr Gradient kSecondary{
    {0.33f, 0.46f, 0.95f, 1}, {0.19f, 0.23f, 0.62f, 1}, {0.62f, 0.76f, 1, 0.55f}};
constexpr Gradient kQuiet{
    {0.3f, 0.32f, 0.46f, 1}, {0.17f, 0.18f, 0.28f, 1}, {0.7f, 0.74f, 0.9f, 0.4f}};
constexpr Gradient kRelax{
    {0.16f, 0.72f, 0.58f, 1}, {0.05f, 0.38f, 0.36f, 1}, {0.6f, 1, 0.88f, 0.5f}};
constexpr Gradient kChallenge{
    {0.4f, 0.42f, 0.98f, 1}, {0.2f, 0.16f, 0.58f, 1}, {0.72f, 0.74f, 1, 0.5f}};
constexpr Gradient kHardcore{
    {0.92f, 0.26f, 0.32f, 1}, {0.48f, 0.07f, 0.16f, 1}, {1, 0.66f, 0.66f, 0.5f}};
// The frame of a modal card. At 0.97 alpha it hides almost all of what lies under it, so the
// dimming is left to the panel's backdrop.
constexpr Gradient kCard{
    {0.13f, 0.16f, 0.34f, 0.97f}, {0.05f, 0.06f, 0.16f, 0.97f}, {0.48f, 0.62f, 1.0f, 0.4f}};

// ---- Building blocks ----

Object* Rect(Object* parent, const std::string& name) {
    // A new object is added after its existing siblings, and later siblings draw on top. The order
    // of the Rect calls is therefore also the layering.
    Object* o = parent->GetScene().CreateObject(name, parent);
    o->AddComponent<UiRect>();
    return o;
}

// Dereferences without a check, so it may only be given objects that carry a UiRect, such as those
// made by Rect. The canvas root is not made that way and is never passed here.
UiRect& RectOf(Object* o) {
    return *o->Get<UiRect>();
}

// Adds a UiImage of its own, so call it once per object. Callers that need another shadow,
// highlight or opacity change the returned image afterwards.
UiImage* Paint(Object* o, const Gradient& g, float radius) {
    UiImage* image = o->AddComponent<UiImage>();
    image->color = g.top;
    image->gradient = true;
    image->gradientBottom = g.bottom;
    image->cornerRadius = radius;
    image->borderColor = g.border;
    image->borderWidth = 3;
    image->highlightColor = {1, 1, 1, 0.22f};
    image->shadowColor = {0, 0, 0, 0.45f};
    // The y axis points up, so a negative offset drops the shadow below the shape.
    image->shadowOffset = {0, -8};
    image->shadowBlur = 18;
    return image;
}

// Returns the text component, not its object, and leaves the rectangle unplaced. The caller still
// has to position it through GetObject().
eng::Text* Label(Object* parent, const std::string& name, float size, Color color = kInk) {
    Object* o = Rect(parent, name);
    eng::Text* t = o->AddComponent<eng::Text>();
    t->fontSize = size;
    t->color = color;
    t->shadowColor = kTextShadow;
    t->shadowOffset = {0, -3};
    return t;
}

// A full-width button of the given look, with a caption child that fills it.
eng::Button* Button(Object* parent, const std::string& name, const std::string& captionName,
                    const Gradient& look, float captionSize, std::function<void()> onClick) {
    // Only the look, the callback and the caption are set here. The button has no position or size
    // until the caller places it with AtTop or Place.
    Object* o = Rect(parent, name);
    Paint(o, look, 40);
    eng::Button* button = o->AddComponent<eng::Button>();
    button->onClick = std::move(onClick);
    // The caption has to stay the first child: the social buttons and the mode buttons reach it
    // later as Child(0). Extras such as the video icon are added after this function returns, so
    // they come behind it in the order.
    eng::Text* caption = Label(o, captionName, captionSize);
    // The four margins run left, bottom, right, top, here and in the other Stretch calls.
    RectOf(&caption->GetObject()).Stretch({0, 0}, {1, 1}, 30, 8, 30, 8);
    caption->shadowOffset = {0, -4};
    return button;
}

// Cards keep clear of an advertising banner along the top (up to about 240 reference units
// on a phone) and of the bottom edge: they are centred in the band between.
constexpr float kTopClearance = 250;
constexpr float kBottomClearance = 40;
// 1920 - 250 - 40 = 1630 units, the tallest card that fits the band.
constexpr float kCardMaxHeight = 1920 - kTopClearance - kBottomClearance;

// A full-screen panel: a dimmed backdrop that takes every press meant for what lies under
// it, and a framed card, by default in the middle of the band clear of the banner.
Object* ModalPanel(Object* parent, const std::string& name, Vec2 cardSize, float dim,
                   float cardCentreY = 0.5f,
                   float offsetY = -(kTopClearance - kBottomClearance) * 0.5f) {
    // The panel is the full-screen parent and the card its child. With the default offset of -(250
    // - 40) / 2 = -105, a card of 1630 units is centred 855 above the bottom edge and spans 40 to
    // 1670, which leaves exactly 250 free at the top.
    Object* panel = Rect(parent, name);
    RectOf(panel).Stretch();
    // raycastTarget keeps its default here. Switching it off would let presses through to the
    // controls under the panel.
    UiImage* backdrop = panel->AddComponent<UiImage>();
    backdrop->color = {0.0f, 0.01f, 0.05f, dim};
    Object* card = Rect(panel, name + "Card");
    RectOf(card).Place({0.5f, cardCentreY}, {0, offsetY}, cardSize);
    UiImage* frame = Paint(card, kCard, 56);
    // A card floats higher than a button, so Paint's shadow is replaced by a deeper, softer one
    // and its highlight is toned down.
    frame->shadowColor = {0, 0, 0, 0.6f};
    frame->shadowOffset = {0, -18};
    frame->shadowBlur = 48;
    frame->highlightColor = {1, 1, 1, 0.14f};
    // Callers fill the card, but whoever shows or hides the panel needs card->Parent(), because
    // hiding the card alone would leave the backdrop up.
    return card;
}

// Places a child of a card by its top edge: `top` reference units below the card's top.
void AtTop(Object* o, float top, Vec2 size) {
    // Anchor and pivot are both the top centre, so the distance runs from top edge to top edge. A
    // top of 160 with a height of 400 covers 160 to 560 below the card's top.
    RectOf(o).Place({0.5f, 1}, {0, -top}, size, {0.5f, 1});
}

// A handler of the interface's controller (UIScript, DesktopPanelsS) for a control.
template <class C, class F>
std::function<void()> Bind(C* target, F handler) {
    eng::Ref<C> ref(target);
    return [ref, handler] {
        if (C* c = ref.get()) (c->*handler)();
    };
}

// ---- The parts of the interface ----

void BuildPlayOverlay(Object* root, UIScript* ui) {
    // The running score, top left (moved below an advertising banner when one shows).
    eng::Text* score = Label(root, "TextScore", 64);
    score->horizontal = eng::HorizontalAlign::Left;
    score->wrap = false;
    score->text = "Score: 0";
    // Pinned by its top left corner, 44 units in and 230 down, so a longer score grows to the
    // right without moving its start.
    RectOf(&score->GetObject()).Place({0, 1}, {44, -230}, {720, 110}, {0, 1});
    ui->TextScore = &score->GetObject();

    // The centre caption: level number, boss warning, death message.
    eng::Text* caption = Label(root, "TextLevel", 112);
    caption->color = {1.0f, 0.93f, 0.7f, 1};
    caption->shadowColor = {0.6f, 0.2f, 0.0f, 0.7f};
    caption->shadowOffset = {0, -6};
    RectOf(&caption->GetObject()).Place({0.5f, 0.66f}, {0, 0}, {1000, 320});
    // Starts hidden, so no empty or stale caption shows until the object is activated.
    caption->GetObject().SetActive(false);
    ui->TextLevel = &caption->GetObject();

    // The in-game menu button, top right: a round button with a pause sign.
    Object* menu = Rect(root, "ButtonMenu");
    RectOf(menu).Place({1, 1}, {-44, -210}, {150, 150}, {1, 1});
    // A radius of 75 is half of the 150 unit side, which makes the square a circle.
    UiImage* disc = Paint(menu, kQuiet, 75);
    // Both ends of the gradient need the new alpha. Changing only one would make the disc fade
    // from top to bottom.
    disc->color = disc->color.WithAlpha(0.85f);
    disc->gradientBottom = disc->gradientBottom.WithAlpha(0.85f);
    eng::Button* button = menu->AddComponent<eng::Button>();
    button->onClick = Bind(ui, &UIScript::OnBtnMenuClick);
    // Bars 24 wide centred at -22 and 22 cover 10 to 34 on either side of the middle, which leaves
    // a gap of 20 between them.
    for (float x : {-22.0f, 22.0f}) {
        Object* bar = Rect(menu, "PauseBar");
        RectOf(bar).Place({0.5f, 0.5f}, {x, 0}, {24, 66});
        UiImage* image = bar->AddComponent<UiImage>();
        image->color = kInk;
        image->cornerRadius = 8;
        // The bars are decoration. As targets they would catch a press in the middle of the button
        // before the button's own disc.
        image->raycastTarget = false;
    }
    ui->ButtonMenu = menu;
}

// The first-run controls hint, over the play field below the centre caption. The card
// sizes itself to its lines (ControlsHintS) and lets every press through to the ship.
void BuildControlsHint(Object* root) {
    Object* holder = Rect(root, "ControlsHint");
    RectOf(holder).Stretch();
    auto* hint = holder->AddComponent<ControlsHintS>();

    Object* card = Rect(holder, "PanelControlsHint");
    RectOf(card).Place({0.5f, 0.42f}, {0, 0}, {940, 300});
    UiImage* frame = Paint(card, kCard, 44);
    frame->color = frame->color.WithAlpha(0.82f);
    frame->gradientBottom = frame->gradientBottom.WithAlpha(0.82f);
    frame->raycastTarget = false;

    eng::Text* title = Label(card, "TextControlsHintTitle", 56, {1.0f, 0.85f, 0.45f, 1});
    title->wrap = false;
    const float inner = 940 - 2 * 40;
    AtTop(&title->GetObject(), ControlsHintS::kPadding, {inner, ControlsHintS::kTitleHeight});
    eng::Text* body = Label(card, "TextControlsHint", 38, kSoftInk);
    body->vertical = eng::VerticalAlign::Top;
    AtTop(&body->GetObject(), ControlsHintS::kPadding + ControlsHintS::kTitleHeight, {inner, 160});

    hint->Card = card;
    hint->Title = &title->GetObject();
    hint->Body = &body->GetObject();
    card->SetActive(false);
}

void BuildMainMenu(Object* root, UIScript* ui) {
    Object* menu = Rect(root, "PanelMenu");
    RectOf(menu).Stretch();
    // A translucent gradient, darker towards the bottom behind the buttons. Like a modal backdrop
    // it keeps the default raycastTarget, so it also catches presses beside the buttons.
    UiImage* backdrop = menu->AddComponent<UiImage>();
    backdrop->color = {0.02f, 0.03f, 0.1f, 0.35f};
    backdrop->gradient = true;
    backdrop->gradientBottom = {0.01f, 0.01f, 0.05f, 0.8f};
    ui->PanelMenu = menu;

    eng::Text* title = Label(menu, "TextTitle", 180, {0.86f, 0.95f, 1.0f, 1});
    title->text = "VELKARO";
    title->wrap = false;
    title->shadowColor = {0.15f, 0.45f, 1.0f, 0.85f};
    title->shadowOffset = {0, -10};
    RectOf(&title->GetObject()).Place({0.5f, 1}, {0, -300}, {1040, 270}, {0.5f, 1});

    // A thin glowing rule under the title.
    Object* rule = Rect(menu, "TitleRule");
    // 570 is the title's offset of 300 plus its height of 270, so the rule starts where the
    // title's box ends. Move them together.
    RectOf(rule).Place({0.5f, 1}, {0, -570}, {520, 8}, {0.5f, 1});
    UiImage* ruleImage = rule->AddComponent<UiImage>();
    ruleImage->color = {0.4f, 0.75f, 1.0f, 0.9f};
    ruleImage->cornerRadius = 4;
    ruleImage->shadowColor = {0.3f, 0.6f, 1.0f, 0.8f};
    // With no offset the blurred shadow spreads evenly on all sides, which turns it into a glow.
    ruleImage->shadowOffset = {0, 0};
    ruleImage->shadowBlur = 24;
    ruleImage->raycastTarget = false;

    struct Entry {
        const char* button;
        const char* caption;
        // Held by reference, so a row may only name one of the constants above, which outlive the
        // table.
        const Gradient& look;
        void (UIScript::*handler)();
    };
    // The order of the rows is the order on screen from top to bottom. A new row needs no other
    // change here but lengthens the column, which has to end above the social buttons.
    const Entry entries[] = {
        {"btnGameContinue", "TextbtnGameContinue", kSecondary, &UIScript::OnBtnGameContinueClick},
        {"btnNewGame", "TextbtnNewGame", kPrimary, &UIScript::OnBtnNewGameClick},
        {"btnSettings", "TextbtnSettings", kSecondary, &UIScript::OnButtonSettingsOpen},
        {"btnAuthors", "TextbtnAuthors", kSecondary, &UIScript::OnButtonAuthorsOpen},
        {"btnMoreGames", "TextbtnMoreGames", kSecondary, &UIScript::OnbtnMoreGamesClick},
        {"ButtonFeedback", "TextButtonFeedback", kSecondary, &UIScript::OnButtonFeedback},
    };
    // Each step is 140 of button and 30 of gap, so the tops are 640, 810, 980, 1150, 1320 and
    // 1490. The last button ends at 1630.
    float top = 640;
    for (const Entry& e : entries) {
        eng::Button* b = Button(menu, e.button, e.caption, e.look, 62, Bind(ui, e.handler));
        AtTop(&b->GetObject(), top, {780, 140});
        top += 140 + 30;
    }

    // The maker's two social pages, small and out of the way at the bottom.
    struct Social {
        const char* button;
        const char* caption;
        const char* text;
        float x;
        void (UIScript::*handler)();
    };
    const Social socials[] = {
        {"ButtonTwitter", "TextButtonTwitter", "Twitter", -200, &UIScript::OnButtonTwitter},
        {"ButtonFacebook", "TextButtonFacebook", "Facebook", 200, &UIScript::OnButtonFacebook},
    };
    for (const Social& s : socials) {
        eng::Button* b = Button(menu, s.button, s.caption, kQuiet, 44, Bind(ui, s.handler));
        // Anchored to the bottom edge by its centre, so it covers 78 to 182 above it. On a canvas
        // 1920 high that starts 1738 from the top, 108 below the last menu button. Centres at -200
        // and 200 with a width of 340 leave 60 between the pair.
        RectOf(&b->GetObject()).Place({0.5f, 0}, {s.x, 130}, {340, 104});
        b->GetObject().Child(0)->Get<eng::Text>()->text = s.text;
    }
}

// A switch: a plate with the box at its left and the caption beside it; the switch calls
// `handler` of `target` with its new value.
template <class C>
eng::Text* ToggleRow(Object* row, const std::string& captionName, float captionSize, C* target,
                     void (C::*handler)(bool)) {
    UiImage* plate = row->AddComponent<UiImage>();
    plate->color = {1, 1, 1, 0.05f};
    plate->cornerRadius = 30;
    eng::Toggle* toggle = row->AddComponent<eng::Toggle>();
    toggle->boxSize = 64;
    toggle->boxInset = 30;
    eng::Ref<C> ref(target);
    toggle->onValueChanged = [ref, handler](bool on) {
        if (C* c = ref.get()) (c->*handler)(on);
    };
    eng::Text* caption = Label(row, captionName, captionSize);
    caption->horizontal = eng::HorizontalAlign::Left;
    caption->wrap = false;
    RectOf(&caption->GetObject()).Stretch({0, 0}, {1, 1}, 130, 0, 20, 0);
    return caption;
}

// The daily card is tall enough for the boards' rank line and button (BuildBoards).
constexpr float kDailyCardHeight = 1400;

// The daily challenge: its button in the gap between the menu's buttons and the social
// buttons, and the card it opens, over the main menu.
void BuildDaily(Object* root, UIScript* ui, DailyPanelS* daily) {
    Object* menu = ui->PanelMenu.get();
    eng::Button* button = Button(menu, "ButtonDaily", "TextButtonDaily", kHardcore, 44,
                                 Bind(daily, &DailyPanelS::OnButtonDailyOpen));
    AtTop(&button->GetObject(), 1644, {680, 80});
    RectOf(button->GetObject().Child(0)).Stretch({0, 0}, {1, 1}, 30, 4, 30, 4);
    daily->ButtonDaily = &button->GetObject();
    daily->TextButtonDaily = button->GetObject().Child(0);

    Object* card = ModalPanel(root, "PanelDaily", {940, kDailyCardHeight}, 0.72f);
    daily->PanelDaily = card->Parent();
    struct Line {
        const char* name;
        float top, height, size;
        Color color;
        eng::Ref<Object> DailyPanelS::*field;
    };
    const Line lines[] = {
        {"TextDailyTitle", 40, 110, 64, kInk, &DailyPanelS::TextDailyTitle},
        {"TextDailyDate", 170, 90, 52, kSoftInk, &DailyPanelS::TextDailyDate},
        {"TextDailyRules", 290, 300, 44, kSoftInk, &DailyPanelS::TextDailyRules},
        {"TextDailyBest", 620, 100, 50, kInk, &DailyPanelS::TextDailyBest},
    };
    for (const Line& l : lines) {
        eng::Text* text = Label(card, l.name, l.size, l.color);
        AtTop(&text->GetObject(), l.top, {880, l.height});
        daily->*l.field = &text->GetObject();
    }
    eng::Button* start = Button(card, "ButtonDailyStart", "TextDailyStart", kHardcore, 62,
                                Bind(daily, &DailyPanelS::OnButtonDailyStart));
    AtTop(&start->GetObject(), 810, {700, 140});
    daily->TextDailyStart = start->GetObject().Child(0);
    eng::Button* close = Button(card, "ButtonDailyClose", "TextDailyClose", kQuiet, 56,
                                Bind(daily, &DailyPanelS::OnButtonDailyClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
    daily->TextDailyClose = close->GetObject().Child(0);
}

// The boards: the daily card's rank line and Boards button, and the panel they open,
// over the card. The panel: two tabs, the state line (with the Online scores and retry
// buttons under it), ten rows of rank, name and score, the player's own rank, and close.
void BuildBoards(Object* root, BoardsPanelS* boards) {
    Object* dailyCard = root->FindChild("PanelDaily")->FindChild("PanelDailyCard");
    eng::Text* rank = Label(dailyCard, "TextDailyRank", 40, kSoftInk);
    AtTop(&rank->GetObject(), 725, {880, 70});
    boards->TextDailyRank = &rank->GetObject();
    eng::Button* open = Button(dailyCard, "ButtonBoards", "TextButtonBoards", kSecondary, 52,
                               Bind(boards, &BoardsPanelS::OnButtonBoardsOpen));
    AtTop(&open->GetObject(), 985, {700, 120});
    boards->ButtonBoards = &open->GetObject();
    boards->TextButtonBoards = open->GetObject().Child(0);

    Object* card = ModalPanel(root, "PanelBoards", {1000, kCardMaxHeight}, 0.72f);
    boards->PanelBoards = card->Parent();
    eng::Text* title = Label(card, "TextBoardsTitle", 64);
    AtTop(&title->GetObject(), 40, {900, 110});
    boards->TextBoardsTitle = &title->GetObject();

    struct Control {
        const char* button;
        const char* caption;
        const Gradient& look;
        float x, top, width, height, size;
        void (BoardsPanelS::*handler)();
        eng::Ref<Object> BoardsPanelS::*buttonField;
        eng::Ref<Object> BoardsPanelS::*captionField;
    };
    const Control controls[] = {
        {"ButtonBoardsHardcore", "TextBoardsHardcore", kHardcore, -230, 170, 440, 110, 48,
         &BoardsPanelS::OnButtonBoardsHardcore, &BoardsPanelS::ButtonBoardsHardcore,
         &BoardsPanelS::TextBoardsHardcore},
        {"ButtonBoardsDaily", "TextBoardsDaily", kHardcore, 230, 170, 440, 110, 48,
         &BoardsPanelS::OnButtonBoardsDaily, &BoardsPanelS::ButtonBoardsDaily,
         &BoardsPanelS::TextBoardsDaily},
        {"ButtonBoardsOnline", "TextBoardsOnline", kSecondary, 0, 700, 700, 130, 56,
         &BoardsPanelS::OnButtonBoardsOnline, &BoardsPanelS::ButtonBoardsOnline,
         &BoardsPanelS::TextBoardsOnline},
        {"ButtonBoardsRetry", "TextBoardsRetry", kSecondary, 0, 700, 700, 130, 56,
         &BoardsPanelS::OnButtonBoardsRetry, &BoardsPanelS::ButtonBoardsRetry,
         &BoardsPanelS::TextBoardsRetry},
    };
    for (const Control& c : controls) {
        eng::Button* b = Button(card, c.button, c.caption, c.look, c.size, Bind(boards, c.handler));
        RectOf(&b->GetObject()).Place({0.5f, 1}, {c.x, -c.top}, {c.width, c.height}, {0.5f, 1});
        boards->*c.buttonField = &b->GetObject();
        boards->*c.captionField = b->GetObject().Child(0);
    }

    eng::Text* state = Label(card, "TextBoardsState", 44, kSoftInk);
    AtTop(&state->GetObject(), 330, {920, 340});
    boards->TextBoardsState = &state->GetObject();

    // Rank, name and score columns.
    struct Column {
        const char* name;
        float x, width;
        eng::HorizontalAlign align;
        eng::Ref<Object> BoardsPanelS::Row::*field;
    };
    const Column columns[] = {
        {"TextBoardsRank", -395, 90, eng::HorizontalAlign::Right, &BoardsPanelS::Row::rank},
        {"TextBoardsName", -80, 500, eng::HorizontalAlign::Left, &BoardsPanelS::Row::name},
        {"TextBoardsScore", 315, 270, eng::HorizontalAlign::Right, &BoardsPanelS::Row::score},
    };
    for (int i = 0; i < BoardsPanelS::kRows; ++i) {
        const std::string n = std::to_string(i + 1);
        Object* row = Rect(card, "BoardsRow" + n);
        AtTop(row, 310 + float(i) * 94, {920, 86});
        UiImage* plate = row->AddComponent<UiImage>();
        plate->color = {1, 1, 1, i % 2 ? 0.03f : 0.07f};
        plate->cornerRadius = 24;
        // A press on a row watches its run (where runs can be watched).
        eng::Button* press = row->AddComponent<eng::Button>();
        eng::Ref<BoardsPanelS> ref(boards);
        press->onClick = [ref, i] {
            if (BoardsPanelS* b = ref.get()) b->OnRowPressed(i);
        };
        BoardsPanelS::Row& fields = boards->Rows[size_t(i)];
        fields.row = row;
        for (const Column& c : columns) {
            eng::Text* text =
                Label(row, c.name + n, 44, i == 0 ? Color{1.0f, 0.85f, 0.45f, 1} : kInk);
            text->wrap = false;
            text->horizontal = c.align;
            RectOf(&text->GetObject()).Place({0.5f, 0.5f}, {c.x, 0}, {c.width, 80});
            fields.*c.field = &text->GetObject();
        }
    }

    eng::Text* you = Label(card, "TextBoardsYou", 46);
    AtTop(&you->GetObject(), 1255, {920, 140});
    boards->TextBoardsYou = &you->GetObject();

    eng::Button* close = Button(card, "ButtonBoardsClose", "TextBoardsClose", kQuiet, 56,
                                Bind(boards, &BoardsPanelS::OnButtonBoardsClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
    boards->TextBoardsClose = close->GetObject().Child(0);
}

// The name on the boards: a text field under its caption, and the line that says whether a
// name was saved or why it was refused.
void BuildNameField(Object* card, OnlinePanelS* online) {
    Object* o = Rect(card, "FieldOnlineName");
    AtTop(o, 396, {900, 90});
    UiImage* box = Paint(o, kQuiet, 22);
    box->gradient = false;
    box->color = {0.05f, 0.07f, 0.16f, 1};
    box->borderColor = {0.62f, 0.76f, 1, 0.7f};
    box->shadowColor = Color::Clear();
    box->highlightColor = Color::Clear();
    auto* field = o->AddComponent<eng::TextField>();
    field->SetMaxCharacters(OnlineSettings::MaxNameCharacters);
    eng::Text* text = Label(o, "TextFieldOnlineName", 44);
    text->horizontal = eng::HorizontalAlign::Left;
    text->wrap = false;
    RectOf(&text->GetObject()).Stretch({0, 0}, {1, 1}, 28, 6, 28, 6);
    field->label = &text->GetObject();
    Object* caret = Rect(o, "CaretOnlineName");
    caret->AddComponent<UiImage>()->color = kInk;
    caret->Get<UiImage>()->raycastTarget = false;
    field->caret = caret;
    Object* underline = Rect(o, "UnderlineOnlineName");
    underline->AddComponent<UiImage>()->color = {0.45f, 0.88f, 1.0f, 1};
    underline->Get<UiImage>()->raycastTarget = false;
    field->underline = underline;
    caret->SetActive(false);
    underline->SetActive(false);
    online->FieldOnlineName = o;
    online->TextFieldOnlineName = &text->GetObject();

    eng::Text* note = Label(card, "TextOnlineNameNote", 32, kSoftInk);
    note->horizontal = eng::HorizontalAlign::Left;
    AtTop(&note->GetObject(), 490, {900, 84});
    online->TextOnlineNameNote = &note->GetObject();
}

// The online-scores button of the settings (under the desktop's rows, or where they would
// be on a phone), and the page it opens over them.
// "Forget me" (ForgetMeS) under the privacy text: its line, its button, and the question's
// two answers in the button's place; all hidden until the page shows them.
void BuildForgetMe(Object* root, Object* card, OnlinePanelS* online) {
    auto* forget = root->AddComponent<ForgetMeS>();
    forget->PanelOnline = online->PanelOnline;
    forget->Online = online;
    eng::Text* line = Label(card, "TextForgetMe", 34, kSoftInk);
    AtTop(&line->GetObject(), 1190, {900, 110});
    line->GetObject().SetActive(false);
    forget->TextForgetMe = &line->GetObject();
    struct Control {
        const char* button;
        const char* caption;
        float x, width;
        const Gradient& look;
        void (ForgetMeS::*handler)();
        eng::Ref<Object> ForgetMeS::*field;
        eng::Ref<Object> ForgetMeS::*captionField;
    };
    const Control controls[] = {
        {"ButtonForgetMe", "TextButtonForgetMe", 0, 560, kSecondary, &ForgetMeS::OnButtonForgetMe,
         &ForgetMeS::ButtonForgetMe, &ForgetMeS::TextButtonForgetMe},
        {"ButtonForgetYes", "TextButtonForgetYes", -220, 400, kQuiet, &ForgetMeS::OnButtonForgetYes,
         &ForgetMeS::ButtonForgetYes, &ForgetMeS::TextButtonForgetYes},
        {"ButtonForgetNo", "TextButtonForgetNo", 220, 400, kSecondary, &ForgetMeS::OnButtonForgetNo,
         &ForgetMeS::ButtonForgetNo, &ForgetMeS::TextButtonForgetNo},
    };
    for (const Control& c : controls) {
        eng::Button* b = Button(card, c.button, c.caption, c.look, 48, Bind(forget, c.handler));
        RectOf(&b->GetObject()).Place({0.5f, 1}, {c.x, -1310}, {c.width, 110}, {0.5f, 1});
        b->GetObject().SetActive(false);
        forget->*c.field = &b->GetObject();
        forget->*c.captionField = b->GetObject().Child(0);
    }
}

void BuildOnline(Object* root, Object* settingsCard, OnlinePanelS* online) {
    eng::Button* button = Button(settingsCard, "ButtonOnline", "TextButtonOnline", kSecondary, 52,
                                 Bind(online, &OnlinePanelS::OnButtonOnlineOpen));
    // On a phone below the vibration row (kept in its place), in the taller card's room.
    AtTop(&button->GetObject(), eng::kDesktopBuild ? 1166 : 990, {780, 118});
    online->ButtonOnline = &button->GetObject();
    online->TextButtonOnline = button->GetObject().Child(0);

    Object* card = ModalPanel(root, "PanelOnline", {1000, kCardMaxHeight}, 0.72f);
    online->PanelOnline = card->Parent();
    eng::Text* title = Label(card, "TextOnlineTitle", 64);
    AtTop(&title->GetObject(), 40, {900, 110});
    online->TextOnlineTitle = &title->GetObject();
    Object* row = Rect(card, "ToggleOnline");
    AtTop(row, 190, {900, 120});
    eng::Text* caption =
        ToggleRow(row, "TextOnlineToggle", 40, online, &OnlinePanelS::OnToggleOnlineValueChanged);
    caption->wrap = true;  // two lines in some languages
    online->ToggleOnline = row;
    online->TextOnlineToggle = &caption->GetObject();
    struct Line {
        const char* name;
        float top, height, size;
        eng::Ref<Object> OnlinePanelS::*field;
    };
    const Line lines[] = {
        {"TextOnlineName", 326, 66, 44, &OnlinePanelS::TextOnlineName},
        {"TextOnlineServer", 578, 60, 36, &OnlinePanelS::TextOnlineServer},
        {"TextOnlinePrivacy", 642, 540, 36, &OnlinePanelS::TextOnlinePrivacy},
    };
    for (const Line& l : lines) {
        eng::Text* text = Label(card, l.name, l.size, kSoftInk);
        text->horizontal = eng::HorizontalAlign::Left;
        text->vertical = eng::VerticalAlign::Top;
        AtTop(&text->GetObject(), l.top, {900, l.height});
        online->*l.field = &text->GetObject();
    }
    BuildNameField(card, online);
    eng::Button* close = Button(card, "ButtonOnlineClose", "TextOnlineClose", kQuiet, 56,
                                Bind(online, &OnlinePanelS::OnButtonOnlineClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
    online->TextOnlineClose = close->GetObject().Child(0);
    BuildForgetMe(root, card, online);
}

void BuildModeSelection(Object* root, UIScript* ui) {
    Object* card = ModalPanel(root, "PanelSelectGameMode", {980, kCardMaxHeight}, 0.72f);
    // The script gets the full-screen panel, not the card, so that switching it takes the backdrop
    // along.
    ui->PanelSelectGameMode = card->Parent();

    eng::Text* title = Label(card, "TextPanelSelectGameMode", 64);
    AtTop(&title->GetObject(), 30, {900, 110});

    struct Mode {
        const char* button;
        const char* caption;
        const Gradient& look;
        void (UIScript::*handler)();
    };
    const Mode modes[] = {
        {"ButtonStartRelax", "TextButtonStartRelax", kRelax, &UIScript::OnButtonStartRelax},
        {"ButtonStartChallenge", "TextButtonStartChallenge", kChallenge,
         &UIScript::OnButtonStartChallenge},
        {"ButtonStartHardcore", "TextButtonStartHardcore", kHardcore,
         &UIScript::OnButtonStartHardcore},
    };
    // The buttons start at 160, 584 and 1008, and the last ends at 1408. The cancel button's top
    // lies at 1630 - 50 - 130 = 1450, so only 42 units are spare: a taller button or a fourth mode
    // needs a new layout.
    float top = 160;
    for (const Mode& m : modes) {
        eng::Button* b = Button(card, m.button, m.caption, m.look, 40, Bind(ui, m.handler));
        AtTop(&b->GetObject(), top, {900, 400});
        eng::Text* text = b->GetObject().Child(0)->Get<eng::Text>();
        // Replaces the margins given by Button with wider ones, leaving the text 828 by 372 units.
        RectOf(&text->GetObject()).Stretch({0, 0}, {1, 1}, 36, 14, 36, 14);
        top += 400 + 24;
    }

    eng::Button* cancel = Button(card, "ButtonCancelNewGame", "TextButtonCancelNewGame", kQuiet, 56,
                                 Bind(ui, &UIScript::OnButtonCancelNewGame));
    RectOf(&cancel->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
}

// The desktop's rows of the settings (BuildDesktopSettings) need a taller card there, which
// reaches down to the bottom clearance.
// On a phone the card holds the vibration row and the online scores' button below the
// language: it is taller there too, reaching further down, its top where it was.
constexpr float kSettingsHeight = eng::kDesktopBuild ? 1480 : 1320;
constexpr float kSettingsOffsetY =
    eng::kDesktopBuild ? kBottomClearance + kSettingsHeight / 2 - 1920 / 2 : -225;

void BuildDesktopSettings(Object* card, DesktopPanelsS* desktop);
void BuildOnline(Object* root, Object* settingsCard, OnlinePanelS* online);

void BuildSettings(Object* root, UIScript* ui, DesktopPanelsS* desktop, OnlinePanelS* online) {
    // Its top stays clear of the title; it reaches down over the main menu's last button,
    // which would otherwise peek out below it.
    Object* card =
        ModalPanel(root, "PanelSettings", {920, kSettingsHeight}, 0.72f, 0.5f, kSettingsOffsetY);
    ui->PanelSettings = card->Parent();

    struct Row {
        const char* caption;
        const char* slider;
        float top;
        void (UIScript::*handler)();
    };
    const Row rows[] = {
        {"TxtMusic", "SliderMusic", 60, &UIScript::OnSliderMusicValueChanged},
        {"TxtSound", "SliderSound", 320, &UIScript::OnSliderSoundValueChanged},
    };
    for (const Row& r : rows) {
        eng::Text* caption = Label(card, r.caption, 58);
        caption->horizontal = eng::HorizontalAlign::Left;
        AtTop(&caption->GetObject(), r.top, {780, 90});
        Object* o = Rect(card, r.slider);
        AtTop(o, r.top + 100, {780, 110});
        eng::Slider* slider = o->AddComponent<eng::Slider>();
        slider->trackHeight = 20;
        slider->knobDiameter = 78;
        eng::Ref<UIScript> ref(ui);
        auto handler = r.handler;
        slider->onValueChanged = [ref, handler](float) {
            if (UIScript* u = ref.get()) (u->*handler)();
        };
    }

    eng::Text* langCaption = Label(card, "TxtLang", 58);
    langCaption->horizontal = eng::HorizontalAlign::Left;
    AtTop(&langCaption->GetObject(), 590, {780, 90});
    eng::Button* lang = Button(card, "ButtonLang", "TextSettingsButtonLang", kSecondary, 58,
                               Bind(ui, &UIScript::OnButtonLang));
    AtTop(&lang->GetObject(), 690, {780, 130});
    BuildDesktopSettings(card, desktop);
    BuildOnline(root, card, online);

    eng::Button* close = Button(card, "ButtonCloseSettings", "TextButtonCloseSettings", kQuiet, 56,
                                Bind(ui, &UIScript::OnButtonSettingsClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
}

void BuildLanguage(Object* root, UIScript* ui) {
    // One row per language under the title, the close button below them all: rows of 150
    // while the card fits the screen's free height, closer together beyond that.
    constexpr float kListTop = 50, kListBottom = 230, kListSpare = 20, kRowGap = 20;
    const auto packs = LanguagePacks();
    const float rowPitch = std::min(
        150.0f, (kCardMaxHeight - kListTop - kListBottom - kListSpare) / float(packs.size()));
    const float height = kListTop + kListBottom + rowPitch * float(packs.size()) + kListSpare;
    Object* card = ModalPanel(root, "PanelLanguage", {860, height}, 0.5f);

    // The toggles in one exclusive group: the newly picked language reports last.
    Object* list = Rect(card, "LanguageList");
    RectOf(list).Stretch({0, 0}, {1, 1}, 80, kListBottom, 80, kListTop);
    eng::ToggleGroup* group = list->AddComponent<eng::ToggleGroup>();
    group->allowSwitchOff = false;

    float top = 0;
    for (const LanguagePack* pack : packs) {
        Object* row = Rect(list, pack->toggleName);
        RectOf(row).Place({0.5f, 1}, {0, -top}, {700, rowPitch - kRowGap}, {0.5f, 1});
        UiImage* plate = row->AddComponent<UiImage>();
        plate->color = {1, 1, 1, 0.05f};
        plate->cornerRadius = 30;
        eng::Toggle* toggle = row->AddComponent<eng::Toggle>();
        toggle->style = eng::ToggleStyle::Radio;
        toggle->boxSize = 64;
        toggle->boxInset = 36;
        toggle->SetGroup(group);
        eng::Ref<UIScript> ref(ui);
        const SettingsManager::Languages language = pack->language;
        toggle->onValueChanged = [ref, language](bool) {
            if (UIScript* u = ref.get()) u->OnLanguageToggled(language);
        };
        eng::Text* caption = Label(row, std::string("Text") + pack->toggleName, 58);
        caption->text = pack->nativeName;
        caption->horizontal = eng::HorizontalAlign::Left;
        caption->wrap = false;
        RectOf(&caption->GetObject()).Stretch({0, 0}, {1, 1}, 140, 0, 20, 0);
        top += rowPitch;
    }

    eng::Button* close = Button(card, "ButtonLanguageClose", "TextButtonCloseLanguage", kQuiet, 56,
                                Bind(ui, &UIScript::OnButtonLanguageClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
}

void BuildAuthors(Object* root, UIScript* ui) {
    Object* card = ModalPanel(root, "PanelAuthors", {1064, kCardMaxHeight}, 0.72f);
    ui->PanelAuthors = card->Parent();

    // The text scrolls inside a viewport; the bar at its right shows where.
    Object* viewport = Rect(card, "ViewportPanelAuthors");
    // The right margin of 52 makes room for the scrollbar, and the bottom margin of 220 keeps the
    // text above the close button, whose top is at 180.
    RectOf(viewport).Stretch({0, 0}, {1, 1}, 20, 220, 52, 50);
    eng::ScrollView* view = viewport->AddComponent<eng::ScrollView>();
    Object* content = Rect(viewport, "ContentPanelAuthors");
    UiRect& contentRect = RectOf(content);
    // Anchored along the viewport's top edge: the width follows the viewport, and the 2400 is a
    // plain height. With the pivot on the top edge too, a change of height moves only the lower
    // end and the first line stays put.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 2400};
    eng::Text* text = Label(content, "TextPanelAuthors", 32, kSoftInk);
    text->horizontal = eng::HorizontalAlign::Left;
    text->vertical = eng::VerticalAlign::Top;
    text->shadowColor = Color::Clear();
    RectOf(&text->GetObject()).Stretch({0, 0}, {1, 1}, 10, 24, 10, 24);
    view->content = &contentRect;
    view->contentPadding = 24;

    Object* bar = Rect(card, "ScrollbarPanelAuthors");
    RectOf(bar).Stretch({1, 0}, {1, 1}, 0, 220, 24, 50);
    // Both anchors lie on the card's right edge, so Stretch cannot give a usable width. Width and
    // position are set after it, which would otherwise overwrite them. The centre is 24 of margin
    // plus half of 18 from the edge, so the bar covers 24 to 42 and stays 10 clear of the
    // viewport.
    RectOf(bar).sizeDelta.x = 18;
    RectOf(bar).anchoredPosition.x = -24 - 9;
    eng::Scrollbar* scrollbar = bar->AddComponent<eng::Scrollbar>();
    view->scrollbar = scrollbar;

    eng::Button* close = Button(card, "ButtonCloseAuthors", "TextButtonCloseAuthors", kQuiet, 56,
                                Bind(ui, &UIScript::OnButtonAuthorsClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
}

void BuildDeathPanel(Object* root, UIScript* ui) {
    // Lightly dimmed so that the field stays visible, and set low. The centre is at 0.36 × 1920 =
    // 691 above the bottom and the top at about 1141, which keeps it under the middle of the
    // centre caption at about 1267.
    Object* card = ModalPanel(root, "PanelOnDead", {960, 900}, 0.3f, 0.36f, 0);
    ui->PanelOnDead = card->Parent();

    eng::Text* videoQuestion = Label(card, "TextpnlContinue", 46);
    AtTop(&videoQuestion->GetObject(), 50, {860, 230});
    eng::Button* video = Button(card, "btnLevelContinue", "TextbtnLevelContinue", kPrimary, 60,
                                Bind(ui, &UIScript::OnBtnLevelContinueClick));
    AtTop(&video->GetObject(), 290, {680, 140});
    // A play sign at the button's right end: this continue goes through a video.
    Object* icon = Rect(&video->GetObject(), "IconVideo");
    RectOf(icon).Place({1, 0.5f}, {-26, 0}, {76, 76}, {1, 0.5f});
    UiImage* disc = icon->AddComponent<UiImage>();
    disc->color = {1, 1, 1, 0.92f};
    disc->cornerRadius = 38;
    // Lets a press on the disc count for the button beneath it.
    disc->raycastTarget = false;
    eng::Text* play = Label(icon, "TextIconVideo", 38, {0.9f, 0.4f, 0.1f, 1});
    play->text = "▶";
    play->shadowColor = Color::Clear();
    // The margin of 6 on the left only shifts the sign 3 units to the right, because a triangle
    // centred by its box looks too far left.
    RectOf(&play->GetObject()).Stretch({0, 0}, {1, 1}, 6, 0, 0, 0);

    eng::Text* restartQuestion = Label(card, "TextpnlNewGame", 46);
    AtTop(&restartQuestion->GetObject(), 490, {860, 130});
    eng::Button* restart = Button(card, "btnLevelRestart", "TextbtnLevelRestart", kSecondary, 60,
                                  Bind(ui, &UIScript::OnBtnLevelRestartClick));
    AtTop(&restart->GetObject(), 640, {680, 140});
}

// ---- The desktop's own panels (DesktopPanelsS) and the in-game note ----

// The fullscreen switch and the button of the Controls page, under the language button.
void BuildDesktopSettings(Object* card, DesktopPanelsS* desktop) {
    Object* row = Rect(card, "ToggleFullscreen");
    AtTop(row, 860, {780, 120});
    eng::Text* caption = ToggleRow(row, "TextFullscreen", 58, desktop,
                                   &DesktopPanelsS::OnToggleFullscreenValueChanged);
    desktop->ToggleFullscreen = row;
    desktop->TextFullscreen = &caption->GetObject();

    eng::Button* controls = Button(card, "ButtonControls", "TextButtonControls", kSecondary, 58,
                                   Bind(desktop, &DesktopPanelsS::OnButtonControlsOpen));
    AtTop(&controls->GetObject(), 1020, {780, 130});
    desktop->ButtonControls = &controls->GetObject();
    desktop->TextButtonControls = controls->GetObject().Child(0);
}

// The Controls page: one row per action, its name, its keys and its pad button; a press on
// a cell waits for the new key or button. The message line names a refused key.
void BuildControlsPage(Object* root, DesktopPanelsS* desktop) {
    Object* card = ModalPanel(root, "PanelControls", {1000, kCardMaxHeight}, 0.72f);
    desktop->PanelControls = card->Parent();

    eng::Text* title = Label(card, "TextControlsTitle", 64);
    AtTop(&title->GetObject(), 30, {920, 110});
    desktop->TextControlsTitle = &title->GetObject();

    // Columns: the action's name, its keys, its pad button.
    constexpr float kNameX = -335, kKeyX = -25, kPadX = 305, kCellWidth = 310;
    struct Header {
        const char* name;
        float x;
        eng::Ref<Object> DesktopPanelsS::*field;
    };
    const Header headers[] = {
        {"TextControlsKeyboard", kKeyX, &DesktopPanelsS::TextControlsKeyboard},
        {"TextControlsGamepad", kPadX, &DesktopPanelsS::TextControlsGamepad},
    };
    for (const Header& h : headers) {
        eng::Text* header = Label(card, h.name, 40, kSoftInk);
        RectOf(&header->GetObject()).Place({0.5f, 1}, {h.x, -160}, {kCellWidth, 70}, {0.5f, 1});
        desktop->*h.field = &header->GetObject();
    }

    float top = 240;
    for (int a = 0; a < int(eng::Action::Count); ++a) {
        const std::string name = eng::KeyBindings::Name(eng::Action(a));
        DesktopPanelsS::Row& row = desktop->Rows[size_t(a)];
        eng::Text* action = Label(card, "TextControlsAction" + name, 40);
        action->horizontal = eng::HorizontalAlign::Left;
        RectOf(&action->GetObject()).Place({0.5f, 1}, {kNameX, -top}, {250, 106}, {0.5f, 1});
        row.action = &action->GetObject();
        struct Cell {
            const char* kind;
            float x;
            bool pad;
            eng::Ref<Object> DesktopPanelsS::Row::*button;
            eng::Ref<Object> DesktopPanelsS::Row::*caption;
        };
        const Cell cells[] = {
            {"Key", kKeyX, false, &DesktopPanelsS::Row::keyButton,
             &DesktopPanelsS::Row::keyCaption},
            {"Pad", kPadX, true, &DesktopPanelsS::Row::padButton, &DesktopPanelsS::Row::padCaption},
        };
        for (const Cell& c : cells) {
            eng::Ref<DesktopPanelsS> ref(desktop);
            const auto which = eng::Action(a);
            const bool pad = c.pad;
            eng::Button* b =
                Button(card, "ButtonControls" + std::string(c.kind) + name,
                       "TextControls" + std::string(c.kind) + name, kQuiet, 34, [ref, which, pad] {
                           if (DesktopPanelsS* d = ref.get()) d->OnCellClick(which, pad);
                       });
            RectOf(&b->GetObject()).Place({0.5f, 1}, {c.x, -top}, {kCellWidth, 106}, {0.5f, 1});
            RectOf(b->GetObject().Child(0)).Stretch({0, 0}, {1, 1}, 16, 4, 16, 4);
            row.*c.button = &b->GetObject();
            row.*c.caption = b->GetObject().Child(0);
        }
        top += 106 + 12;
    }

    eng::Text* message = Label(card, "TextControlsMessage", 40, {1.0f, 0.85f, 0.45f, 1});
    AtTop(&message->GetObject(), top + 10, {920, 110});
    desktop->TextControlsMessage = &message->GetObject();
    // The keys that are the game's own, so that the player finds them here.
    eng::Text* gameKeys = Label(card, "TextControlsGameKeys", 34, kSoftInk);
    gameKeys->wrap = false;
    AtTop(&gameKeys->GetObject(), top + 124, {920, 60});
    desktop->TextControlsGameKeys = &gameKeys->GetObject();

    eng::Button* reset = Button(card, "ButtonControlsReset", "TextControlsReset", kSecondary, 52,
                                Bind(desktop, &DesktopPanelsS::OnButtonControlsReset));
    AtTop(&reset->GetObject(), top + 210, {760, 130});
    desktop->ButtonControlsReset = &reset->GetObject();
    desktop->TextControlsReset = reset->GetObject().Child(0);

    eng::Button* close = Button(card, "ButtonControlsClose", "TextControlsClose", kQuiet, 56,
                                Bind(desktop, &DesktopPanelsS::OnButtonControlsClose));
    RectOf(&close->GetObject()).Place({0.5f, 0}, {0, 50}, {560, 130}, {0.5f, 0});
    desktop->ButtonControlsClose = &close->GetObject();
    desktop->TextControlsClose = close->GetObject().Child(0);
}

// "Quit?" with yes and no side by side, over everything else.
void BuildQuitQuestion(Object* root, DesktopPanelsS* desktop) {
    Object* card = ModalPanel(root, "PanelQuit", {860, 520}, 0.72f);
    desktop->PanelQuit = card->Parent();
    eng::Text* question = Label(card, "TextQuit", 72);
    AtTop(&question->GetObject(), 60, {780, 200});
    desktop->TextQuit = &question->GetObject();
    struct Answer {
        const char* button;
        const char* caption;
        float x;
        const Gradient& look;
        void (DesktopPanelsS::*handler)();
        eng::Ref<Object> DesktopPanelsS::*buttonField;
        eng::Ref<Object> DesktopPanelsS::*captionField;
    };
    const Answer answers[] = {
        {"ButtonQuitYes", "TextQuitYes", -200, kQuiet, &DesktopPanelsS::OnButtonQuitYes,
         &DesktopPanelsS::ButtonQuitYes, &DesktopPanelsS::TextQuitYes},
        {"ButtonQuitNo", "TextQuitNo", 200, kSecondary, &DesktopPanelsS::OnButtonQuitNo,
         &DesktopPanelsS::ButtonQuitNo, &DesktopPanelsS::TextQuitNo},
    };
    for (const Answer& a : answers) {
        eng::Button* b = Button(card, a.button, a.caption, a.look, 58, Bind(desktop, a.handler));
        RectOf(&b->GetObject()).Place({0.5f, 0}, {a.x, 60}, {340, 130}, {0.5f, 0});
        desktop->*a.buttonField = &b->GetObject();
        desktop->*a.captionField = b->GetObject().Child(0);
    }
}

// The note, at the bottom over the main menu's social buttons (where the link buttons were
// pressed) and over the play field; it lets every press through.
void BuildNote(Object* root) {
    Object* holder = Rect(root, GameNoteS::kObjectName);
    RectOf(holder).Stretch();
    auto* note = holder->AddComponent<GameNoteS>();
    Object* card = Rect(holder, "PanelGameNote");
    RectOf(card).Place({0.5f, 0}, {0, 130}, {940, 120});
    UiImage* frame = Paint(card, kCard, 44);
    frame->raycastTarget = false;
    eng::Text* text = Label(card, "TextGameNote", 46);
    text->wrap = false;
    text->GetObject().Get<UiRect>()->Stretch({0, 0}, {1, 1}, 30, 0, 30, 0);
    note->Card = card;
    note->Label = &text->GetObject();
    card->SetActive(false);
}

// ---- What became of the last run sent (RunResultS) ----

// A line on the main menu between the banner and the title, hidden until there is a run's
// result to tell.
void BuildRunResult(Object* root, UIScript* ui) {
    auto* result = root->AddComponent<RunResultS>();
    eng::Text* text = Label(ui->PanelMenu.get(), "TextRunResult", 34, kSoftInk);
    AtTop(&text->GetObject(), 186, {1000, 108});
    text->GetObject().SetActive(false);
    result->TextRunResult = &text->GetObject();
}

// ---- The phone's parts (PhoneInterfaceS) ----

// The vibration setting, a row of the settings card below the language button, and the
// card that asks for a phone held sideways to be turned upright, over everything else.
void BuildPhoneParts(Object* root, UIScript* ui) {
    Object* holder = Rect(root, "PhoneInterface");
    RectOf(holder).Stretch();
    auto* phone = holder->AddComponent<PhoneInterfaceS>();

    if (Object* settings =
            ui->PanelSettings ? ui->PanelSettings->FindChild("PanelSettingsCard") : nullptr) {
        Object* row = Rect(settings, "ChkVibration");
        AtTop(row, 850, {780, 120});
        eng::Text* caption = ToggleRow(row, "TextChkVibration", 58, phone,
                                       &PhoneInterfaceS::OnChkVibrationValueChanged);
        row->SetActive(false);
        phone->VibrationRow = row;
        phone->VibrationCaption = &caption->GetObject();
    }

    Object* card = Rect(holder, "PanelTurnPhone");
    RectOf(card).Stretch();
    UiImage* backdrop = card->AddComponent<UiImage>();
    backdrop->color = {0.02f, 0.03f, 0.1f, 1};
    backdrop->gradient = true;
    backdrop->gradientBottom = {0.01f, 0.01f, 0.04f, 1};
    // A phone standing upright: a bright frame around a dark screen.
    Object* phoneShape = Rect(card, "TurnPhoneShape");
    RectOf(phoneShape).Place({0.5f, 0.64f}, {0, 0}, {300, 540});
    UiImage* frame = Paint(phoneShape, kChallenge, 56);
    frame->raycastTarget = false;
    Object* screen = Rect(phoneShape, "TurnPhoneScreen");
    RectOf(screen).Stretch({0, 0}, {1, 1}, 26, 60, 26, 60);
    UiImage* glass = screen->AddComponent<UiImage>();
    glass->color = {0.03f, 0.04f, 0.12f, 1};
    glass->cornerRadius = 24;
    glass->raycastTarget = false;

    eng::Text* title = Label(card, "TextTurnPhoneTitle", 100, {1.0f, 0.85f, 0.45f, 1});
    RectOf(&title->GetObject()).Place({0.5f, 0.42f}, {0, 0}, {1000, 300});
    eng::Text* body = Label(card, "TextTurnPhone", 72, kSoftInk);
    body->vertical = eng::VerticalAlign::Top;
    RectOf(&body->GetObject()).Place({0.5f, 0.33f}, {0, 0}, {940, 330}, {0.5f, 1});
    card->SetActive(false);
    phone->TurnCard = card;
    phone->TurnTitle = &title->GetObject();
    phone->TurnBody = &body->GetObject();
}

}  // namespace

Object* BuildInterface(eng::Scene& scene) {
    // One event system per scene routes the pointer to the controls.
    eng::EventSystem* events = eng::EventSystem::Current();
    if (!events || &events->GetScene() != &scene)
        scene.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();

    Object* root = scene.CreateObject("Interface");
    root->AddComponent<eng::Canvas>();
    UIScript* ui = root->AddComponent<UIScript>();
    root->AddComponent<ControlKeysS>();
    auto* desktop = root->AddComponent<DesktopPanelsS>();
    auto* daily = root->AddComponent<DailyPanelS>();
    auto* online = root->AddComponent<OnlinePanelS>();
    auto* boards = root->AddComponent<BoardsPanelS>();

    BuildPlayOverlay(root, ui);
    BuildControlsHint(root);
    BuildMainMenu(root, ui);
    BuildDaily(root, ui, daily);
    BuildBoards(root, boards);
    BuildModeSelection(root, ui);
    BuildSettings(root, ui, desktop, online);
    BuildLanguage(root, ui);
    BuildAuthors(root, ui);
    BuildDeathPanel(root, ui);
    BuildControlsPage(root, desktop);
    BuildQuitQuestion(root, desktop);
    BuildNote(root);
    BuildPhoneParts(root, ui);
    BuildRunResult(root, ui);
    return root;
}

}  // namespace content
