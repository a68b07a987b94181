// The UI controller: the first-frame steps, the control look-ups, every handler of the
// interface, the keyboard's back key and the state dump. The operations that apply a
// language are in UILocalisation.cpp, its texts in its pack (src/ui/lang).

#include "ui/UIScript.h"
#include "game/ShipControl.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "audio/MusicS.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/StateDump.h"
#include "engine/platform/WindowMode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/AdServiceBridge.h"
#include "game/GameS.h"
#include "ui/BoardsPanelS.h"

#include "game/RankedRun.h"
#include "ui/DailyPanelS.h"
#include "ui/DesktopPanelsS.h"
#include "ui/GameNoteS.h"
#include "ui/LanguagePack.h"
#include "ui/OnlinePanelS.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

void SetActive(const eng::Ref<eng::Object>& object, bool on) {
    if (object) object->SetActive(on);
}

bool IsActive(const eng::Ref<eng::Object>& object) {
    return object && object->ActiveInHierarchy();
}

// The music player of the scene, or null when the scene has none.
MusicS* MusicPlayer() {
    GameS* game = GameS::Instance();
    if (!game || !game->Music) return nullptr;
    return game->Music->Get<MusicS>();
}

// The root and every descendant, inactive ones included: the root first, then depth first.
void CollectHierarchy(eng::Object* object, std::vector<eng::Object*>& list) {
    list.push_back(object);
    for (eng::Object* child : object->Children()) CollectHierarchy(child, list);
}

}  // namespace

UIScript::~UIScript() {
    if (Here()._instance == this) Here()._instance = nullptr;
    LeaveCurrent();
}

void UIScript::Start() {
    Here()._instance = this;
    BecomeCurrent();
    FindCanvasItems();

    SetActive(PanelSelectGameMode, false);
    SetActive(PanelMenu, true);
    SetActive(PanelOnDead, false);
    SetActive(ButtonMenu, false);
    SetActive(TextScore, false);
    SetActive(PanelAuthors, false);
    SetActive(PanelSettings, false);
    SetActive(_PanelLanguage, false);

    SetLanguage();
    RegisterStateDump();
    StartRoutine(AlignUnderBanner());
}

void UIScript::Update() {
    int presses = eng::Input::TakeBackPresses();
    if (presses == 0) return;
    // A page of the advertising service lies over the whole interface: the first press
    // closes it and the frame's other presses do nothing, so the game under the page
    // does not change unseen.
    if (AdServiceBridge::TakeBackKey()) return;
    for (; presses > 0; --presses) OnBackKey();
}

// ---- Looking up the controls ----

void UIScript::FindCanvasItems() {
    std::vector<eng::Object*> list;
    CollectHierarchy(&GetObject(), list);

    // The controls table, in the order of the look-ups.
    const std::pair<const char*, eng::Ref<eng::Object>*> controls[] = {
        {"TextButtonCloseAuthors", &_textButtonCloseAuthors},
        {"TxtMusic", &_TxtMusic},
        {"TxtSound", &_TxtSound},
        {"TxtLang", &_TxtLang},
        {"TextButtonCloseSettings", &_TextButtonCloseSettings},
        {"TextbtnGameContinue", &_TextbtnGameContinue},
        {"TextbtnNewGame", &_textbtnNewGame},
        {"TextbtnSettings", &_textbtnSettings},
        {"TextbtnAuthors", &_textbtnAuthors},
        {"TextPanelAuthors", &_TextPanelAuthors},
        {"TextpnlContinue", &_TextpnlContinue},
        {"TextbtnLevelContinue", &_TextbtnLevelContinue},
        {"TextpnlNewGame", &_TextpnlNewGame},
        {"TextbtnLevelRestart", &_TextbtnLevelRestart},
        {"TextPanelSelectGameMode", &_TextPanelSelectGameMode},
        {"TextButtonStartRelax", &_TextButtonStartRelax},
        {"TextButtonStartChallenge", &_TextButtonStartChallenge},
        {"TextButtonStartHardcore", &_TextButtonStartHardcore},
        {"TextButtonCancelNewGame", &_TextButtonCancelNewGame},
        {"SliderMusic", &_SliderMusic},
        {"SliderSound", &_SliderSound},
        {"TextButtonFeedback", &_TextButtonFeedback},
        {"ButtonLang", &_ButtonLang},
        {"PanelLanguage", &_PanelLanguage},
        {"ButtonLanguageClose", &_ButtonLanguageClose},
        {"TextButtonCloseLanguage", &_TextButtonCloseLanguage},
        {"TextSettingsButtonLang", &_TextSettingsButtonLang},
        {"btnLevelContinue", &_btnLevelContinue},
        {"TextbtnMoreGames", &_TextbtnMoreGames},
    };
    for (const auto& [name, field] : controls) {
        *field = FindChild(list, name);
        // The field stays empty and every use of it is skipped; say so once, here.
        if (!*field) MultiExtender::Log(std::string("FindCanvasItems: no control named ") + name);
    }
    _languageToggles.clear();
    for (const LanguagePack* pack : LanguagePacks()) {
        eng::Object* toggle = FindChild(list, pack->toggleName);
        if (!toggle)
            MultiExtender::Log(std::string("FindCanvasItems: no control named ") +
                               pack->toggleName);
        _languageToggles.emplace_back(toggle, pack->language);
    }
}

