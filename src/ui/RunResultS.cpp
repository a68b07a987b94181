/*
 * Polls the last run's result each frame and writes the label only when the result or the language
 * differs from what was last written.
 */
#include "ui/RunResultS.h"

#include "engine/ui/Text.h"
#include "game/GameScreens.h"
#include "ui/RunResultTexts.h"

void RunResultS::Update() {
    GameScreens* ui = GameScreens::Current();
    if (!ui || !TextRunResult) return;
    const RunResult& last = RunResult::Last();
    eng::Object* menu = ui->MainMenuPanel();
    const bool show = last.state != RunResult::State::None && menu && menu->ActiveInHierarchy();
    if (TextRunResult->ActiveSelf() != show) TextRunResult->SetActive(show);
    if (!show) return;
    const SettingsManager::Languages language = ui->Language();
    // A hidden line returns before this comparison, so changes made meanwhile are picked up once
    // it shows again.
    if (last.state == _shown.state && last.rank == _shown.rank && last.reason == _shown.reason &&
        language == _language)
        return;
    _shown = last;
    _language = language;
    if (auto* text = TextRunResult->Get<eng::Text>())
        text->text = RunResultTexts::Line(language, last);
}
