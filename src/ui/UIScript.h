#pragma once
// The whole user interface of the scene: the main menu, the mode selection, the
// settings, authors and language panels, the death panel, the in-game menu
// button and the score and caption texts, in every language. Every control is
// bound in the scene to one of the public handlers below.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/GameS.h"
#include "game/GameScreens.h"
#include "game/SettingsManager.h"
#include "ui/TextItemTypes.h"

class DailyPanelS;
class DesktopPanelsS;

class UIScript : public eng::Component, public GameScreens {
public:
    using TextItemTypes = ::TextItemTypes;

    // Scene references, set by the scene.
    eng::Ref<eng::Object> PanelMenu;
    eng::Ref<eng::Object> TextLevel;
    eng::Ref<eng::Object> TextScore;
    eng::Ref<eng::Object> PanelOnDead;
    eng::Ref<eng::Object> ButtonMenu;
    eng::Ref<eng::Object> PanelSelectGameMode;
    eng::Ref<eng::Object> PanelAuthors;
    eng::Ref<eng::Object> PanelSettings;

    // Addresses the menu opens (scene-set; only http and https addresses are opened):
    // the game's page in the application store, the maker's two social pages.
    std::string StoreUrl = "https://play.google.com/store/apps/details?id=com.velkaro.game";
    std::string TwitterUrl = "https://twitter.com/velkarogame";
    std::string FacebookUrl = "https://www.facebook.com/velkarogame";
    // The Feedback button's address: on a phone the store page (where players rate the
    // game); on the desktop, which has no phone store, the game's own feedback page.
#if defined(__ANDROID__)
    std::string FeedbackUrl = StoreUrl;
#else
    std::string FeedbackUrl = "https://velkaro.com/feedback";
#endif

    // The language the interface shows; 0 before the first frame (read as English).
    SettingsManager::Languages Language() const override {
        return _language;
    }
    eng::Object* MenuButton() const override {
        return ButtonMenu.get();
    }
    eng::Object* ScoreText() const override {
        return TextScore.get();
    }
    eng::Object* CaptionText() const override {
        return TextLevel.get();
    }
    eng::Object* MainMenuPanel() const override {
        return PanelMenu.get();
    }

    static UIScript* Instance() {
        return Here()._instance;
    }

    // Handlers bound to controls.
    void OnBtnNewGameClick();
    void OnButtonStartRelax();
    void OnButtonStartChallenge();
    void OnButtonStartHardcore();
    void OnButtonCancelNewGame();
    void OnBtnGameContinueClick();
    void OnBtnMenuClick();
    void OnButtonSettingsOpen();
    void OnButtonSettingsClose();
    void OnButtonAuthorsOpen();
    void OnButtonAuthorsClose();
    void OnButtonLang();
    void OnButtonLanguageClose();
    // Any language toggle's change: applies `language` unless the interface itself set it.
    void OnLanguageToggled(SettingsManager::Languages language);
    void OnChkRussianValueChanged();
    void OnChkEnglishValueChanged();
    void OnChkChinaValueChanged();
    void OnChkKoreanValueChanged();
    void OnChkSpanishValueChanged();
    void OnChkGermanValueChanged();
    void OnChkHindiValueChanged();
    void OnChkPortugueseValueChanged();
    void OnSliderMusicValueChanged();
    void OnSliderSoundValueChanged();
    void OnBtnLevelContinueClick();
    void OnBtnLevelRestartClick();
    void OnbtnMoreGamesClick();
    void OnButtonFeedback();
    void OnButtonTwitter();
    void OnButtonFacebook();
    // The daily challenge's start button (DailyPanelS): the day's run, started as the
    // mode buttons start a game.
    void StartDailyChallenge();
    // Starts a run from the menu as the start buttons do, unclaimed (RankedRun.h): the
    // day's run, or a game of `mode`.
    void StartRankedRun(bool daily, GameS::GameModes mode = GameS::GameModes::Hardore);

    // Operations used by the game controller, the ship and the advertising bridge.
    void SwitchMenu() override;
    void HidePanelOnDead() override;
    void ShowLevelContinue();
    void EnableAdButton() override;
    void DisableAdButton() override;
    void ShowPanelLanguage();
    std::string GetTranslatedText(TextItemTypes ttype);
    void AlignItems();
    // Escape / the back key: a page of the advertising service over the game closes
    // first; else the in-game menu button while playing, else the topmost open panel; the
    // paused menu resumes the game, and on a desktop the main menu with no game behind it
    // asks whether to quit (DesktopPanelsS).
    void OnBackKey();
    // The desktop's own panels on this interface (DesktopPanelsS.h); null on a phone.
    DesktopPanelsS* Desktop() const;
    // The main menu over no game, with no panel open: the back key has nothing to close
    // here (a phone's back leaves the app from this screen only).
    bool AtMainMenuWithNothingOpen() const;

    ~UIScript() override;

protected:
    void Start() override;
    // Takes the back-key presses of the frame (eng::Input) and handles each with OnBackKey.
    void Update() override;

private:
    void SetLanguage();
    void SetRussian();
    void SetEnglish();
    void SetChinese();
    void SetKorean();
    void SetSpanish();
    void SetGerman();
    void SetHindi();
    void SetPortuguese();
    void FindCanvasItems();
    eng::Object* FindChild(const std::vector<eng::Object*>& list, const std::string& name);

    // The mode buttons' common steps.
    // `daily`: the day's challenge, whose mode is its own.
    void StartMode(GameS::GameModes mode, bool daily = false);
    // The three start-button texts in the current language with the best scores.
    void WriteStartButtonTexts();
    // Writes `text` into the label that MultiExtender::GetText finds on the control; an
    // empty field (a control missing from the hierarchy) is skipped.
    static void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text);
    // What every setter does: Language := `language`, its texts into every label, the
    // authors text built anew (from the language's pack, ui/LanguagePack.h).
    void ApplyLanguage(SettingsManager::Languages language);
    // Opens a link through the platform's opener; a desktop shows a note saying whether
    // the browser got it.
    void OpenLink(const std::string& url);
    // The state dump's "ui" section.
    void RegisterStateDump();
    // Runs AlignItems once an advertising banner shows, and again when the screen changes size.
    eng::Routine AlignUnderBanner();

    SettingsManager::Languages _language = SettingsManager::Languages(0);
    bool _changingByApp = false;

    // Controls looked up by name on the first frame.
    eng::Ref<eng::Object> _textButtonCloseAuthors, _TxtMusic, _TxtSound, _TxtLang,
        _TextButtonCloseSettings, _TextbtnGameContinue, _textbtnNewGame, _textbtnSettings,
        _textbtnAuthors, _TextPanelAuthors, _TextpnlContinue, _TextbtnLevelContinue,
        _TextpnlNewGame, _TextbtnLevelRestart, _TextPanelSelectGameMode, _TextButtonStartRelax,
        _TextButtonStartChallenge, _TextButtonStartHardcore, _TextButtonCancelNewGame, _SliderMusic,
        _SliderSound, _TextButtonFeedback, _ButtonLang, _PanelLanguage, _ButtonLanguageClose,
        _TextButtonCloseLanguage, _TextSettingsButtonLang, _btnLevelContinue, _TextbtnMoreGames;
    // The language panel's toggles (the packs' toggle names), with their languages.
    std::vector<std::pair<eng::Ref<eng::Object>, SettingsManager::Languages>> _languageToggles;

    // The state of the current game (see Context.h).
    struct State {
        UIScript* _instance = nullptr;
    };
    static State& Here() {
        return eng::Context::Current().Get<State>();
    }
};