eng::Object* UIScript::FindChild(const std::vector<eng::Object*>& list, const std::string& name) {
    for (eng::Object* object : list)
        if (object->Name() == name) return object;
    return nullptr;
}

// ---- Main menu and mode selection ----

void UIScript::OnBtnNewGameClick() {
    SetActive(PanelSelectGameMode, true);
    WriteStartButtonTexts();
}

void UIScript::StartMode(GameS::GameModes mode, bool daily) {
    if ((daily || mode == GameS::GameModes::Hardore) && RankedRun::TryClaim(daily)) return;
    StartRankedRun(daily, mode);
}

void UIScript::StartRankedRun(bool daily, GameS::GameModes mode) {
    SwitchMenu();
    if (GameS* game = GameS::Instance()) {
        if (daily)
            game->StartDailyChallenge();
        else
            game->StartNewGame(mode);
    }
    SetActive(PanelSelectGameMode, false);
    SetActive(ButtonMenu, true);
}

void UIScript::OnButtonStartRelax() {
    StartMode(GameS::GameModes::Relax);
}
void UIScript::OnButtonStartChallenge() {
    StartMode(GameS::GameModes::Challenge);
}
void UIScript::OnButtonStartHardcore() {
    StartMode(GameS::GameModes::Hardore);
}

void UIScript::StartDailyChallenge() {
    StartMode(GameS::GameModes::Hardore, true);
}

void UIScript::OnButtonCancelNewGame() {
    SetActive(PanelSelectGameMode, false);
}

void UIScript::OnBtnGameContinueClick() {
    GameS* game = GameS::Instance();
    if (!game) return;
    if (!game->IsPaused) {
        game->ContinueSavedGame();
        return;
    }
    SwitchMenu();
    game->ResumeGame();
    SetActive(ButtonMenu, true);
}

void UIScript::OnBtnMenuClick() {
    SwitchMenu();
    if (GameS* game = GameS::Instance()) game->PauseGame();
    SetActive(ButtonMenu, false);
}

// ---- Settings, authors, language ----

void UIScript::OnButtonSettingsOpen() {
    SetActive(PanelSettings, true);
    if (DesktopPanelsS* desktop = Desktop()) desktop->OnSettingsOpened();

    // Assigning a different value runs the slider's handler, which writes the same value back.
    if (_SliderMusic)
        if (auto* slider = _SliderMusic->Get<eng::Slider>())
            if (MusicS* music = MusicPlayer()) slider->SetValue(music->Volume());
    if (_SliderSound)
        if (auto* slider = _SliderSound->Get<eng::Slider>())
            if (GameS* game = GameS::Instance()) slider->SetValue(game->SoundVolume());

    _changingByApp = true;
    for (const auto& [object, language] : _languageToggles)
        if (object)
            if (auto* toggle = object->Get<eng::Toggle>()) toggle->SetIsOn(_language == language);
    _changingByApp = false;
}

