/*
 * Runs the quit question and the Controls page, and keeps the fullscreen switch in step with the
 * window. A rebind starts with a click on a cell: Listen records the awaited action and device,
 * Update offers the frame's presses to Answer, and Answer binds, refuses or cancels. Listen sets
 * _listening and the flag in KeyBindings together, then redraws the cells, so both agree with what
 * the page shows. With Enabled false the opening calls return early and the panels stay as Start
 * left them, hidden.
 */
#include "ui/DesktopPanelsS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/StateDump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/DesktopTexts.h"

#include <nlohmann/json.hpp>

using eng::Action;
using eng::KeyBindings;

namespace {

// False for an unset reference, and also for an object that is on itself but sits under a hidden
// parent.
bool IsActive(const eng::Ref<eng::Object>& object) {
    return object && object->ActiveInHierarchy();
}

void SetActive(const eng::Ref<eng::Object>& object, bool on) {
    if (object) object->SetActive(on);
}

// A label that is unset or has no Text is skipped, so a scene wired in part still runs.
void Write(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (label)
        if (auto* t = label->Get<eng::Text>()) t->text = text;
}

// Null without a current event system, so callers test the result first.
eng::FocusNavigator* Navigator() {
    eng::EventSystem* events = eng::EventSystem::Current();
    return events ? &events->Focus() : nullptr;
}

// The focus goes to this control once the panel that holds it is up.
void StartFocusOn(const eng::Ref<eng::Object>& object, bool show) {
    eng::FocusNavigator* navigator = Navigator();
    if (!navigator || !object) return;
    navigator->Prefer(object->Get<eng::Selectable>(), show);
}

// The state dump's "desktop" section: the mute, the window and the bindings.
nlohmann::json DumpDesktop() {
    nlohmann::json bindings = nlohmann::json::object();
    // Walks the enum by number up to Count, so an action added before Count joins the dump by
    // itself.
    for (int a = 0; a < int(Action::Count); ++a) {
        nlohmann::json keys = nlohmann::json::array();
        for (eng::Key key : KeyBindings::Keys(Action(a))) keys.push_back(eng::KeyInput::Name(key));
        bindings[KeyBindings::Name(Action(a))] = {
            {"keys", keys}, {"pad", eng::KeyInput::Name(KeyBindings::Button(Action(a)))}};
    }
    return {{"muted", eng::AudioSource::Muted()},
            {"fullscreen", eng::WindowMode::IsFullscreen()},
            {"bindings", bindings}};
}

}  // namespace

void DesktopPanelsS::Start() {
    SetActive(PanelQuit, false);
    SetActive(PanelControls, false);
    SetActive(ToggleFullscreen, Enabled);
    SetActive(ButtonControls, Enabled);
    // The lambda captures nothing, so the registered section does not depend on this component
    // staying alive.
    eng::StateDump::Register("desktop", [] { return DumpDesktop(); });
}

void DesktopPanelsS::OnDestroy() {
    // The keys are the game's again; the labels go with the scene.
    _listening.reset();
    // Set directly and not through Listen, which would also rewrite the cells' labels.
    KeyBindings::SetListening(false);
}

// ---- The quit question ----

void DesktopPanelsS::AskToQuit() {
    if (!Enabled || !PanelQuit) return;
    SetActive(PanelQuit, true);
    // The back key is a key: the focus shows at once, on no.
    StartFocusOn(ButtonQuitNo, true);
}

bool DesktopPanelsS::IsQuitAsked() const {
    return IsActive(PanelQuit);
}

void DesktopPanelsS::OnButtonQuitYes() {
    SetActive(PanelQuit, false);
    eng::AppLifecycle::AskToClose();
}

void DesktopPanelsS::OnButtonQuitNo() {
    SetActive(PanelQuit, false);
}

bool DesktopPanelsS::OnBackKey() {
    // The quit question goes first: with both panels up, one press closes it and the Controls page
    // waits for the next press.
    if (IsActive(PanelQuit)) {
        OnButtonQuitNo();
        return true;
    }
    if (IsActive(PanelControls)) {
        OnButtonControlsClose();
        return true;
    }
    return false;
}

// ---- Settings ----

void DesktopPanelsS::OnSettingsOpened() {
    if (!ToggleFullscreen) return eng::Log::Unwired("DesktopPanelsS", "ToggleFullscreen");
    auto* toggle = ToggleFullscreen->Get<eng::Toggle>();
    // Nothing to do when switch and window agree, which keeps the call from Update cheap on most
    // frames.
    if (!toggle || toggle->IsOn() == eng::WindowMode::IsFullscreen()) return;
    // The flag is up while SetIsOn runs, so a change handler fired by it does not send the mode
    // back to the window as if the player had chosen it.
    _changingByApp = true;
    toggle->SetIsOn(eng::WindowMode::IsFullscreen());
    _changingByApp = false;
}

void DesktopPanelsS::OnToggleFullscreenValueChanged(bool on) {
    if (!_changingByApp) eng::WindowMode::SetFullscreen(on);
}

// ---- The Controls page ----

void DesktopPanelsS::OnButtonControlsOpen() {
    if (!Enabled || !PanelControls) return;
    // Drops a wait left from before, so the page opens with no cell asking for a press.
    Listen(std::nullopt);
    SetMessage("");
    WriteCells();
    SetActive(PanelControls, true);
}

void DesktopPanelsS::OnButtonControlsClose() {
    // Ending the wait here gives the keys back at once; otherwise the flag would stay set until
    // the next Update noticed the hidden page.
    Listen(std::nullopt);
    SetActive(PanelControls, false);
}

