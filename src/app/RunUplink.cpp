#include "app/RunUplink.h"

#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/RunResult.h"
#include "game/Sha256.h"

namespace app {
namespace {

// How long a failed send waits before the queue is tried again, and how often (and how many
// times) a sent run's result is asked for while the service verifies it.
constexpr auto kRetry = std::chrono::seconds(5);
constexpr auto kAskEvery = std::chrono::seconds(2);
constexpr int kMaxAsks = 150;
// A run's end is told for this long after it ended, and no longer: told later it would hold
// the run to a moment the run did not end at. Well inside the service's slack of 10 s.
constexpr auto kTellFor = std::chrono::seconds(5);
constexpr auto kTellEvery = std::chrono::milliseconds(500);

std::string Outbox(const std::string& folder) {
    return (std::filesystem::path(folder) / "outbox").string();
}

}  // namespace

RunUplink::RunUplink(std::string folder, eng::HttpTransport transport)
    : folder_(std::move(folder)), queue_(Outbox(folder_)), transport_(std::move(transport)) {
    // What waits from an earlier session goes now.
    if (On() && !queue_.Waiting().empty()) SendNext();
}

bool RunUplink::On() {
    settings_ = OnlineSettings::Load(folder_);
    if (!settings_.enabled || settings_.install.empty()) return false;
    if (!service_ || server_ != settings_.Server()) {
        server_ = settings_.Server();
        service_ = std::make_unique<ScoreService>(
            server_, settings_.install,
            // None given: the platform's own (fetch in the browser, libcurl on the desktop).
            transport_ ? std::make_unique<eng::HttpClient>(eng::HttpLimits{}, transport_)
                       : std::make_unique<eng::HttpClient>(eng::HttpLimits{}));
    }
    return true;
}

void RunUplink::Started(const ReplaySession::RunStarted& run) {
    if (!waitingForTicket_.empty()) {
        waitingForTicket_.clear();
        eng::Log::Write(
            "online: the last run's ticket did not come before the next run; it "
            "is unranked");
    }
    ticket_.clear();
    ticketAsk_ = 0;
    if (!On()) return;
    ticketAsk_ = service_->AskTicket(run.daily ? "daily" : "hardcore");
}

void RunUplink::Ended(const ReplaySession::RunEnded& run) {
    RunResult::Last() = {};
    if (ticket_.empty() && ticketAsk_ != 0) {
        // Its ticket is still on the way (a short run, a slow network): the run waits for it.
        waitingForTicket_ = run.replay;
        RunResult::Last().state = RunResult::State::Sending;
        return;
    }
    Queue(run.replay);
}

void RunUplink::Queue(const std::string& replay) {
    RunResult& result = RunResult::Last();
    if (ticket_.empty()) {
        // Started offline (or the service never answered): no ticket, no rank.
        result.state = RunResult::State::Unranked;
        ticketAsk_ = 0;
        eng::Log::Write("online: the run has no ticket (started offline); it is unranked");
        return;
    }
    const nlohmann::json entry = {{"ticket", ticket_}, {"replay", replay}};
    endTicket_ = std::exchange(ticket_, {});
    endDigest_ = Sha256Hex(replay);
    endedAt_ = Clock::now();
    std::string error;
    if (!queue_.Add(entry.dump(), error)) {
        eng::Log::Warn("online: the run is not kept to be sent (" + error + ")");
        result.state = RunResult::State::Rejected;
        result.reason = error;
        return;
    }
    const std::vector<std::string> waiting = queue_.Waiting();
    last_ = waiting.empty() ? "" : waiting.back();  // the newest: this one
    result.state = RunResult::State::Sending;
    if (On())
        TellEnd();
    else
        EndSettled();
}

void RunUplink::TellEnd() {
    nextTell_ = Clock::now() + kTellEvery;
    endAsk_ = service_->TellEnd(endTicket_, endDigest_);
}

void RunUplink::EndSettled() {
    endTicket_.clear();
    endAsk_ = 0;
    if (sendAsk_ != 0) return;
    if (On())
        SendNext();
    else if (!last_.empty())
        RunResult::Last().state = RunResult::State::Later;
}

void RunUplink::SendNext() {
    // A run goes once its end is told (or could not be): sent before, it would be held to
    // the clock at its sending.
    if (!endTicket_.empty()) return;
    for (const std::string& file : queue_.Waiting()) {
        const nlohmann::json entry = nlohmann::json::parse(queue_.Read(file), nullptr, false);
        if (!entry.is_object() || !entry.contains("ticket") || !entry["ticket"].is_string() ||
            !entry.contains("replay") || !entry["replay"].is_string()) {
            eng::Log::Warn("online: a queued run is damaged; it is dropped");
            queue_.Remove(file);
            continue;
        }
        sending_ = file;
        sendAsk_ = service_->SendRun(entry["replay"].get<std::string>(),
                                     entry["ticket"].get<std::string>(), settings_.name);
        return;
    }
}

void RunUplink::Frame() {
    if (!service_) return;
    for (const ScoreService::Answer& answer : service_->Poll()) Read(answer);
    const auto now = Clock::now();
    if (sendAsk_ == 0 && !sending_.empty()) sending_.clear();
    if (!endTicket_.empty() && endAsk_ == 0 && now >= nextTell_) {
        if (now - endedAt_ < kTellFor && On()) {
            TellEnd();
        } else {
            eng::Log::Write("online: the run's end could not be told to the service");
            EndSettled();
        }
    }
    if (sendAsk_ == 0 && nextTry_ != Clock::time_point{} && now >= nextTry_) {
        nextTry_ = {};
        if (On()) SendNext();
    }
    if (!run_.empty() && runAsk_ == 0 && now >= nextAsk_) {
        if (++runAsks_ > kMaxAsks)
            run_.clear();
        else
            runAsk_ = service_->AskRun(run_);
    }
}

void RunUplink::Read(const ScoreService::Answer& a) {
    RunResult& result = RunResult::Last();
    const bool reached =
        a.outcome == ScoreService::Outcome::Done || a.outcome == ScoreService::Outcome::Refused;
    if (a.id != 0 && a.id == endAsk_) {
        endAsk_ = 0;
        if (a.outcome == ScoreService::Outcome::Done) {
            eng::Log::Write("online: the run's end is told");
            EndSettled();
        } else if (a.outcome != ScoreService::Outcome::Unreachable) {
            // Refused (a ticket it does not know, say): the run goes as it is.
            eng::Log::Write("online: the service did not take the run's end: " + a.reason);
            EndSettled();
        } else {
            eng::Log::Write("online: the service cannot be reached (" + a.reason +
                            "); the run's end is told again");
        }
        return;
    }
    if (a.id == ticketAsk_) {
        ticketAsk_ = 0;
        if (a.outcome == ScoreService::Outcome::Done) {
            ticket_ = a.ticket;
            eng::Log::Write("online: the run has its ticket");
        }
        if (!waitingForTicket_.empty()) Queue(std::exchange(waitingForTicket_, {}));
    } else if (a.id == sendAsk_) {
        sendAsk_ = 0;
        // The run the screen shows is the one that ended last; earlier ones just go.
        const bool mine = !sending_.empty() && sending_ == last_;
        if (!reached) {
            // Kept in the queue; tried again in a while, or when the service next answers.
            if (mine) result.state = RunResult::State::Later;
            eng::Log::Write("online: the service cannot be reached (" + a.reason +
                            "); the run waits to be sent");
            nextTry_ = Clock::now() + kRetry;
            return;
        }
        queue_.Remove(sending_);
        sending_.clear();
        if (a.outcome == ScoreService::Outcome::Done) {
            if (mine) {
                run_ = a.run;
                runAsks_ = 0;
                nextAsk_ = Clock::now();
            }
        } else {
            eng::Log::Write("online: the service refused the run: " + a.reason);
            if (mine) {
                result.state = RunResult::State::Rejected;
                result.reason = a.reason;
            }
        }
        if (!queue_.Waiting().empty()) SendNext();
    } else if (a.id == runAsk_) {
        runAsk_ = 0;
        nextAsk_ = Clock::now() + kAskEvery;
        if (a.outcome != ScoreService::Outcome::Done) return;
        if (a.status == "verified" && !a.unranked.empty()) {
            result.state = RunResult::State::Unranked;
            result.reason = a.unranked;
            eng::Log::Write("online: the run is verified but unranked: score " +
                            std::to_string(a.score) + " (" + a.detail + ")");
            run_.clear();
        } else if (a.status == "verified") {
            result.state = RunResult::State::Verified;
            result.rank = a.rank;
            eng::Log::Write("online: the run is verified: score " + std::to_string(a.score) +
                            ", rank " + std::to_string(a.rank));
            run_.clear();
        } else if (a.status == "rejected") {
            result.state = RunResult::State::Rejected;
            result.reason = a.reason;  // told in the player's language (RunResultTexts)
            eng::Log::Write("online: the run is rejected: " + a.reason + " (" + a.detail + ")");
            run_.clear();
        }
    }
    // The service answers again: what waits goes now.
    if (reached && sendAsk_ == 0 && nextTry_ != Clock::time_point{}) {
        nextTry_ = {};
        if (!queue_.Waiting().empty()) SendNext();
    }
}

}  // namespace app
