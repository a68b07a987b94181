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
    return "expected 'boards open hardcore|daily', 'boards close' or 'boards wait'";
}

void Run(Harness& h, const ScriptVerbs::Args& a) {
    BoardsPanelS* boards = Boards(h);
    if (!boards) return;
    if (a[0] == "open") {
        const GameS* game = GameS::Instance();
        if (game && game->IsInGame && !game->IsPaused)
            return h.Refuse("a game is being played; the boards open from the menu");
        boards->Open(a[1]);
    } else if (a[0] == "close") {
        if (!boards->IsOpen()) return h.Refuse("the boards are not open");
        boards->OnButtonBoardsClose();
    } else {
        // The client bounds each request (HttpClient: 20 s in all); this only waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        boards->TakeAnswers();
        while (boards->Waiting() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            boards->TakeAnswers();
        }
        if (boards->Waiting()) h.Refuse("no answer from the score service in 20 s");
    }
}

}  // namespace

void RegisterBoardsVerbs() {
    ScriptVerbs::Register("boards", Parse, Run);
}

}  // namespace app
