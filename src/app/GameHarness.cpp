/*
 * Registers the game's dump sections and verbs, the option that starts a game at launch and the
 * verb that hands the ship a piece of loot. The start option only places a GameLauncher in the
 * scene; the launcher waits there for the controller and then starts the chosen game. The loot
 * verb acts at once on the current ship. Both check their words first, and the code that acts
 * relies on that check.
 */
#include "app/GameHarness.h"

#include <string>

#include "app/BoardsVerbs.h"
#include "app/GameDump.h"
#include "app/GameVerbs.h"
#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/RunWatchers.h"
#include "app/ScriptVerbs.h"
#include "content/WeaponKinds.h"
#include "enemies/LootS.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "ui/UIScript.h"

namespace app {
namespace {

bool LootTypeByName(const std::string& name, LootS::LootTypes& out) {
    for (const WeaponKind& kind : WeaponKinds())
        if (kind.lootName == name) {
            // The loot type is made from the kind's index, so LootTypes must keep the same
            // numbering as the weapon kinds. On an unknown name `out` is left untouched.
            out = LootS::LootTypes(kinds::Index(kind.type));
            return true;
        }
    return false;
}

// "WeaponDefault, WeaponDouble, ...": every loot kind's name, in the order of their numbers.
std::string LootTypeNames() {
    std::string names;
    for (const WeaponKind& kind : WeaponKinds())
        names += (names.empty() ? "" : ", ") + std::string(kind.lootName);
    return names;
}

// Waits for the game controller's first frame, then presses the start for one frame
// more, so that every scene object has had its own first frame (the menu is up).
class GameLauncher : public eng::Component {
public:
    explicit GameLauncher(std::string what) : what_(std::move(what)) {}

protected:
    void Update() override {
        GameS* game = GameS::Instance();
        if (!game) return;
        // Frames without a controller do not count. If it is first seen in frame 5, that frame
        // only sets the flag and the launch comes in frame 6.
        if (!seenStarted_) {
            seenStarted_ = true;
            return;
        }
        Launch(*game);
        // The launcher removes its own object, so the start is pressed once.
        eng::Destroy(&GetObject());
    }

private:
    // With an interface present the start goes through its button handler; without one the
    // controller is called directly, so the option works either way.
    void Launch(GameS& game) {
        UIScript* ui = UIScript::Instance();
        if (what_ == "continue") {
            if (ui)
                ui->OnBtnGameContinueClick();
            else
                game.ContinueSavedGame();
        } else if (what_ == "relax") {
            if (ui)
                ui->OnButtonStartRelax();
            else
                game.StartNewGame(GameS::GameModes::Relax);
        } else if (what_ == "challenge") {
            if (ui)
                ui->OnButtonStartChallenge();
            else
                game.StartNewGame(GameS::GameModes::Challenge);
        } else {
            // The option's check lets four words through and three are handled above, so only
            // hardcore is left here.
            if (ui)
                ui->OnButtonStartHardcore();
            else
                game.StartNewGame(GameS::GameModes::Hardore);
        }
    }

    std::string what_;
    bool seenStarted_ = false;
};

}  // namespace

void RegisterGameHarness() {
    GameDump::Register();
    RegisterGameVerbs();
    RegisterBoardsVerbs();
    RegisterRunWatchers();
    OptionRegistry::Register(
        {"start", "relax|challenge|hardcore|continue", "starts a game at launch",
         [](const std::string& v, Options&) -> std::string {
             return v == "relax" || v == "challenge" || v == "hardcore" || v == "continue"
                        ? ""
                        : "expected relax, challenge, hardcore or continue";
         },
         [](Harness& h, const std::string& v) {
             h.GetScene().CreateObject("GameLauncher")->AddComponent<GameLauncher>(v);
         }});

    ScriptVerbs::Register(
        "loot",
        [](const ScriptVerbs::Args& a) -> std::string {
            LootS::LootTypes type;
            // The type found here is thrown away: the check hands nothing on, so the action below
            // looks the name up again.
            if (a.size() != 1 || !LootTypeByName(a[0], type))
                return "expected 'loot <kind>', the kind one of " + LootTypeNames();
            return "";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            PlayerS* player = PlayerS::Instance();
            // With no ship there is nobody to take the loot, so the verb logs a warning and
            // creates nothing.
            if (!player) {
                eng::Log::Warn("loot: no ship to take " + a[0]);
                return;
            }
            LootS::LootTypes type{};
            LootTypeByName(a[0], type);
            // The loot the ship would have touched: a copy of its loot template where
            // the ship is (a bare loot object when the ship has none).
            eng::TemplatePtr t = player->Director() ? player->Director()->Loot : nullptr;
            eng::Object* loot =
                t ? h.GetScene().Instantiate(*t, player->GetObject().Position(), t->rotation)
                  : h.GetScene().CreateObject("Loot");
            auto* lootS = loot->Get<LootS>();
            // A bare object has no LootS yet, and one is added only when missing, so a template's
            // own component is kept.
            if (!lootS) lootS = loot->AddComponent<LootS>();
            // The kind has to be set before the ship takes the loot, since the call below passes
            // only the object.
            lootS->SetLootTypeForTest(type);
            player->TakeLootForTest(loot);
        });
}

}  // namespace app
