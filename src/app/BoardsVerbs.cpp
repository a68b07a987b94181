/*
 * Opens, closes, watches and waits on the score boards from a script. Parse checks the words of a
 * line and answers with an empty string, or with the text of what was expected. Run reads those
 * words without checking their shape again, so both must change together. It drives the live panel
 * through the panel's own methods and refuses the line when the panel's or the game's state does
 * not allow the step.
 */
#include "app/BoardsVerbs.h"

#include <chrono>
#include <thread>

#include "app/Harness.h"
#include "app/ScriptVerbs.h"
#include "game/GameS.h"
#include "ui/BoardsPanelS.h"
#include "ui/UIScript.h"

namespace app {
namespace {

BoardsPanelS* Boards(Harness& h) {
    UIScript* ui = UIScript::Instance();
    BoardsPanelS* boards = ui ? ui->GetObject().Get<BoardsPanelS>() : nullptr;
    if (!boards) h.Refuse("the interface has not started yet (no boards panel)");
    return boards;
}

std::string Parse(const ScriptVerbs::Args& a) {
    if (a.size() == 2 && a[0] == "open" && (a[1] == "hardcore" || a[1] == "daily")) return "";
    if (a.size() == 1 && (a[0] == "close" || a[0] == "wait")) return "";
    int64_t row = 0;
    if (a.size() == 2 && a[0] == "watch" && ScriptVerbs::ToInt(a[1], row) && row >= 1 &&
        row <= BoardsPanelS::kRows)
        return "";
    return "expected 'boards open hardcore|daily', 'boards watch 1..10', 'boards close' or "
           "'boards wait'";
}

void Run(Harness& h, const ScriptVerbs::Args& a) {
    BoardsPanelS* boards = Boards(h);
    if (!boards) return;
    if (a[0] == "open") {
        const GameS* game = GameS::Instance();
        if (game && game->IsInGame && !game->IsPaused)
            return h.Refuse("a game is being played; the boards open from the menu");
        boards->Open(a[1]);
    } else if (a[0] == "watch") {
        int64_t row = 0;
        ScriptVerbs::ToInt(a[1], row);
        if (boards->Shows() != BoardsPanelS::State::Shown)
            return h.Refuse("no board is shown to watch a run of");
        // Rows count from 1 in the script and from 0 in the panel, so 'watch 3' asks for index 2.
        if (!boards->RowShown(int(row) - 1)) return h.Refuse("the board has no such row");
        boards->OnRowPressed(int(row) - 1);
    } else if (a[0] == "close") {
        if (!boards->IsOpen()) return h.Refuse("the boards are not open");
        boards->OnButtonBoardsClose();
    } else {
        // The client bounds each request (HttpClient: 20 s in all), a watched run ends with
        // its replay; this only waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The panel gets its ticks from this loop while the script waits here; the short sleep
        // keeps the wait from spinning.
        boards->Tick();
        while (boards->Busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            boards->Tick();
        }
        // The loop ends either idle or at the deadline, so Busy is asked once more to tell which.
        if (boards->Busy()) h.Refuse("the boards were still busy after 120 s");
    }
}

}  // namespace

void RegisterBoardsVerbs() {
    ScriptVerbs::Register("boards", Parse, Run);
}

}  // namespace app
