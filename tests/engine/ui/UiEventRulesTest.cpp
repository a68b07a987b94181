// The toolkit's event rules as the game relies on them: change handlers run synchronously,
// exactly once per change, whether code or the pointer changes the value; exclusive groups
// report the old toggle first; disabled buttons ignore every press.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiLookup.h"

namespace {

using eng::Vec2;

class UiEventRules : public test::UiFixture {};

TEST_F(UiEventRules, ValueSetFromCodeFiresOnceAndNotWhenUnchanged) {
    auto* slider = Place("SliderMusic", {540, 900}, {600, 80})->AddComponent<eng::Slider>();
    auto* bar = Place("Scrollbar", {1000, 900}, {30, 600})->AddComponent<eng::Scrollbar>();
    std::vector<float> sliderCalls, barCalls;
    slider->onValueChanged = [&](float v) { sliderCalls.push_back(v); };
    bar->onValueChanged = [&](float v) { barCalls.push_back(v); };

    struct Case {
        float set;
        std::vector<float> sliderAfter;  // all calls so far
    };
    const Case cases[] = {
        {0.25f, {0.25f}},
        {0.25f, {0.25f}},       // unchanged: nothing
        {1.5f, {0.25f, 1.0f}},  // clamped to 1
        {1.0f, {0.25f, 1.0f}},  // already 1
        {-2.0f, {0.25f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(sliderCalls, c.sliderAfter) << "after SetValue(" << c.set << ")";
    }

    // The scroll bar starts at the top (1).
    bar->SetValue(1.0f);
    EXPECT_TRUE(barCalls.empty());
    bar->SetValue(0.4f);
    bar->SetValue(0.4f);
    EXPECT_EQ(barCalls, std::vector<float>{0.4f});

    // A handler that reads the control sees the new value already.
    float seen = -1;
    slider->onValueChanged = [&](float) { seen = slider->Value(); };
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(seen, 0.75f);
}

TEST_F(UiEventRules, ExclusiveGroupReportsTheOldToggleFirst) {
    auto* group = root->AddComponent<eng::ToggleGroup>();
    std::vector<std::string> log;
    const char* names[] = {"ChkRussian", "ChkEnglish", "ChkChina"};
    eng::Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = Place(names[i], {540, 400.0f + 200.0f * float(i)}, {600, 120})
                   ->AddComponent<eng::Toggle>();
        t[i]->SetGroup(group);
        std::string name = names[i];
        t[i]->onValueChanged = [&log, name](bool on) {
            log.push_back(name + (on ? " on" : " off"));
        };
    }
    t[2]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"ChkChina on"}));

    log.clear();
    t[0]->SetIsOn(true);  // from code
    EXPECT_EQ(log, (std::vector<std::string>{"ChkChina off", "ChkRussian on"}));
    EXPECT_EQ(group->ActiveToggle(), t[0]);

    log.clear();
    Tap({540, 600});  // the English toggle, by finger
    EXPECT_EQ(log, (std::vector<std::string>{"ChkRussian off", "ChkEnglish on"}));

    log.clear();
    Tap({540, 600});  // tapping the one that is on keeps it on
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t[1]->IsOn());
    EXPECT_EQ(eng::UiLookup::SetToggle(scene, "ChkEnglish", false),
              eng::UiLookup::Outcome::Refused);

    // Code may still switch it off, and turning the same one on twice reports once.
    t[1]->SetIsOn(false);
    t[1]->SetIsOn(true);
    t[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"ChkEnglish off", "ChkEnglish on"}));
}

TEST_F(UiEventRules, DisabledButtonIgnoresPresses) {
    eng::Object* panel = Place("PanelOnDead", {540, 960}, {800, 800});
    eng::Object* obj = Place("btnLevelContinue", {400, 400}, {400, 160}, panel);
    obj->AddComponent<eng::UiImage>();
    auto* button = obj->AddComponent<eng::Button>();
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    // Screen position of the button's centre: panel bottom-left (140, 560) + (400, 400).
    const Vec2 centre{540, 960};

    button->interactable = false;
    EXPECT_FALSE(button->Press());
    Tap(centre);
    EXPECT_EQ(eng::UiLookup::Press(scene, "btnLevelContinue"),
              eng::UiLookup::Outcome::NotInteractable);
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks, 2);

    // A release away from the button is no click; nor is a press on a hidden panel.
    Down(3, centre);
    MoveTo(3, {100, 100});
    Up(3);
    panel->SetActive(false);
    EXPECT_FALSE(button->Press());
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

