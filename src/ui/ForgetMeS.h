#pragma once
// "Forget me" on the online scores' page: a button that asks first ("remove this install's
// runs and name?"), then sends DELETE /v1/installs/{key} with the install's secret as a
// bearer token (ScoreService::ForgetInstall), says what came of it, and after the service
// forgot the install makes a fresh secret, so that the runs sent later are not linked to
// the forgotten ones. Shown only while online scores are on: off, nothing is sent, ever.
//
// Lives on the interface's root beside OnlinePanelS, whose page holds its controls; the
// scene sets the references below. The answer is picked up once a frame; play never waits.

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/ScoreService.h"
#include "game/SettingsManager.h"

class OnlinePanelS;

class ForgetMeS : public eng::Component {
public:
    eng::Ref<eng::Object> PanelOnline, TextForgetMe, ButtonForgetMe, TextButtonForgetMe,
        ButtonForgetYes, TextButtonForgetYes, ButtonForgetNo, TextButtonForgetNo;
    eng::Ref<OnlinePanelS> Online;

    void OnButtonForgetMe();
    void OnButtonForgetYes();
    void OnButtonForgetNo();

    enum class State { Idle, Asking, Working, Done, Unreachable, Refused };
    State GetState() const { return _state; }
    // The service to ask instead of one of the settings' address (tests).
    void SetService(std::unique_ptr<ScoreService> service) { _service = std::move(service); }

protected:
    void Update() override;

private:
    void Show();

    State _state = State::Idle;
    State _shownState = State::Idle;
    bool _shownOn = false;
    SettingsManager::Languages _language = SettingsManager::Languages(0);
    std::unique_ptr<ScoreService> _service;
    uint64_t _ask = 0;
};
