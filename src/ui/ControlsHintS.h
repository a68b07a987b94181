#pragma once
// The first-run controls hint: a small card over the play field that tells a newcomer how
// to steer and pause, naming only the devices the player has (keys and mouse on a desktop,
// touch on a touch screen, a gamepad while one is connected), in the interface's language.
//
// It shows while a game is being played (not paused, the ship alive) until the player first
// steers the ship; from then on it never shows again, also after a restart of the game:
// the preference store keeps that under kDoneKey (1 once dismissed). A game that ends
// before the ship was steered leaves the hint for the next one.
//
// Lives on an always-active holder object; `Card` is the hint's own object (inactive while
// hidden), `Title` and `Body` its two labels.

#include <string>

#include "engine/input/KeyInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/SettingsManager.h"

class ControlsHintS : public eng::Component {
public:
    static constexpr const char* kDoneKey = "ControlsHintDone";
    // The card's layout, reference units: the margin around the labels, the title's height.
    static constexpr float kPadding = 36;
    static constexpr float kTitleHeight = 96;

    eng::Ref<eng::Object> Card;
    eng::Ref<eng::Object> Title;
    eng::Ref<eng::Object> Body;

    // The hint's two texts for a language and a set of devices: the title, and one line per
    // device present (keyboard, mouse, touch, gamepad, in that order).
    static std::string TitleText(SettingsManager::Languages language);
    static std::string BodyText(SettingsManager::Languages language,
                                const eng::InputDevices& devices);

    // Writes the texts for these devices into the labels now (the fit test lays out the
    // longest hint).
    void WriteTexts(const eng::InputDevices& devices);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool on);
    // Sizes the body and the card to the body's lines.
    void Fit();

    bool _done = false;
    // What the labels were written for.
    SettingsManager::Languages _language = SettingsManager::Languages(0);
    eng::InputDevices _devices;
    bool _written = false;
};
