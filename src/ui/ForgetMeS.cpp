/*
 * Takes the player through forgetting an install: question, confirmation, request, result. The
 * buttons move _state, Update collects the service's answer, and Show turns _state into visible
 * controls and text. _ask holds the id of the request under way and goes back to 0 when its answer
 * arrives.
 */
#include "ui/ForgetMeS.h"

#include "engine/ui/Text.h"
#include "game/GameScreens.h"
#include "game/OnlineSettings.h"
#include "ui/ForgetMeTexts.h"
#include "ui/OnlinePanelS.h"
#include "util/MultiExtender.h"

namespace {

void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}

// Touches the object only when its own state differs, so repeated calls cause no needless
// activation.
void Show(const eng::Ref<eng::Object>& o, bool show) {
    if (o && o->ActiveSelf() != show) o->SetActive(show);
}

}  // namespace

void ForgetMeS::OnButtonForgetMe() {
    // A request under way cannot be asked again; from a finished or failed one the question may
    // start over.
    if (_state != State::Working) _state = State::Asking;
    Show();
}

void ForgetMeS::OnButtonForgetNo() {
    if (_state == State::Asking) _state = State::Idle;
    Show();
}

void ForgetMeS::OnButtonForgetYes() {
    OnlinePanelS* online = Online.get();
    // Only a yes to the open question counts, so a second press while Working sends nothing.
    if (_state != State::Asking || !online) return;
    const OnlineSettings& settings = online->Settings();
    if (!settings.enabled || settings.install.empty()) return;  // off: nothing is sent
    // Built on first need from the current settings; a service handed in through SetService is
    // kept instead.
    if (!_service) _service = std::make_unique<ScoreService>(settings.Server(), settings.install);
    _ask = _service->ForgetInstall();
    _state = State::Working;
    Show();
}

void ForgetMeS::Update() {
    if (!PanelOnline || !PanelOnline->ActiveInHierarchy()) {
        // Working survives a closed page, since its answer is still due and is collected once the
        // page is up again.
        if (_state != State::Working) _state = State::Idle;  // a fresh page next time
        return;
    }
    if (_service && _ask) {
        for (const ScoreService::Answer& a : _service->Poll()) {
            // Answers to other requests are ignored.
            if (a.id != _ask) continue;
            _ask = 0;
            // Dropped so that the next yes builds a service from the settings of that moment, with
            // the renewed secret.
            _service.reset();
            if (a.outcome == ScoreService::Outcome::Done) {
                _state = State::Done;
                if (OnlinePanelS* online = Online.get()) online->RenewSecret();
                Assets::MultiExtender::Log("ForgetMe: the service forgot this install (" +
                                           std::to_string(a.score) + " runs)");
            } else {
                // Two failures are told apart: the service could not be reached, or it answered
                // with anything other than Done.
                _state = a.outcome == ScoreService::Outcome::Unreachable ? State::Unreachable
                                                                         : State::Refused;
                Assets::MultiExtender::Log("ForgetMe: nothing was removed (" + a.reason + ")");
            }
        }
    }
    Show();
}

void ForgetMeS::Show() {
    GameScreens* ui = GameScreens::Current();
    OnlinePanelS* online = Online.get();
    const bool on = online && online->Settings().enabled && !online->Settings().install.empty();
    const SettingsManager::Languages language =
        ui ? ui->Language() : SettingsManager::Languages::English;
    // Runs every frame while the page is up, so it returns unless state, availability or language
    // changed. _language starts at 0, which has no pack, so the first call with a real language
    // writes the labels.
    if (_state == _shownState && on == _shownOn && language == _language) return;
    _shownState = _state;
    _shownOn = on;
    _language = language;
    const ForgetMeTexts& t = ForgetMeTexts::Of(language);
    // While asking, yes and no replace the main button; while Working all three are hidden.
    const bool asking = on && _state == State::Asking;
    ::Show(ButtonForgetMe, on && !asking && _state != State::Working);
    ::Show(ButtonForgetYes, asking);
    ::Show(ButtonForgetNo, asking);
    // Stays null in Idle, which hides the line and empties its text.
    const char* line = nullptr;
    switch (_state) {
        case State::Asking:
            line = t.question;
            break;
        case State::Working:
            line = t.working;
            break;
        case State::Done:
            line = t.done;
            break;
        case State::Unreachable:
            line = t.unreachable;
            break;
        case State::Refused:
            line = t.refused;
            break;
        case State::Idle:
            break;
    }
    ::Show(TextForgetMe, on && line);
    SetLabel(TextForgetMe, line ? line : "");
    SetLabel(TextButtonForgetMe, t.button);
    SetLabel(TextButtonForgetYes, t.yes);
    SetLabel(TextButtonForgetNo, t.no);
}
