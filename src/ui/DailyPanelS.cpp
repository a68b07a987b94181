/*
 * Opens and closes the daily challenge's card and fills its labels. Opening rewrites the texts
 * first, so the day and its best score are current, and asks the BoardsPanelS on the same object
 * for the player's rank. Starting a run closes the card and hands over to UIScript. The language
 * last given to WriteTexts is kept for the next opening.
 */
#include "ui/DailyPanelS.h"

#include <optional>

#include "engine/ui/Text.h"
#include "game/DailyRecord.h"
#include "ui/BoardsPanelS.h"
#include "ui/DailyTexts.h"
#include "ui/UIScript.h"

namespace {

void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}

}  // namespace

void DailyPanelS::Start() {
    if (PanelDaily) PanelDaily->SetActive(false);
}

bool DailyPanelS::IsOpen() const {
    return PanelDaily && PanelDaily->ActiveInHierarchy();
}

void DailyPanelS::OnButtonDailyOpen() {
    WriteTexts(_language);  // the day and its best as they are now
    // And, online, the player's rank today, loaded in the background.
    if (BoardsPanelS* boards = GetObject().Get<BoardsPanelS>()) boards->AskDailyRank();
    if (PanelDaily) PanelDaily->SetActive(true);
}

void DailyPanelS::OnButtonDailyClose() {
    if (PanelDaily) PanelDaily->SetActive(false);
}

void DailyPanelS::OnButtonDailyStart() {
    OnButtonDailyClose();
    if (UIScript* ui = UIScript::Instance()) ui->StartDailyChallenge();
}

bool DailyPanelS::OnBackKey() {
    // A closed card leaves the key unused, so the caller can offer it elsewhere.
    if (!IsOpen()) return false;
    OnButtonDailyClose();
    return true;
}

void DailyPanelS::WriteTexts(SettingsManager::Languages language) {
    _language = language;
    const DailyTexts& t = DailyTexts::Of(language);
    const int64_t day = DailyRecord::SessionDay();
    const std::optional<int> best = DailyRecord::BestOn(day);
    SetLabel(TextButtonDaily, t.menuButton);
    SetLabel(TextDailyTitle, t.menuButton);
    SetLabel(TextDailyDate, t.DateOf(DailyRecord::ChallengeOf(day)));
    SetLabel(TextDailyRules, t.rules);
    // BestLine takes null as no run today. The pointer leads into the local optional, which
    // outlives the call.
    SetLabel(TextDailyBest, t.BestLine(best ? &*best : nullptr));
    SetLabel(TextDailyStart, t.start);
    SetLabel(TextDailyClose, t.close);
}
