#pragma once
// The check of the fit tests: a text that a label can show has a glyph for each character
// in the game's fonts and fits the label's rectangle (on the screen the test has set).

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace test {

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

}  // namespace test
