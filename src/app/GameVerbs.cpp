/*
 * Lets a script play the game by calling the handlers behind the interface's own buttons, or the
 * ship's own hit. Each verb looks up the live singletons afresh, checks the game's state step by
 * step, and acts only when every check passes. The first check that fails logs its reason through
 * Refuse and ends the verb, so one script line gives at most one refusal. Start and Continue share
 * the menu checks; Resume and Kill have their own, stricter ones.
 */
#include "app/GameVerbs.h"

#include <string>

#include "app/Harness.h"
#include "app/ScriptVerbs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLookup.h"
#include "game/GameS.h"
#include "game/SettingsManager.h"
#include "player/PlayerS.h"
#include "ui/UIScript.h"

namespace app {
namespace {

// A reference to no object counts as not shown, and so does an active object under an inactive
// parent.
bool Shown(const eng::Ref<eng::Object>& object) {
    return object && object->ActiveInHierarchy();
}

// The game controller and the interface, once both have started; else null with the
// verb refused.
UIScript* Interface(Harness& h) {
    // Both are tested here, so a caller that gets a non-null result may dereference
    // GameS::Instance() without a check of its own.
    UIScript* ui = UIScript::Instance();
    if (!GameS::Instance() || !ui) {
        h.Refuse("the game has not started yet (no game controller or interface)");
        return nullptr;
    }
    return ui;
}

// IsInGame stays true during a pause, so both flags are needed to tell a running game from a
// paused one.
bool Playing(const GameS& game) {
    return game.IsInGame && !game.IsPaused;
}

// Another panel (the mode selection, the settings, the stand-in's page) lies over the
// menu: a person could not reach its buttons.
bool MenuCovered(Harness& h) {
    const eng::Scene& scene = h.GetScene();
    // This one button stands for the whole menu. If it is not found, the menu counts as uncovered.
    const eng::Button* button = eng::UiLookup::FindButton(scene, "btnGameContinue");
    return button && eng::UiLookup::IsCovered(scene, &button->GetObject());
}

// The main menu is up: its buttons can be pressed.
bool MenuShown(Harness& h, const GameS& game, const UIScript& ui) {
    // A paused game passes this test (IsInGame and IsPaused both true), so the menu over it can
    // still start a new game or continue.
    if (Playing(game))
        h.Refuse("a game is running; the main menu is not shown");
    else if (!Shown(ui.PanelMenu))
        h.Refuse("the main menu is not shown");
    else if (MenuCovered(h))
        h.Refuse("the main menu is covered by another panel");
    else
        return true;
    return false;
}

// The last branch takes any other word as hardcore; it relies on the argument check made at
// registration.
void Start(Harness& h, const std::string& mode) {
    UIScript* ui = Interface(h);
    if (!ui) return;
    if (!MenuShown(h, *GameS::Instance(), *ui)) return;
    if (mode == "relax")
        ui->OnButtonStartRelax();
    else if (mode == "challenge")
        ui->OnButtonStartChallenge();
    else
        ui->OnButtonStartHardcore();
}

void Continue(Harness& h) {
    UIScript* ui = Interface(h);
    if (!ui) return;
    GameS& game = *GameS::Instance();
    if (!MenuShown(h, game, *ui)) return;
    if (game.IsPaused) {
        // Over a paused game the menu's Continue takes it up again.
        PlayerS* player = PlayerS::Instance();
        // Only a ship that exists and is dead blocks the verb; with no ship at all the click still
        // goes through.
        if (player && player->IsDead()) {
            h.Refuse("the ship is dead; the menu has no game to continue");
            return;
        }
    } else if (SettingsManager::GetLastGameMode() == GameS::GameModes::Unknown ||
               SettingsManager::GetLastLevel() == 0) {
        h.Refuse("there is no saved game to continue");
        return;
    }
    ui->OnBtnGameContinueClick();
}

void Pause(Harness& h) {
    UIScript* ui = Interface(h);
    if (!ui) return;
    // A running game is not enough: while the menu button is hidden, a player could not pause
    // either.
    if (!Playing(*GameS::Instance()) || !Shown(ui->ButtonMenu)) {
        h.Refuse("no running game to pause (the menu button is not shown)");
        return;
    }
    ui->OnBtnMenuClick();
}

// Unlike Continue, this never takes up a saved game: without a game in progress and paused it
// refuses, even when a saved level exists. When it does apply, both verbs end in the same click.
void Resume(Harness& h) {
    UIScript* ui = Interface(h);
    if (!ui) return;
    const GameS& game = *GameS::Instance();
    PlayerS* player = PlayerS::Instance();
    if (!game.IsInGame || !game.IsPaused || !Shown(ui->PanelMenu)) {
        h.Refuse("no paused game behind the menu to resume");
        return;
    }
    if (MenuCovered(h)) {
        h.Refuse("the main menu is covered by another panel");
        return;
    }
    if (player && player->IsDead()) {
        h.Refuse("the ship is dead; a lost life is continued from its own panel");
        return;
    }
    ui->OnBtnGameContinueClick();
}

// Needs no interface, so it does not go through Interface and must test the game controller for
// null itself. The order of the checks decides the reason given: a dead ship in a paused game is
// reported as dead, not as paused.
void Kill(Harness& h) {
    const GameS* game = GameS::Instance();
    PlayerS* player = PlayerS::Instance();
    if (!game || !game->IsInGame || !player) {
        h.Refuse("there is no ship in play");
        return;
    }
    if (player->IsDead()) {
        h.Refuse("the ship is already dead");
        return;
    }
    if (game->IsPaused) {
        h.Refuse("the game is paused; nothing can touch the ship");
        return;
    }
    // Checked before the hit, so that a script is told of the shield instead of seeing a kill that
    // had no effect.
    if (player->IsShieldActive()) {
        h.Refuse("the ship's shield is up; a contact would not hurt it");
        return;
    }
    // What an enemy shot does when it touches the ship.
    player->Hit("ScriptKill");
}

}  // namespace

void RegisterGameVerbs() {
    ScriptVerbs::Register(
        "start",
        [](const ScriptVerbs::Args& a) -> std::string {
            // An empty string accepts the arguments and any other text is the error. Since exactly
            // one known word passes, the handler may read a[0] unchecked; "start" alone or "start
            // easy" is turned down here.
            return a.size() == 1 && (a[0] == "relax" || a[0] == "challenge" || a[0] == "hardcore")
                       ? ""
                       : "expected 'start relax|challenge|hardcore'";
        },
        [](Harness& h, const ScriptVerbs::Args& a) { Start(h, a[0]); });
    ScriptVerbs::Register("continue", ScriptVerbs::NoArgs,
                          [](Harness& h, const ScriptVerbs::Args&) { Continue(h); });
    ScriptVerbs::Register("pause", ScriptVerbs::NoArgs,
                          [](Harness& h, const ScriptVerbs::Args&) { Pause(h); });
    ScriptVerbs::Register("resume", ScriptVerbs::NoArgs,
                          [](Harness& h, const ScriptVerbs::Args&) { Resume(h); });
    ScriptVerbs::Register("kill", ScriptVerbs::NoArgs,
                          [](Harness& h, const ScriptVerbs::Args&) { Kill(h); });
}

}  // namespace app
