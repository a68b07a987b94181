/*
 * Collects the game's strings by building the interface once per language pack and reading its
 * labels, then reduces them to a sorted set of characters. A vector keeps the order of discovery
 * while a set beside it drops repeats; both span all languages, so a string shared by two packs is
 * listed once. Each pass first resets process-wide state (preferences, advertising, input,
 * screen), because the interface is built on top of it. Nothing is cached: GameTextCharacters runs
 * the whole gathering again on each call.
 */
#include "app/GameText.h"

#include <set>

#include "audio/MusicS.h"
#include "content/GameScene.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScript.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "ui/BoardsTexts.h"
#include "ui/ControlsHintS.h"
#include "ui/DailyTexts.h"
#include "ui/DesktopTexts.h"
#include "ui/ForgetMeTexts.h"
#include "ui/LanguagePack.h"
#include "ui/NameTexts.h"
#include "ui/OnlineTexts.h"
#include "ui/RunResultTexts.h"
#include "ui/UIScript.h"

namespace app {
namespace {

// GameTexts casts 0 to 3 to that enum, so a member with the value 4 would be left out until this
// count is raised.
constexpr int kTextItems = 4;  // UIScript::TextItemTypes

void Add(std::vector<std::string>& texts, std::set<std::string>& seen, const std::string& text) {
    // insert reports whether the text was new, so a second "OK" is dropped and the first keeps its
    // place.
    if (!text.empty() && seen.insert(text).second) texts.push_back(text);
}

void AddLabels(const eng::Scene& scene, std::vector<std::string>& texts,
               std::set<std::string>& seen) {
    for (const auto& o : scene.Objects())
        if (const eng::Text* t = o->Get<eng::Text>()) Add(texts, seen, t->text);
}

}  // namespace

std::vector<std::string> GameTexts() {
    std::vector<std::string> texts;
    std::set<std::string> seen;
    for (const LanguagePack* pack : LanguagePacks()) {
        const SettingsManager::Languages language = pack->language;
        eng::PreferenceStore::Instance().Close();  // in memory, nothing is written
        // Set after the store is closed and before the interface is built, so the first frame
        // already runs in this language.
        SettingsManager::SetLanguage(language);
        eng::AdService::ResetToDefault();
        eng::Input::Reset();
        eng::Screen::Set(540, 960, 160);
        {
            // The inner block destroys this scene before the advertising service is reset and the
            // next language builds its own.
            eng::Scene scene;
            eng::Object* camera = scene.CreateObject("Main Camera");
            camera->SetTag("MainCamera");
            camera->AddComponent<eng::Camera>();
            eng::Object* music = scene.CreateObject("Music");
            music->AddComponent<MusicS>();
            eng::Object* controller = scene.CreateObject("GameController");
            controller->AddComponent<GameS>()->Music = music;
            eng::Object* root = content::BuildInterface(scene);
            AddLabels(scene, texts, seen);  // what shows before the language is applied
            scene.Step(1.0f / 60);
            UIScript* ui = root->Get<UIScript>();
            // These calls change labels, so they must come before the second AddLabels.
            ui->OnBtnNewGameClick();  // the start buttons' texts
            ui->ShowLevelContinue();
            for (const auto& o : scene.Objects())  // the controls hint, every device named
                if (auto* hint = o->Get<ControlsHintS>()) hint->WriteTexts({true, true, true, 1});
            AddLabels(scene, texts, seen);
            for (int item = 0; item < kTextItems; ++item)
                Add(texts, seen, ui->GetTranslatedText(UIScript::TextItemTypes(item)));
            // The desktop's panels and notes, every key cap and refusal included.
            for (const std::string& text : DesktopTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : DailyTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : OnlineTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : BoardsTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : RunResultTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : ForgetMeTexts::All(language)) Add(texts, seen, text);
            for (const std::string& text : NameTexts::All(language)) Add(texts, seen, text);
        }
        eng::AdService::ResetToDefault();
    }
    // Keeps the last pack's language from staying behind for the caller.
    eng::PreferenceStore::Instance().Close();
    return texts;
}

std::string GameTextCharacters() {
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
    // Control characters are skipped: a label "A", line break, "B" adds only A and B.
    for (const std::string& text : GameTexts())
        for (char32_t c : eng::DecodeUtf8(text))
            if (c >= 0x20) characters.insert(c);
    std::string out;
    for (char32_t c : characters) eng::AppendUtf8(out, c);
    return out;
}

}  // namespace app