void UIScript::OnButtonSettingsClose() {
    SetActive(PanelSettings, false);
}

void UIScript::OnButtonAuthorsOpen() {
    SetActive(PanelAuthors, true);
    // Back to the start of the text, however far it was scrolled last time.
    if (eng::Object* bar = GetScene().Find("ScrollbarPanelAuthors"))
        if (auto* scrollbar = bar->Get<eng::Scrollbar>()) scrollbar->SetValue(1);
}

void UIScript::OnButtonAuthorsClose() {
    SetActive(PanelAuthors, false);
}

void UIScript::OnButtonLang() {
    ShowPanelLanguage();
}

void UIScript::OnButtonLanguageClose() {
    SetActive(_PanelLanguage, false);
}

// The handler does not read the toggle's new state: every reported change, to on or to
// off, applies that toggle's language.
void UIScript::OnLanguageToggled(SettingsManager::Languages language) {
    if (!_changingByApp) ApplyLanguage(language);
}
void UIScript::OnChkRussianValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Russian);
}
void UIScript::OnChkEnglishValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::English);
}
void UIScript::OnChkChinaValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Chinese);
}
void UIScript::OnChkKoreanValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Korean);
}
void UIScript::OnChkSpanishValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Spanish);
}
void UIScript::OnChkGermanValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::German);
}
void UIScript::OnChkHindiValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Hindi);
}
void UIScript::OnChkPortugueseValueChanged() {
    OnLanguageToggled(SettingsManager::Languages::Portuguese);
}

void UIScript::OnSliderMusicValueChanged() {
    if (!_SliderMusic) return eng::Log::Unwired("UIScript", "_SliderMusic");
    auto* slider = _SliderMusic->Get<eng::Slider>();
    MusicS* music = MusicPlayer();
    if (slider && music) music->SetVolume(slider->Value());
}

void UIScript::OnSliderSoundValueChanged() {
    if (!_SliderSound) return eng::Log::Unwired("UIScript", "_SliderSound");
    auto* slider = _SliderSound->Get<eng::Slider>();
    GameS* game = GameS::Instance();
    if (slider && game) game->SetSoundVolume(slider->Value());
}

// ---- Death panel ----

void UIScript::OnBtnLevelContinueClick() {
    if (GameS* game = GameS::Instance()) game->ShowVideoAd();
}

void UIScript::OnBtnLevelRestartClick() {
    if (ShipControl* ship = ShipControl::Current())
        ship->RestartLevel();
    else
        MultiExtender::Log("OnBtnLevelRestartClick: no player ship");
    SetActive(PanelOnDead, false);
    SetActive(ButtonMenu, true);
}

// ---- Links and the advertising service ----

void UIScript::OnbtnMoreGamesClick() {
    AdServiceBridge::Get(GetScene()).ShowMoreGames();
}

void UIScript::OnButtonFeedback() {
    OpenLink(FeedbackUrl);
}
void UIScript::OnButtonTwitter() {
    OpenLink(TwitterUrl);
}
void UIScript::OnButtonFacebook() {
    OpenLink(FacebookUrl);
}

void UIScript::OpenLink(const std::string& url) {
    const bool handed = eng::LinkOpener::Open(url) || eng::LinkOpener::LastHandedOver();
    // A desktop says what became of the press; a phone's own browser comes up over the game.
    if (!eng::kDesktopBuild) return;
    if (GameNoteS* note = GameNoteS::Of(GetScene()))
        note->Show(handed ? GameNoteS::Note::LinkOpened : GameNoteS::Note::LinkFailed);
}

// ---- Operations for the game controller, the ship and the bridge ----

