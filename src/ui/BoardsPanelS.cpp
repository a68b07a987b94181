/*
 * Shows the score boards, lets a run on them be watched, and writes the player's daily rank on a
 * label of its own. Each question to the score service is remembered by its id; Tick collects the
 * answers and gives each to the Apply method whose id matches. `_state` decides what the panel
 * shows and `_rank` what the rank label says, independently of each other. Show turns `_state`
 * into visible parts and ends in WriteTexts, so a new state appears only once Show has run.
 */
#include "ui/BoardsPanelS.h"

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/OnlineSettings.h"
#include "ui/BoardsTexts.h"
#include "ui/OnlinePanelS.h"
#include "ui/OnlineTexts.h"
#include "ui/RunWatcher.h"
#include "util/MultiExtender.h"

namespace {

// A reference that is not set, or an object without a Text, is passed over, so a scene may lack
// any of the labels.
void SetLabel(const eng::Ref<eng::Object>& label, const std::string& text) {
    if (auto* t = label ? label->Get<eng::Text>() : nullptr) t->text = text;
}

void SetShown(const eng::Ref<eng::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// A tab: full colour when it is the board shown, dimmed when not.
void MarkTab(const eng::Ref<eng::Object>& tab, bool selected) {
    if (auto* image = tab ? tab->Get<eng::UiImage>() : nullptr) {
        // Both ends of the gradient are dimmed, or the lower edge of an unselected tab would stay
        // bright.
        const float alpha = selected ? 1.0f : 0.4f;
        image->color = image->color.WithAlpha(alpha);
        image->gradientBottom = image->gradientBottom.WithAlpha(alpha);
    }
}

OnlineSettings CurrentSettings(const eng::Object& root) {
    // The online page's settings come first, as they are the ones in use; without that page they
    // are loaded from the folder of the preferences file.
    if (const OnlinePanelS* online = root.Get<OnlinePanelS>()) return online->Settings();
    const std::string& file = eng::PreferenceStore::Instance().FilePath();
    return OnlineSettings::Load(file.empty() ? ""
                                             : std::filesystem::path(file).parent_path().string());
}

// In UTF-8 every byte after the first of a character has the form 10xxxxxx: of C3 A9 (é), A9 is a
// continuation and C3 is not.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

// Returns the cleaned name if it fits, else drops one character at a time from the end until the
// rest fits with an ellipsis: "Anna", "Ann…", "An…". When nothing fits, the ellipsis alone is
// returned, even if that is too wide as well.
std::string BoardsPanelS::FitName(const std::string& name,
                                  const std::function<bool(const std::string&)>& fits) {
    // Control characters (C0, DEL, and C1 as UTF-8) would break or move the line: they go.
    std::string clean;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // C1 controls are the pairs C2 80 to C2 9F, and both bytes must go, or half a character
        // would remain. C2 A9 (©) lies outside the range and is kept.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        clean += name[i];
    }
    if (fits(clean)) return clean;
    static const std::string kEllipsis = "…";
    while (!clean.empty()) {
        // Steps back to the first byte of the last character so that none is cut in half: "Café"
        // has 5 bytes, `cut` goes from 4 to 3, and "Caf" is left.
        size_t cut = clean.size() - 1;
        while (cut > 0 && IsContinuation(static_cast<unsigned char>(clean[cut]))) --cut;
        clean.resize(cut);
        if (fits(clean + kEllipsis)) return clean + kEllipsis;
    }
    return kEllipsis;
}

void BoardsPanelS::Start() {
    SetShown(PanelBoards, false);
}

bool BoardsPanelS::IsOpen() const {
    return PanelBoards && PanelBoards->ActiveInHierarchy();
}

std::string BoardsPanelS::InstallKey() const {
    return OnlineSettings::InstallKeyOf(CurrentSettings(GetObject()).install);
}

ScoreService* BoardsPanelS::Service() {
    const OnlineSettings settings = CurrentSettings(GetObject());
    // With online play off or no install set, callers get null, which Load and AskDailyRank show
    // as off.
    if (!settings.enabled || settings.install.empty()) {
        _service.reset();
        _boardAsk = _rankAsk = 0;
        return nullptr;
    }
    // A new address or secret (the settings changed) is a new service; answers to the old
    // one are dropped with it.
    if (!_service || _serviceServer != settings.Server() || _serviceInstall != settings.install) {
        _service = std::make_unique<ScoreService>(settings.Server(), settings.install);
        _serviceServer = settings.Server();
        _serviceInstall = settings.install;
        _boardAsk = _rankAsk = 0;
    }
    return _service.get();
}

void BoardsPanelS::Open(const std::string& board) {
    // Any name but "daily" becomes "hardcore", so `_board` holds one of the two names that Show
    // compares for its tabs.
    _board = board == "daily" ? "daily" : "hardcore";
    SetShown(PanelBoards, true);
    Load();
}

void BoardsPanelS::OnButtonBoardsOpen() {
    Open(_board);
}

void BoardsPanelS::OnButtonBoardsClose() {
    // The watched run is stopped first; otherwise it would play on behind a closed panel.
    if (_state == State::Watching)
        if (RunWatcher* watcher = RunWatcher::Installed()) watcher->Stop();
    SetShown(PanelBoards, false);
    _state = State::Closed;
    _boardAsk = _replayAsk = 0;  // an answer still on its way is not wanted any more
}

// Works only while the board is shown. The press itself moves the state to WatchLoading, so a
// second press cannot ask for another replay.
void BoardsPanelS::OnRowPressed(int row) {
    ScoreService* service = Service();
    if (!service || !RunWatcher::Installed() || _state != State::Shown || row < 0 ||
        size_t(row) >= _shown.entries.size())
        return;
    _replayAsk = service->AskReplay(_shown.entries[size_t(row)].run);
    // A reason left by an earlier run would otherwise make Tick take the next one as refused when
    // it ends.
    _watchRefusal.clear();
    _state = State::WatchLoading;
    Show();
}

// A refusal by the service shows the run as gone, while an unreadable answer or a replay the
// watcher turns down shows it as refused. Play returns the reason, and an empty one means that the
// run is playing.
void BoardsPanelS::ApplyReplay(const ScoreService::Answer& answer) {
    _replayAsk = 0;
    if (answer.outcome == ScoreService::Outcome::Unreachable) {
        _state = State::Unreachable;
    } else if (answer.outcome == ScoreService::Outcome::Refused) {
        _watchRefusal = answer.reason;
        _state = State::WatchGone;
    } else if (answer.outcome != ScoreService::Outcome::Done) {
        _watchRefusal = answer.reason;
        _state = State::WatchRefused;
    } else if (RunWatcher* watcher = RunWatcher::Installed()) {
        _watchRefusal = watcher->Play(answer.replay);
        _state = _watchRefusal.empty() ? State::Watching : State::WatchRefused;
    }
    if (!_watchRefusal.empty())
        Assets::MultiExtender::Log("BoardsPanelS: the run is not played: " + _watchRefusal);
    Show();
}

void BoardsPanelS::OnButtonBoardsHardcore() {
    Open("hardcore");
}

void BoardsPanelS::OnButtonBoardsDaily() {
    Open("daily");
}

void BoardsPanelS::OnButtonBoardsRetry() {
    Load();
}

void BoardsPanelS::OnButtonBoardsOnline() {
    // The page opens over the boards; coming back shows the board as the choice left it.
    OnButtonBoardsClose();
    if (OnlinePanelS* online = GetObject().Get<OnlinePanelS>()) online->OnButtonOnlineOpen();
}

// True means the key was used here; with the panel closed it is left to others.
bool BoardsPanelS::OnBackKey() {
    if (!IsOpen()) return false;
    // While a run plays or was refused, back returns to the board; else it closes the panel.
    if (_state == State::Watching || _state == State::WatchRefused || _state == State::WatchGone ||
        _state == State::WatchLoading) {
        if (_state == State::Watching)
            if (RunWatcher* watcher = RunWatcher::Installed()) watcher->Stop();
        // Forgetting the id keeps a replay that arrives late from starting after the player has
        // gone back. `_shown` is untouched, so the board returns without a new question.
        _replayAsk = 0;
        _state = State::Shown;
        Show();
        return true;
    }
    OnButtonBoardsClose();
    return true;
}

void BoardsPanelS::Load() {
    ScoreService* service = Service();
    if (!service) {
        _state = State::Off;
    } else {
        // The new id replaces the last one, so an answer for a tab the player has already left no
        // longer matches.
        _boardAsk = service->AskBoard(_board, InstallKey(), kRows);
        _state = State::Loading;
    }
    Show();
}

void BoardsPanelS::AskDailyRank() {
    ScoreService* service = Service();
    if (!service) {
        _rank = Rank::Off;
    } else {
        // One row is enough: ApplyRank reads only the player's own place from the answer.
        _rankAsk = service->AskBoard("daily", InstallKey(), 1);
        _rank = Rank::Loading;
    }
    WriteTexts(_language);
}

void BoardsPanelS::Update() {
    Tick();
}

bool BoardsPanelS::Busy() const {
    return Waiting() || _state == State::Watching;
}

void BoardsPanelS::Tick() {
    // Answers come first, so a run that starts playing in this call is already checked below.
    TakeAnswers();
    // The run watched has ended: the board again, as it was.
    if (_state == State::Watching) {
        RunWatcher* watcher = RunWatcher::Installed();
        // Playing is handed `_watchRefusal`: still empty afterwards, the run ended normally and
        // the board returns; filled, the refusal is shown instead.
        if (!watcher || !watcher->Playing(_watchRefusal)) {
            _state = _watchRefusal.empty() ? State::Shown : State::WatchRefused;
            if (!_watchRefusal.empty())
                Assets::MultiExtender::Log("BoardsPanelS: the run is not played: " + _watchRefusal);
            Show();
        }
    }
}

void BoardsPanelS::TakeAnswers() {
    if (!_service || !Waiting()) return;
    // An answer that matches no id is dropped. If Load asked as 4 and again as 5, answer 4 finds
    // no taker and 5 fills the board.
    for (const ScoreService::Answer& answer : _service->Poll()) {
        if (answer.id == _boardAsk) Apply(answer);
        if (answer.id == _rankAsk) ApplyRank(answer);
        if (answer.id == _replayAsk) ApplyReplay(answer);
    }
}

void BoardsPanelS::Apply(const ScoreService::Answer& answer) {
    _boardAsk = 0;
    switch (answer.outcome) {
        case ScoreService::Outcome::Done:
            // The whole answer is kept, since OnRowPressed needs the run ids and WriteTexts the
            // player's own place. After a failure `_shown` keeps the earlier answer, hidden by the
            // state.
            _shown = answer;
            _state = answer.entries.empty() ? State::Empty : State::Shown;
            break;
        case ScoreService::Outcome::Unreachable:
            _state = State::Unreachable;
            break;
        case ScoreService::Outcome::Refused:
        case ScoreService::Outcome::BadAnswer:
            _state = State::Refused;
            break;
    }
    Show();
}

void BoardsPanelS::ApplyRank(const ScoreService::Answer& answer) {
    _rankAsk = 0;
    if (answer.outcome == ScoreService::Outcome::Done) {
        // An answer without the player's own entry is still a success: it means no rank today,
        // unlike a service that could not answer.
        _rank = answer.you ? Rank::Ranked : Rank::None;
        _rankValue = answer.you ? answer.you->rank : 0;
    } else {
        _rank = Rank::Unreachable;
    }
    WriteTexts(_language);
}

void BoardsPanelS::Show() {
    // Everything but a filled board is told in words, an empty board and a run being watched
    // included.
    const bool message = _state != State::Shown;
    SetShown(TextBoardsState, message);
    SetShown(ButtonBoardsOnline, _state == State::Off);
    SetShown(ButtonBoardsRetry, _state == State::Unreachable || _state == State::Refused);
    SetShown(TextBoardsYou, _state == State::Shown);
    // A run can be watched where a watcher is installed.
    const bool watchable = RunWatcher::Installed() != nullptr;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // A row shows only if an entry exists for it: with 3 entries, rows 0 to 2 are shown and
        // the rest hidden.
        SetShown(Rows[i].row, _state == State::Shown && i < _shown.entries.size());
        if (auto* button = Rows[i].row ? Rows[i].row->Get<eng::Button>() : nullptr)
            button->interactable = watchable;
    }
    MarkTab(ButtonBoardsHardcore, _board == "hardcore");
    MarkTab(ButtonBoardsDaily, _board == "daily");
    WriteTexts(_language);
}

