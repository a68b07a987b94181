// The desktop's texts that a label shows only at times (a cell waiting for a key, every key
// cap and pad button a cell can name, a refusal, a note), in every language, written into
// the label that shows them on a 1080 x 1920 screen: each character has a glyph in the
// game's fonts and the text fits its rectangle. (The labels' resting texts are in the
// interface-wide fit test.)

#include "ui/DesktopTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/LogCapture.h"
#include "ui/TextFit.h"
#include "ui/UiScene.h"

namespace {

using eng::Action;
using Languages = SettingsManager::Languages;

// Every text each of these labels can show in a language.
std::vector<std::pair<std::string, std::vector<std::string>>> Shown(Languages language) {
    const DesktopTexts& t = DesktopTexts::Of(language);
    std::vector<std::string> keyCells{t.pressKey};
    for (int k = int(eng::Key::None) + 1; k < int(eng::Key::Count); ++k)
        keyCells.push_back(DesktopTexts::KeyCap(eng::Key(k)));
    for (int a = 0; a < int(Action::Count); ++a)
        keyCells.push_back(DesktopTexts::KeysText(Action(a)));
    std::vector<std::string> padCells{t.pressButton};
    for (int b = 0; b < int(eng::PadButton::Count); ++b)
        padCells.push_back(DesktopTexts::PadCap(eng::PadButton(b), language));
    std::vector<std::string> messages;
    for (const char* action : t.actions)
        for (const std::string& cap : {DesktopTexts::KeyCap(eng::Key::Backspace),
                                       DesktopTexts::PadCap(eng::PadButton::DpadRight, language)})
            messages.push_back(DesktopTexts::Fill(t.alreadyUsedFor, cap, action));
    messages.push_back(
        DesktopTexts::Fill(t.keepsItsUse, DesktopTexts::KeyCap(eng::Key::Space), ""));
    const std::vector<std::string> actions(t.actions.begin(), t.actions.end());
    return {
        {"TextControlsKeyRight", keyCells},
        {"TextControlsPadRight", padCells},
        {"TextControlsMessage", messages},
        {"TextControlsActionRight", actions},
        {"TextGameNote", {t.linkOpened, t.linkFailed, t.soundOff, t.soundOn}},
    };
}

TEST(DesktopTextsTest, EveryTextShownAtTimesIsDrawnWholeAndFitsItsLabel) {
    test::ExpectEveryLanguageFits(&Shown, false);
}

// The refusals name the key and the action; no placeholder is ever left in them.
TEST(DesktopTextsTest, RefusalsNameTheKeyAndTheActionInEveryLanguage) {
    for (int language = 1; language <= 8; ++language) {
        const DesktopTexts& t = DesktopTexts::Of(Languages(language));
        const std::string used = DesktopTexts::Fill(t.alreadyUsedFor, "Q", t.actions[5]);
        EXPECT_NE(used.find("Q"), std::string::npos) << language << ": " << used;
        EXPECT_NE(used.find(t.actions[5]), std::string::npos) << language << ": " << used;
        const std::string reserved = DesktopTexts::Fill(t.keepsItsUse, "Space", "");
        EXPECT_NE(reserved.find("Space"), std::string::npos) << language << ": " << reserved;
        for (const std::string& text : {used, reserved})
            EXPECT_EQ(text.find('{'), std::string::npos) << language << ": " << text;
    }
}

}  // namespace
