#pragma once
// The check of the fit tests: a text that a label can show has a glyph for each character
// in the game's fonts and fits the label's rectangle on a 1080 x 1920 screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/SettingsManager.h"
#include "support/LogCapture.h"
#include "ui/LanguagePack.h"
#include "ui/UiScene.h"

namespace test {

// The texts each named label can show.
using ShownTexts = std::vector<std::pair<std::string, std::vector<std::string>>>;

// `what` names the case in a failure ("language 3, TextQuit").
inline void ExpectFitsLabel(eng::TextRasterizer& raster, const eng::Object& label,
                            const std::string& text, const std::string& what) {
    const eng::Text* t = label.Get<eng::Text>();
    ASSERT_NE(t, nullptr) << what;
    const eng::UiBox box = eng::UiRect::ReferenceRectOf(label);
    const int pixelSize = int(t->fontSize + 0.5f);
    EXPECT_TRUE(raster.CoversAll(text)) << what << ": " << text;
    const eng::TextSize size = raster.Measure(text, pixelSize, t->wrap ? int(box.width) : 0);
    EXPECT_LE(size.width, int(box.width + 0.5f)) << what << ": " << text;
    EXPECT_LE(size.height, int(box.height + 0.5f)) << what << ": " << text;
}

// For each language with a pack, a fresh install in that language: every text `shown`
// gives is written into its label of the real interface and checked. `noPlaceholder`: no
// text may still hold a "{field}".
inline void ExpectEveryLanguageFits(
    const std::function<ShownTexts(SettingsManager::Languages)>& shown, bool noPlaceholder) {
    eng::TextRasterizer raster;
    ASSERT_TRUE(raster.HasAnyFont());
    LogCapture log;
    for (const LanguagePack* pack : LanguagePacks()) {
        const int language = int(pack->language);
        UiScene::FreshInstall();
        SettingsManager::SetLanguage(pack->language);
        UiScene s;
        eng::Screen::Set(1080, 1920, 160);
        for (const auto& [name, texts] : shown(pack->language)) {
            eng::Object* o = s.Find(name);
            ASSERT_NE(o, nullptr) << name;
            for (const std::string& text : texts) {
                const std::string what = "language " + std::to_string(language) + ", " + name;
                ExpectFitsLabel(raster, *o, text, what);
                if (noPlaceholder) {
                    EXPECT_EQ(text.find('{'), std::string::npos) << what;
                }
            }
        }
    }
    eng::Screen::Set(540, 960, 160);
}

}  // namespace test
