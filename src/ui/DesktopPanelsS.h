#pragma once
// What only the desktop builds offer in the interface:
//
// - The quit question. The back key on the main menu with no game behind it asks "Quit?"
//   (yes / no, the focus on no); yes closes the game as closing the window does, so the
//   settings are saved first (eng::AppLifecycle::AskToClose). A phone leaves the app by
//   its own system, so its main menu keeps ignoring the back key.
// - In the settings: a fullscreen switch (the window's own, as F11) and the Controls page,
//   which lists the keyboard and pad bindings of the seven actions (eng::KeyBindings) and
//   rebinds one by pressing its cell and then the new key or pad button. A refused key
//   (reserved, or another action's) is named under the list and the binding stays; the
//   back key of the other device cancels; "reset to defaults" puts every binding back.
//
// Lives on the interface's root, next to UIScript, which calls OnBackKey, ShowPanel...
// and WriteTexts; the scene sets the references below. With `Enabled` false (phones and
// browsers) the desktop rows stay hidden and nothing here ever opens.

#include <array>
#include <string>

#include "engine/input/KeyBindings.h"
#include "engine/platform/WindowMode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/SettingsManager.h"

class DesktopPanelsS : public eng::Component {
public:
    bool Enabled = eng::kDesktopBuild;

    // The quit question.
    eng::Ref<eng::Object> PanelQuit, TextQuit, ButtonQuitYes, TextQuitYes, ButtonQuitNo, TextQuitNo;
    // The settings' desktop rows.
    eng::Ref<eng::Object> ToggleFullscreen, TextFullscreen, ButtonControls, TextButtonControls;
    // The Controls page.
    eng::Ref<eng::Object> PanelControls, TextControlsTitle, TextControlsKeyboard,
        TextControlsGamepad, TextControlsMessage, TextControlsGameKeys, ButtonControlsReset,
        TextControlsReset, ButtonControlsClose, TextControlsClose;
    struct Row {
        eng::Ref<eng::Object> action, keyButton, keyCaption, padButton, padCaption;
    };
    std::array<Row, size_t(eng::Action::Count)> Rows;

    // The back key, after the advertising service's pages had their turn: true when it
    // closed one of these panels (the quit question answers no; the Controls page closes).
    bool OnBackKey();
    // The back key on the main menu with no game behind it.
    void AskToQuit();
    bool IsQuitAsked() const;
    bool IsListening() const { return _listening.has_value(); }

    // Handlers bound to the controls.
    void OnButtonQuitYes();
    void OnButtonQuitNo();
    void OnToggleFullscreenValueChanged(bool on);
    void OnButtonControlsOpen();
    void OnButtonControlsClose();
    void OnButtonControlsReset();
    // A cell of the page: waits for the new key (pad false) or pad button of that action.
    void OnCellClick(eng::Action action, bool pad);

    // The settings opened (and every frame while they are open): the fullscreen switch
    // shows the window as it is.
    void OnSettingsOpened();
    // Every label in the language.
    void WriteTexts(SettingsManager::Languages language);

protected:
    void Start() override;
    // Keeps the fullscreen switch in step with the window; reads the awaited key or button;
    // ends the wait when the page has gone.
    void Update() override;
    void OnDestroy() override;

private:
    struct Awaited {
        eng::Action action;
        bool pad;
    };
    void Listen(std::optional<Awaited> awaited);
    // A press of this frame answered the wait (bound, refused or cancelled).
    bool Answer(const eng::KeyPress& press);
    void WriteCells();
    void SetMessage(const std::string& text);

    SettingsManager::Languages _language = SettingsManager::Languages::English;
    std::optional<Awaited> _listening;
    bool _changingByApp = false;
};
