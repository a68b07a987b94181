#pragma once
// The score service's API as the game uses it, on top of the HTTP client: tickets, runs,
// their results and the boards. Every call returns at once with an id; Poll, once a frame,
// returns the answers that have come in, read into plain values. An answer is outside input:
// one that is not the JSON the API gives is reported as such, never trusted in part.
//
// What goes out is the run, the name and the install's secret (OnlineSettings) and nothing
// else; the caller sends nothing while online scores are off.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

class ScoreService {
public:
    enum class Outcome {
        Done,         // the service answered as asked
        Refused,      // the service answered with an error of its own (`reason`)
        Unreachable,  // no answer: offline, the service down or busy (5xx, 429), a timeout
        BadAnswer,    // an answer that is not what the API gives
    };
    struct Entry {
        int64_t rank = 0;
        std::string name;
        int64_t score = 0;
        int64_t level = 0;
        std::string run;
    };
    struct Answer {
        uint64_t id = 0;
        Outcome outcome = Outcome::Unreachable;
        std::string reason;  // Refused: the service's error; else what went wrong
        // A ticket: its id, and the install's key (what names it on the boards).
        std::string ticket, installKey;
        // A run sent: its id. A run asked about: "pending", "verified" (with score, level,
        // rank, or `unranked` with why and detail) or "rejected" (with reason and detail).
        std::string run, status, detail, unranked;
        int64_t score = 0, level = 0, rank = 0;
        // A board: its top entries and the caller's own.
        std::vector<Entry> entries;
        std::optional<Entry> you;
        // A run's replay.
        std::string replay;
    };

    // `server`: the address ("https://scores.velkaro.com"); `install`: the secret.
    ScoreService(std::string server, std::string install,
                 std::unique_ptr<eng::HttpClient> client = std::make_unique<eng::HttpClient>());

    // "hardcore" or "daily".
    uint64_t AskTicket(const std::string& board);
    // A finished run: its replay's text, the ticket ("" for a run started offline), the name.
    uint64_t SendRun(const std::string& replay, const std::string& ticket, const std::string& name);
    uint64_t AskRun(const std::string& run);
    // The moment a run ended, told at once with its ticket and the SHA-256 of its replay:
    // the service holds the run's time to it, however late the run itself is sent.
    uint64_t TellEnd(const std::string& ticket, const std::string& digest);
    // The top `limit` (1..100) of a board, and the entry of the install whose key is
    // `installKey` (from a ticket's answer; "" for none). The secret never goes into an
    // address, where logs along the way would keep it.
    uint64_t AskBoard(const std::string& board, const std::string& installKey, int limit = 10);

    // A verified run's replay, as text in `Answer::replay`; bounded as every answer is (the
    // client's cap is the replay reader's). The text is outside input: what plays it checks
    // it first.
    uint64_t AskReplay(const std::string& run);

    // "Forget me": the service removes this install's runs, tickets and name. The secret goes
    // as a bearer token, never in the address.
    uint64_t ForgetInstall();

    std::vector<Answer> Poll();

private:
    enum class Kind { Ticket, Send, Run, Board, Replay, Forget, End };
    uint64_t Send(Kind kind, eng::HttpRequest request);
    static Answer Read(Kind kind, const eng::HttpResponse& response);

    std::string server_, install_;
    std::unique_ptr<eng::HttpClient> client_;
    std::vector<std::pair<uint64_t, Kind>> kinds_;
};
