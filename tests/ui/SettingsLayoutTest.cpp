// The settings card's controls stand apart on this build's layout (the desktop's here, the
// phone's when the suite runs in the web build): the online scores' button shown, and on a
// phone the vibration row (shown where the browser can vibrate) beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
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
    const eng::UiBox cardBox = eng::UiRect::ReferenceRectOf(*card);
    struct Placed {
        std::string name;
        eng::UiBox box;
    };
    std::vector<Placed> placed;
    for (int i = 0; i < card->ChildCount(); ++i) {
        const eng::Object* child = card->Child(i);
        // The vibration row can show only on a phone; everything else shown is counted.
        const bool shows =
            child->ActiveSelf() || (child->Name() == "ChkVibration" && !eng::kDesktopBuild);
        if (shows) placed.push_back({child->Name(), eng::UiRect::ReferenceRectOf(*child)});
    }
    ASSERT_GE(placed.size(), 6u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(Inside(placed[i].box, cardBox)) << placed[i].name;
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_TRUE(Apart(placed[i].box, placed[j].box))
                << placed[i].name << " and " << placed[j].name;
    }
    eng::Screen::Set(540, 960, 160);
}

}  // namespace
