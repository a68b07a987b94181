/*
 * Shows a short note in the interface's language and hides it after kSeconds. Show fills the
 * label, turns the card on and restarts the one routine that turns it off.
 */
#include "ui/GameNoteS.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "ui/DesktopTexts.h"
#include "ui/UIScript.h"

GameNoteS* GameNoteS::Of(const eng::Scene& scene) {
    eng::Object* holder = scene.Find(kObjectName);
    return holder ? holder->Get<GameNoteS>() : nullptr;
}

const char* GameNoteS::TextOf(Note note, SettingsManager::Languages language) {
    const DesktopTexts& t = DesktopTexts::Of(language);
    switch (note) {
        case Note::LinkOpened:
            return t.linkOpened;
        case Note::LinkFailed:
            return t.linkFailed;
        case Note::SoundOff:
            return t.soundOff;
        case Note::SoundOn:
            return t.soundOn;
    }
    return "";
}

void GameNoteS::Show(Note note) {
    if (!Card || !Label) return;
    const UIScript* ui = UIScript::Instance();
    const auto language = ui ? ui->Language() : SettingsManager::Languages::English;
    if (auto* text = Label->Get<eng::Text>()) text->text = TextOf(note, language);
    Card->SetActive(true);
    // Without this the former timer would cut a new note short: with notes at 0 and 2 seconds, the
    // second would vanish at 2.5 instead of 4.5.
    StopAllRoutines();
    StartRoutine(HideLater());
}

bool GameNoteS::IsShowing() const {
    return Card && Card->ActiveSelf();
}

eng::Routine GameNoteS::HideLater() {
    co_await eng::Seconds(kSeconds);
    // Checked again, because the card may have gone during the wait.
    if (Card) Card->SetActive(false);
}
