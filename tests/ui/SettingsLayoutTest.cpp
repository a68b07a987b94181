// The settings card's controls stand apart on this build's layout (the desktop's here, the
// phone's when the suite runs in the web build): the online scores' button shown, and on a
// phone the vibration row (shown where the browser can vibrate) beside it; and the online
// page's lines and controls, "forget me" among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/WindowMode.h"
#include "engine/ui/UiRect.h"
#include "support/LogCapture.h"
#include "ui/UiScene.h"

namespace {

bool Apart(const eng::UiBox& a, const eng::UiBox& b) {
    return a.Right() <= b.x || b.Right() <= a.x || a.Top() <= b.y || b.Top() <= a.y;
}

bool Inside(const eng::UiBox& inner, const eng::UiBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Top() <= outer.Top();
}

// The shown children of `card` (and those named in `mayShow`) lie inside it and apart, but
// for pairs that never show together (`alternatives`).
void ExpectApart(const eng::Object& card, const std::vector<std::string>& mayShow,
                 const std::vector<std::pair<std::string, std::string>>& alternatives) {
    const eng::UiBox cardBox = eng::UiRect::ReferenceRectOf(card);
    struct Placed {
        std::string name;
        eng::UiBox box;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < card.ChildCount(); ++i) {
        const eng::Object* child = card.Child(i);
        const bool shows = child->ActiveSelf() || std::find(mayShow.begin(), mayShow.end(),
                                                            child->Name()) != mayShow.end();
        if (shows) placed.push_back({child->Name(), eng::UiRect::ReferenceRectOf(*child)});
    }
    ASSERT_GE(placed.size(), 6u) << card.Name();
    auto together = [&](const std::string& a, const std::string& b) {
        for (const auto& [x, y] : alternatives)
            if ((a == x && b == y) || (a == y && b == x)) return false;
        return true;
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(Inside(placed[i].box, cardBox)) << placed[i].name;
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (together(placed[i].name, placed[j].name)) {
                EXPECT_TRUE(Apart(placed[i].box, placed[j].box))
                    << placed[i].name << " and " << placed[j].name;
            }
    }
}

TEST(SettingsLayout, TheCardsControlsStandApartWithTheOnlineButtonShown) {
    test::LogCapture log;
    test::UiScene::FreshInstall();
    test::UiScene s;
    eng::Screen::Set(1080, 1920, 160);
    s.Press("btnSettings");
    ASSERT_NE(s.Find("ButtonOnline"), nullptr);
    EXPECT_TRUE(s.Find("ButtonOnline")->ActiveInHierarchy());
    const eng::Object* card = s.Find("PanelSettingsCard");
    ASSERT_NE(card, nullptr);
    // The vibration row can show only on a phone.
    ExpectApart(
        *card,
        eng::kDesktopBuild ? std::vector<std::string>{} : std::vector<std::string>{"ChkVibration"},
        {});
    // The online page with every line and control of "forget me" that can show; its button
    // and the question's two answers take turns.
    s.Press("ButtonOnline");
    const eng::Object* page = s.Find("PanelOnlineCard");
    ASSERT_NE(page, nullptr);
    ExpectApart(*page, {"TextForgetMe", "ButtonForgetMe", "ButtonForgetYes", "ButtonForgetNo"},
                {{"ButtonForgetMe", "ButtonForgetYes"}, {"ButtonForgetMe", "ButtonForgetNo"}});
    eng::Screen::Set(540, 960, 160);
}

}  // namespace
