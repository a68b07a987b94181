// The label look-ups of MultiExtender on interface objects: a missing label is quiet, a
// missing object is a logged error; ButtonEnabled switches whether a button takes presses.

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "util/MultiExtender.h"

namespace {

using Assets::MultiExtender;

class UiLabelLookup : public test::UiFixture {};

TEST_F(UiLabelLookup, LabelsAreFoundOnTheObjectItsFirstChildOrTxtReload) {
    test::LogCapture log;
    eng::Object* btn = Place("btnLevelContinue", {540, 960}, {400, 160});
    auto* button = btn->AddComponent<eng::Button>();
    eng::Object* caption = Fill("TextbtnLevelContinue", btn);
    auto* captionText = caption->AddComponent<eng::Text>();
    auto* reload = Fill("txtReload", btn)->AddComponent<eng::Text>();

    EXPECT_EQ(MultiExtender::GetText(caption), captionText);
    EXPECT_EQ(MultiExtender::GetTextMesh(caption), captionText);
    EXPECT_EQ(MultiExtender::GetChildText(btn), captionText);
    EXPECT_EQ(MultiExtender::GetTextReload(btn), reload);
    EXPECT_EQ(MultiExtender::GetText(btn), nullptr);  // no label of its own: quiet
    EXPECT_TRUE(log.Lines().empty());

    MultiExtender::ButtonEnabled(btn, false);
    EXPECT_FALSE(button->Press());
    MultiExtender::ButtonEnabled(btn, true);
    EXPECT_TRUE(button->Press());

    // A destroyed object is a failed look-up: one error line, no label.
    eng::Ref<eng::Object> gone = caption;
    eng::Destroy(caption);
    Frame();
    EXPECT_EQ(MultiExtender::GetText(gone), nullptr);
    ASSERT_EQ(log.Count("GetText: ERROR: "), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