void UIScript::SwitchMenu() {
    if (PanelMenu) PanelMenu->SetActive(!PanelMenu->ActiveSelf());
}

void UIScript::HidePanelOnDead() {
    SetActive(PanelOnDead, false);
    SetActive(ButtonMenu, true);
}

void UIScript::ShowLevelContinue() {
    SetActive(PanelOnDead, true);
}

void UIScript::EnableAdButton() {
    if (_btnLevelContinue) MultiExtender::ButtonEnabled(_btnLevelContinue.get(), true);
}

void UIScript::DisableAdButton() {
    if (_btnLevelContinue) MultiExtender::ButtonEnabled(_btnLevelContinue.get(), false);
}

void UIScript::ShowPanelLanguage() {
    SetActive(_PanelLanguage, true);
    // The list starts at the language in use, so that Enter keeps it.
    eng::EventSystem* events = eng::EventSystem::Current();
    for (const auto& [object, language] : _languageToggles)
        if (language == _language && object && events)
            events->Focus().Prefer(object->Get<eng::Toggle>());
}

DesktopPanelsS* UIScript::Desktop() const {
    DesktopPanelsS* desktop = GetObject().Get<DesktopPanelsS>();
    return desktop && desktop->Enabled ? desktop : nullptr;
}

// The score text's centre goes half its height below a band of BannerHeightPixels along the
// top of the screen. The label lives on a screen-space canvas, so its screen position is its
// rectangle's; the move is made in the canvas's reference units.
void UIScript::AlignItems() {
    GameS* game = GameS::Instance();
    if (!game || !TextScore) return;
    auto* rect = TextScore->Get<eng::UiRect>();
    eng::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!rect || !canvas) return;
    float h = game->BannerHeightPixels();
    auto p = rect->ScreenRect();
    float r = p.height;
    float y = float(eng::Screen::Height()) - h - 0.5f * r;
    float dy = (y - p.Center().y) / canvas->Scale();
    rect->anchoredPosition.y += dy;
}

// Once the banner is up (a frame after the game controller asked for it), and again when
// the screen changes size, the score moves below the banner band.
eng::Routine UIScript::AlignUnderBanner() {
    int width = 0, height = 0;
    while (true) {
        co_await eng::NextFrame();
        if (eng::Screen::Width() == width && eng::Screen::Height() == height) continue;
        width = eng::Screen::Width();
        height = eng::Screen::Height();
        GameS* game = GameS::Instance();
        if (!game || !AdServiceBridge::IsBannerShown()) continue;
        game->CalcBannerHeightPixels();
        AlignItems();
    }
}

// ---- The state dump ----

// "ui": the language, which of the main panels and controls are visible, and the text of
// every label of the interface (the first label of each name, in hierarchy order).
void UIScript::RegisterStateDump() {
    eng::StateDump::Register("ui", [] {
        UIScript* ui = UIScript::Instance();
        if (!ui) return nlohmann::json(nullptr);
        nlohmann::json visible = nlohmann::json::array();
        const std::pair<const char*, const eng::Ref<eng::Object>*> shown[] = {
            {"PanelMenu", &ui->PanelMenu},
            {"PanelSelectGameMode", &ui->PanelSelectGameMode},
            {"PanelSettings", &ui->PanelSettings},
            {"PanelAuthors", &ui->PanelAuthors},
            {"PanelLanguage", &ui->_PanelLanguage},
            {"PanelOnDead", &ui->PanelOnDead},
            {"ButtonMenu", &ui->ButtonMenu},
            {"TextScore", &ui->TextScore},
            {"TextLevel", &ui->TextLevel},
        };
        for (const auto& [name, field] : shown)
            if (IsActive(*field)) visible.push_back(name);
        // The desktop's own panels.
        if (const DesktopPanelsS* desktop = ui->Desktop()) {
            if (IsActive(desktop->PanelQuit)) visible.push_back("PanelQuit");
            if (IsActive(desktop->PanelControls)) visible.push_back("PanelControls");
        }
        if (const DailyPanelS* daily = ui->GetObject().Get<DailyPanelS>())
            if (daily->IsOpen()) visible.push_back("PanelDaily");
        if (const OnlinePanelS* online = ui->GetObject().Get<OnlinePanelS>())
            if (online->IsOpen()) visible.push_back("PanelOnline");
        if (const BoardsPanelS* boards = ui->GetObject().Get<BoardsPanelS>())
            if (boards->IsOpen()) visible.push_back("PanelBoards");
        nlohmann::json labels = nlohmann::json::object();
        std::vector<eng::Object*> list;
        CollectHierarchy(&ui->GetObject(), list);
        for (eng::Object* object : list)
            if (auto* text = object->Get<eng::Text>())
                if (!labels.contains(object->Name())) labels[object->Name()] = text->text;
        return nlohmann::json{{"language", SettingsManager::LanguageName(ui->_language)},
                              {"visible", visible},
                              {"labels", labels}};
    });
}