// A touchpad tap gives the mouse's down and up a few milliseconds apart, both read in the
// same frame; a fast finger can do the same. Such a press still clicks, once, where it
// went down and came up.
TEST_F(UiEventRules, PressThatComesAndGoesWithinOneFrameStillClicks) {
    auto* button = Place("btnNewGame", {540, 960}, {400, 160})->AddComponent<eng::Button>();
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    const Vec2 on{540, 960}, off{100, 100};

    struct Case {
        const char* what;
        bool mouse;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"mouse click on the button", true, on, on, 1},
        {"finger tap on the button", false, on, on, 1},
        {"mouse pressed on it, released away", true, on, off, 0},
        {"finger pressed away, released on it", false, off, on, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        if (c.mouse) {
            eng::Input::SetMouse(c.down, true);
            eng::Input::SetMouse(c.up, false);
        } else {
            eng::Input::TouchDown(4, c.down);
            eng::Input::TouchMove(4, c.up);
            eng::Input::TouchUp(4);
        }
        Frame();
        Frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    // A press held over a frame ends as an ordinary release: one click, not two.
    clicks = 0;
    eng::Input::SetMouse(on, true);
    Frame();
    eng::Input::SetMouse(on, false);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventRules, PointerOverControlCountsOnlyTheNamedFinger) {
    eng::Object* buttonObj = Place("ButtonMenu", {100, 1820}, {160, 160});
    buttonObj->AddComponent<eng::UiImage>();
    buttonObj->AddComponent<eng::Button>();
    Place("TextScore", {540, 1820}, {400, 100});  // a plain rect catches nothing
    eng::Object* decor = Place("Decor", {540, 200}, {200, 200});
    decor->AddComponent<eng::UiImage>()->raycastTarget = false;

    eng::Input::TouchDown(0, {540, 960});   // open play field
    eng::Input::TouchDown(1, {100, 1820});  // on the menu button
    eng::Input::TouchDown(2, {540, 200});   // on a decoration that is not a target
    eng::Input::SetMouse({110, 1830}, false);
    struct Case {
        int64_t pointer;
        bool over;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{5, false},
                   Case{eng::EventSystem::kMousePointer, true}})
        EXPECT_EQ(eng::EventSystem::IsPointerOverControl(c.pointer), c.over) << c.pointer;

    // The first touch is what the ship reads: finger 0 moves onto the button.
    eng::Input::TouchMove(0, {90, 1810});
    EXPECT_TRUE(eng::EventSystem::IsPointerOverControl(0));
    buttonObj->SetActive(false);
    EXPECT_FALSE(eng::EventSystem::IsPointerOverControl(0));
    EXPECT_FALSE(eng::EventSystem::IsPointerOverControl(1));
}

TEST_F(UiEventRules, SliderFollowsItsFinger) {
    // 600 wide with a 60 knob: the knob's centre travels from x = 270 to 810.
    auto* slider = Place("SliderSound", {540, 900}, {600, 80})->AddComponent<eng::Slider>();
    slider->knobDiameter = 60;
    std::vector<float> calls;
    slider->onValueChanged = [&](float v) { calls.push_back(v); };
    Down(4, {270, 900});
    EXPECT_TRUE(calls.empty());  // already 0
    MoveTo(4, {540, 930});
    MoveTo(4, {2000, 930});
    Up(4);
    EXPECT_EQ(calls, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(eng::UiLookup::SetSlider(scene, "SliderSound", 0.3f), eng::UiLookup::Outcome::Done);
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
}

TEST_F(UiEventRules, HarnessFindsAButtonByItsCaption) {
    eng::Object* menu = Place("PanelMenu", {540, 960}, {900, 1200});
    eng::Object* btn = Place("btnNewGame", {450, 600}, {600, 140}, menu);
    auto* button = btn->AddComponent<eng::Button>();
    Fill("TextbtnNewGame", btn);
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    EXPECT_EQ(eng::UiLookup::FindButton(scene, "TextbtnNewGame"), button);
    EXPECT_EQ(eng::UiLookup::Press(scene, "TextbtnNewGame"), eng::UiLookup::Outcome::Done);
    EXPECT_EQ(eng::UiLookup::Press(scene, "NoSuchThing"), eng::UiLookup::Outcome::NotFound);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
