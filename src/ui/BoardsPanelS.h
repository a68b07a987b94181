#pragma once
// The boards: a panel over the daily card with the Hardcore board and today's daily board,
// the top ten and the player's own rank, loaded from the score service in the background
// (ScoreService::AskBoard; an answer is picked up once a frame, play never waits for it).
// Its state is always on screen: loading; online scores off (with a button to the Online
// scores page); the service out of reach (offline, or down) or refusing; a board without
// runs. Opened by the daily card's Boards button; its close button and the back key close
// it. It also writes the daily card's line with the player's rank today.
//
// Names on a board are outside input: they are shown as plain text (no control character
// kept), cut to fit their column; a character the fonts lack is drawn as their missing-glyph
// box, as any text is.
//
// Lives on the interface's root next to UIScript, which calls OnBackKey and WriteTexts; the
// scene sets the references below.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/ScoreService.h"
#include "game/SettingsManager.h"

class BoardsPanelS : public eng::Component {
public:
    static constexpr int kRows = 10;

    // What the panel shows now.
    // Watch*: a run of the board shown, on its way, refused (by this game, or by the
    // service, which has it no more), or playing (the board stays
    // as it was under them).
    enum class State {
        Closed,
        Off,
        Loading,
        Unreachable,
        Refused,
        Empty,
        Shown,
        WatchLoading,
        WatchRefused,
        WatchGone,
        Watching
    };

    eng::Ref<eng::Object> ButtonBoards, TextButtonBoards;
    eng::Ref<eng::Object> PanelBoards, TextBoardsTitle, ButtonBoardsHardcore, TextBoardsHardcore,
        ButtonBoardsDaily, TextBoardsDaily, TextBoardsState, ButtonBoardsOnline, TextBoardsOnline,
        ButtonBoardsRetry, TextBoardsRetry, TextBoardsYou, TextBoardsClose;
    struct Row {
        eng::Ref<eng::Object> row, rank, name, score;
    };
    std::array<Row, kRows> Rows;
    // The daily card's rank line.
    eng::Ref<eng::Object> TextDailyRank;

    // Handlers bound to the controls.
    void OnButtonBoardsOpen();
    void OnButtonBoardsClose();
    void OnButtonBoardsHardcore();
    void OnButtonBoardsDaily();
    void OnButtonBoardsOnline();
    void OnButtonBoardsRetry();
    // A row of the board: its run is downloaded and played (RunWatcher), when one is
    // installed.
    void OnRowPressed(int row);

    // "hardcore" or "daily": opens the panel on that board (the harness's `boards` verb).
    void Open(const std::string& board);
    // The back key: true when it closed the panel.
    bool OnBackKey();
    bool IsOpen() const;
    State Shows() const { return _state; }
    const std::string& Board() const { return _board; }
    bool RowShown(int row) const {
        return row >= 0 && size_t(row) < _shown.entries.size() && _state == State::Shown;
    }
    // An answer is awaited (the panel's board or the daily card's rank).
    bool Waiting() const { return _boardAsk != 0 || _rankAsk != 0 || _replayAsk != 0; }
    // Why the last run asked for could not be played ("" when it could).
    const std::string& WatchRefusal() const { return _watchRefusal; }
    // Takes the answers that have come in, and sees whether a run watched has ended (each
    // frame, and the harness's wait).
    void Tick();
    // An answer is awaited or a run is being watched.
    bool Busy() const;
    // The daily card opened: its rank line is asked for when online scores are on.
    void AskDailyRank();
    void WriteTexts(SettingsManager::Languages language);

    // `name` as a board's column shows it: control characters left out, cut (with "…")
    // until `fits` says it fits. Never splits a UTF-8 sequence.
    static std::string FitName(const std::string& name,
                               const std::function<bool(const std::string&)>& fits);

protected:
    void Start() override;
    // Takes the answers that have come in.
    void Update() override;

private:
    // The service for the current settings; null while online scores are off.
    ScoreService* Service();
    void Load();
    void Apply(const ScoreService::Answer& answer);
    void ApplyRank(const ScoreService::Answer& answer);
    void ApplyReplay(const ScoreService::Answer& answer);
    void TakeAnswers();
    void Show();
    std::string InstallKey() const;

    std::unique_ptr<ScoreService> _service;
    std::string _serviceServer, _serviceInstall;
    uint64_t _boardAsk = 0, _rankAsk = 0, _replayAsk = 0;
    std::string _watchRefusal;
    std::string _board = "hardcore";
    State _state = State::Closed;
    ScoreService::Answer _shown;
    // The daily card's line: "" (off), or one of the rank texts.
    enum class Rank { Off, Loading, Ranked, None, Unreachable } _rank = Rank::Off;
    int64_t _rankValue = 0;
    SettingsManager::Languages _language = SettingsManager::Languages::English;
};