// ---- Keyboard: Escape and the back key ----

bool UIScript::AtMainMenuWithNothingOpen() const {
    GameS* game = GameS::Instance();
    if ((game && game->IsInGame) || !IsActive(PanelMenu)) return false;
    for (const eng::Ref<eng::Object>* panel :
         {&_PanelLanguage, &PanelAuthors, &PanelSettings, &PanelSelectGameMode, &PanelOnDead})
        if (IsActive(*panel)) return false;
    return true;
}

void UIScript::OnBackKey() {
    // The topmost thing on screen may be the advertising service's own page.
    if (AdServiceBridge::TakeBackKey()) return;
    // Or the desktop's quit question or Controls page.
    DesktopPanelsS* desktop = Desktop();
    if (desktop && desktop->OnBackKey()) return;
    // Or the boards, over the daily card.
    if (BoardsPanelS* boards = GetObject().Get<BoardsPanelS>(); boards && boards->OnBackKey())
        return;
    // Or the daily challenge's card, which only the main menu opens.
    if (DailyPanelS* daily = GetObject().Get<DailyPanelS>(); daily && daily->OnBackKey()) return;
    // Or the online-scores page, over the settings.
    if (OnlinePanelS* online = GetObject().Get<OnlinePanelS>(); online && online->OnBackKey())
        return;
    GameS* game = GameS::Instance();
    bool playing = game && game->IsInGame && !game->IsPaused;
    if (playing && IsActive(ButtonMenu)) {
        OnBtnMenuClick();
        return;
    }
    // The topmost open panel: the one drawn last among those open, each closed the way its
    // own close button closes it.
    struct Closable {
        const eng::Ref<eng::Object>* panel;
        void (UIScript::*close)();
    };
    const Closable panels[] = {
        {&_PanelLanguage, &UIScript::OnButtonLanguageClose},
        {&PanelAuthors, &UIScript::OnButtonAuthorsClose},
        {&PanelSettings, &UIScript::OnButtonSettingsClose},
        {&PanelSelectGameMode, &UIScript::OnButtonCancelNewGame},
    };
    std::vector<eng::Object*> order;
    CollectHierarchy(&GetObject(), order);
    const Closable* topmost = nullptr;
    size_t topIndex = 0;
    for (const Closable& c : panels) {
        if (!IsActive(*c.panel)) continue;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == c.panel->get() && (!topmost || i > topIndex)) {
                topmost = &c;
                topIndex = i;
            }
    }
    if (topmost) {
        (this->*topmost->close)();
        return;
    }
    // The paused menu is the last panel over a game: closing it goes on with the game, as
    // its Continue button does. The main menu over no game stays on a phone (the system
    // leaves the app) and asks whether to quit on a desktop.
    const bool inGame = game && game->IsInGame;
    if (inGame && game->IsPaused && IsActive(PanelMenu) && !IsActive(PanelOnDead))
        OnBtnGameContinueClick();
    else if (!inGame && IsActive(PanelMenu) && desktop)
        desktop->AskToQuit();
}