void DesktopPanelsS::OnButtonControlsReset() {
    Listen(std::nullopt);
    KeyBindings::ResetToDefaults(&eng::PreferenceStore::Instance());
    SetMessage("");
    // Needed although Listen has already written the cells: that was before the bindings changed.
    WriteCells();
}

void DesktopPanelsS::OnCellClick(Action action, bool pad) {
    SetMessage("");
    // Replaces a wait already running, so a click on a second cell moves the prompt there and at
    // most one cell waits.
    Listen(Awaited{action, pad});
}

// An empty value ends the wait. Change _listening through here while the page lives, or the flag
// and the captions fall out of step with it.
void DesktopPanelsS::Listen(std::optional<Awaited> awaited) {
    _listening = awaited;
    KeyBindings::SetListening(awaited.has_value());
    // Comes after _listening is set, because WriteCells reads it to choose between prompt and
    // binding.
    WriteCells();
}

void DesktopPanelsS::Update() {
    // F11 may switch the window while the settings are open.
    if (IsActive(ToggleFullscreen)) OnSettingsOpened();
    if (!_listening) return;
    // The page can vanish without its close button, for instance with a hidden parent; the wait
    // must not outlive it.
    if (!IsActive(PanelControls)) {
        Listen(std::nullopt);
        return;
    }
    const std::vector<eng::KeyPress>& presses = eng::KeyInput::Presses();
    for (size_t i = 0; i < presses.size(); ++i) {
        // Presses already taken elsewhere are passed over, and one that Answer turns down stays
        // untaken.
        if (presses[i].taken || !Answer(presses[i])) continue;
        eng::KeyInput::MarkTaken(i);
        // Stop at the first answer: Answer has cleared _listening, and a second call would read an
        // empty optional.
        return;
    }
}

// Call only while _listening holds a value. True means the wait is over, whether the press was
// bound, refused or used to cancel.
bool DesktopPanelsS::Answer(const eng::KeyPress& press) {
    const Awaited awaited = *_listening;
    const DesktopTexts& t = DesktopTexts::Of(_language);
    // The other device's back key gives up the wait; its other presses are not awaited.
    if (press.pad != awaited.pad) {
        // press.code is a pad button or a key depending on press.pad, so it is cast to match
        // before the lookup.
        const bool back = press.pad ? KeyBindings::Is(Action::Back, eng::PadButton(press.code))
                                    : KeyBindings::Is(Action::Back, eng::Key(press.code));
        if (back) Listen(std::nullopt);
        // While a pad button is awaited, a key not bound to Back returns false here: the wait goes
        // on and the press is left for others.
        return back;
    }
    eng::PreferenceStore* store = &eng::PreferenceStore::Instance();
    // The awaited device's own back key gets no special case; it goes to Bind like its other
    // presses.
    const KeyBindings::Outcome outcome =
        press.pad ? KeyBindings::Bind(awaited.action, eng::PadButton(press.code), store)
                  : KeyBindings::Bind(awaited.action, eng::Key(press.code), store);
    const std::string cap = press.pad ? DesktopTexts::PadCap(eng::PadButton(press.code), _language)
                                      : DesktopTexts::KeyCap(eng::Key(press.code));
    if (outcome.reserved)
        SetMessage(DesktopTexts::Fill(t.keepsItsUse, cap, ""));
    else if (outcome.takenBy)
        SetMessage(DesktopTexts::Fill(t.alreadyUsedFor, cap, t.actions[size_t(*outcome.takenBy)]));
    else
        SetMessage("");
    // A refusal ends the wait too, so the player clicks the cell again to retry. The message
    // stays, and the redraw shows a new binding.
    Listen(std::nullopt);
    return true;
}

void DesktopPanelsS::WriteCells() {
    const DesktopTexts& t = DesktopTexts::Of(_language);
    for (int a = 0; a < int(Action::Count); ++a) {
        const Row& row = Rows[size_t(a)];
        // If the key of action 2 is awaited, only row 2 is waiting: its key caption shows the
        // prompt and its pad caption keeps the binding.
        const bool waiting = _listening && int(_listening->action) == a;
        Write(row.action, t.actions[size_t(a)]);
        Write(row.keyCaption, waiting && !_listening->pad ? std::string(t.pressKey)
                                                          : DesktopTexts::KeysText(Action(a)));
        Write(row.padCaption,
              waiting && _listening->pad
                  ? std::string(t.pressButton)
                  : DesktopTexts::PadCap(KeyBindings::Button(Action(a)), _language));
    }
}

void DesktopPanelsS::SetMessage(const std::string& text) {
    Write(TextControlsMessage, text);
}

void DesktopPanelsS::WriteTexts(SettingsManager::Languages language) {
    // Stored before the cells are written, since WriteCells and later messages take their language
    // from it.
    _language = language;
    const DesktopTexts& t = DesktopTexts::Of(language);
    Write(TextQuit, t.quitQuestion);
    Write(TextQuitYes, t.quitYes);
    Write(TextQuitNo, t.quitNo);
    Write(TextFullscreen, t.fullscreen);
    Write(TextButtonControls, t.controls);
    Write(TextControlsTitle, t.controls);
    Write(TextControlsKeyboard, t.keyboard);
    Write(TextControlsGamepad, t.gamepad);
    Write(TextControlsGameKeys, t.gameKeys);
    Write(TextControlsReset, t.resetDefaults);
    Write(TextControlsClose, t.close);
    // A message still showing was filled in the former language, so it is cleared and not
    // translated.
    SetMessage("");
    WriteCells();
}
