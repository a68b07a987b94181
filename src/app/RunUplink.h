#pragma once
// Sends the runs recorded alone (ReplaySession.h) to the score service, never holding up a
// frame: a ticket is asked for when a run starts, and when it ends its replay goes into the
// queue of the data folder (RunQueue) and from there to the service with the ticket and the
// name; then the run's result is asked for until it is verified or rejected
// (RunResult::Last shows it). What cannot be sent stays queued and goes at the next start,
// and as soon as the service answers again. A run that has no ticket (started offline) is
// unranked: the service takes no run without one, so it is not sent. A run that ends
// before its ticket has come waits for it.
//
// As a run ends, its end is told to the service at once (its ticket and the digest of its
// replay), retried for a few seconds: the service holds the run's time to that moment, so a
// run sent much later, after an outage, still counts. The run itself goes once the end is
// told or could not be; a run whose end could not be told and that is sent late is verified
// but unranked.
//
// Nothing is sent while online scores are off (online.json, read as each run starts and
// at the start), nor made: the service's client exists only once they are on.

#include <chrono>
#include <memory>
#include <string>

#include "app/ReplaySession.h"
#include "game/OnlineSettings.h"
#include "game/RunQueue.h"
#include "game/ScoreService.h"

namespace app {

class RunUplink {
public:
    // `folder`: the data folder (online.json, outbox/); `transport`: how requests travel
    // (none: the platform's own, which in the browser is fetch).
    explicit RunUplink(std::string folder, eng::HttpTransport transport = {});

    void Started(const ReplaySession::RunStarted& run);
    void Ended(const ReplaySession::RunEnded& run);
    // Once a frame: the answers that came in, and what waits, sent.
    void Frame();

private:
    bool On();
    void SendNext();
    // The ended run into the queue and on its way, or unranked without a ticket.
    void Queue(const std::string& replay);
    void Read(const ScoreService::Answer& answer);
    // The ended run's end told (again); once told, or given up, the queue goes on.
    void TellEnd();
    void EndSettled();
    using Clock = std::chrono::steady_clock;

    std::string folder_;
    OnlineSettings settings_;
    RunQueue queue_;
    std::unique_ptr<ScoreService> service_;
    std::string server_;  // the address the service was made for
    uint64_t ticketAsk_ = 0;
    std::string ticket_;            // the running run's, once it came
    std::string waitingForTicket_;  // an ended run's replay while its ticket is on the way
    eng::HttpTransport transport_;
    uint64_t sendAsk_ = 0;
    std::string sending_;  // the queue's file being sent
    std::string last_;     // the queue's file of the run that ended last
    uint64_t runAsk_ = 0;
    std::string run_;  // the run whose result is asked for
    int runAsks_ = 0;
    Clock::time_point nextTry_{}, nextAsk_{};
    // The end being told: its ticket, its replay's digest, when it ended, the next try.
    std::string endTicket_, endDigest_;
    uint64_t endAsk_ = 0;
    Clock::time_point endedAt_{}, nextTell_{};
};

}  // namespace app