void BoardsPanelS::WriteTexts(SettingsManager::Languages language) {
    // Kept because Show and the rank methods write the texts again later without being told the
    // language.
    _language = language;
    const BoardsTexts& t = BoardsTexts::Of(language);
    SetLabel(TextButtonBoards, t.title);
    SetLabel(TextBoardsTitle, t.title);
    SetLabel(TextBoardsHardcore, t.hardcore);
    SetLabel(TextBoardsDaily, t.daily);
    SetLabel(TextBoardsOnline, OnlineTexts::Of(language).title);
    SetLabel(TextBoardsRetry, t.retry);
    SetLabel(TextBoardsClose, t.close);
    const char* state = _state == State::Off            ? t.off
                        : _state == State::Loading      ? t.loading
                        : _state == State::Unreachable  ? t.unreachable
                        : _state == State::Refused      ? t.refused
                        : _state == State::Empty        ? t.empty
                        : _state == State::WatchLoading ? t.watchLoading
                        : _state == State::WatchRefused ? t.watchRefused
                        : _state == State::WatchGone    ? t.watchGone
                        : _state == State::Watching     ? t.watchHint
                                                        : "";
    SetLabel(TextBoardsState, state);
    SetLabel(TextBoardsYou, _shown.you
                                ? BoardsTexts::Fill(t.you, _shown.you->rank, _shown.you->score)
                                : t.youUnranked);
    for (size_t i = 0; i < Rows.size(); ++i) {
        // Rows without an entry keep their old text, which does not matter as Show hides them.
        if (i >= _shown.entries.size()) continue;
        const ScoreService::Entry& e = _shown.entries[i];
        SetLabel(Rows[i].rank, std::to_string(e.rank));
        SetLabel(Rows[i].score, std::to_string(e.score));
        eng::Object* label = Rows[i].name.get();
        if (eng::Text* text = label ? label->Get<eng::Text>() : nullptr) {
            const float width = eng::UiRect::ReferenceRectOf(*label).width;
            // Measured in the label itself, which then keeps the text that fits.
            text->text = FitName(e.name, [&](const std::string& s) {
                // PreferredSize measures the text the label holds, so each candidate has to be put
                // there first.
                text->text = s;
                return text->PreferredSize(0).x <= width;
            });
        }
    }
    // Rank::Off falls through to an empty label; Ranked is handled below because its text needs
    // the number filled in.
    const char* rank = _rank == Rank::Loading       ? t.rankTodayLoading
                       : _rank == Rank::None        ? t.rankTodayNone
                       : _rank == Rank::Unreachable ? t.rankTodayOffline
                                                    : "";
    SetLabel(TextDailyRank,
             _rank == Rank::Ranked ? BoardsTexts::Fill(t.rankToday, _rankValue, 0) : rank);
}
