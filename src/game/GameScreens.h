#pragma once
// The interface as the game controller and the advertising bridge meet it, without
// knowing its class: the controls they show and hide (the in-game menu button, the
// score, the caption, the main menu), the menu switch, the death panel, the video
// button and the language. UIScript is the one implementation; Current() is the
// interface that started last, or null.

#include "engine/scene/Object.h"
#include "game/CurrentOne.h"
#include "game/SettingsManager.h"

class GameScreens : public CurrentOne<GameScreens> {
public:
    virtual eng::Object* MenuButton() const = 0;
    virtual eng::Object* ScoreText() const = 0;
    virtual eng::Object* CaptionText() const = 0;
    virtual eng::Object* MainMenuPanel() const = 0;

    // Opens the in-game menu, or closes it when it shows.
    virtual void SwitchMenu() = 0;
    virtual void HidePanelOnDead() = 0;
    virtual void EnableAdButton() = 0;
    virtual void DisableAdButton() = 0;
    virtual SettingsManager::Languages Language() const = 0;

protected:
    GameScreens() = default;
    ~GameScreens() = default;
};
