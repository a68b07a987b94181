/*
 * Turns the game's questions into HTTP requests and the responses into plain answers. Each asking
 * method builds a request and passes it through Send, which notes the client's id with the kind of
 * question in `kinds_`. Poll takes the finished responses, finds the kind by id and lets Read
 * interpret the body, since a response alone does not say what was asked. The caller matches an
 * answer to its question by the id it was given.
 */
#include "game/ScoreService.h"

#include "game/OnlineSettings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Only letters, digits, '-' and '_' go into a path: an id from an answer cannot turn the
// request into another one.
bool IsPathSafe(const std::string& id) {
    // The cast to unsigned char matters: isalnum is undefined for a negative char, as a byte above
    // 127 can be.
    return !id.empty() && id.size() <= 128 &&
           std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// A missing key and a value of another type both give "". The contains test must come first,
// because operator[] on a const json may not be used with an absent key.
std::string Text(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// An id the API gives as a string or a number.
std::string Id(const json& j, const char* key) {
    if (!j.contains(key)) return "";
    if (j[key].is_string()) return j[key].get<std::string>();
    // A numeric 42 becomes "42", so the rest of the code handles one type of id.
    if (j[key].is_number_integer()) return std::to_string(j[key].get<int64_t>());
    return "";
}

// `out` is left untouched on false. A number written as 12.0 is a float to the parser and does not
// count.
bool Number(const json& j, const char* key, int64_t& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    out = j[key].get<int64_t>();
    return true;
}

// The name may be empty but must be a string, which Text alone cannot tell; hence the test at the
// end. The run's id may be missing and is then "".
bool ReadEntry(const json& j, ScoreService::Entry& e) {
    if (!j.is_object()) return false;
    e.name = Text(j, "name");
    e.run = Id(j, "run");
    return Number(j, "rank", e.rank) && Number(j, "score", e.score) &&
           Number(j, "level", e.level) && j.contains("name") && j["name"].is_string();
}

}  // namespace

ScoreService::ScoreService(std::string server, std::string install,
                           std::unique_ptr<eng::HttpClient> client)
    : server_(std::move(server)), install_(std::move(install)), client_(std::move(client)) {}

// The kind is kept until Poll meets the id again, so every request must go through here: Poll
// skips a response whose id is not in `kinds_`.
uint64_t ScoreService::Send(Kind kind, eng::HttpRequest request) {
    const uint64_t id = client_->Send(std::move(request));
    kinds_.emplace_back(id, kind);
    return id;
}

uint64_t ScoreService::AskTicket(const std::string& board) {
    const json body = {{"install", install_}, {"board", board}};
    return Send(Kind::Ticket, {"POST", server_ + "/v1/tickets", body.dump(), {}});
}

uint64_t ScoreService::SendRun(const std::string& replay, const std::string& ticket,
                               const std::string& name) {
    json body = {{"install", install_}, {"name", name}, {"replay", replay}};
    // A run without a ticket leaves the key out of the body altogether, rather than sending an
    // empty one.
    if (!ticket.empty()) body["ticket"] = ticket;
    return Send(Kind::Send, {"POST", server_ + "/v1/runs", body.dump(), {}});
}

uint64_t ScoreService::TellEnd(const std::string& ticket, const std::string& digest) {
    const std::string safe = IsPathSafe(ticket) ? ticket : "invalid";
    const json body = {{"install", install_}, {"digest", digest}};
    return Send(Kind::End, {"POST", server_ + "/v1/tickets/" + safe + "/end", body.dump(), {}});
}

uint64_t ScoreService::AskRun(const std::string& run) {
    // An id that could change the request is asked as one that does not exist.
    const std::string safe = IsPathSafe(run) ? run : "invalid";
    return Send(Kind::Run, {"GET", server_ + "/v1/runs/" + safe, "", {}});
}

uint64_t ScoreService::AskBoard(const std::string& board, const std::string& installKey,
                                int limit) {
    // Any name but "daily" asks for the hardcore board, so the caller's text never reaches the
    // address.
    const std::string safe = board == "daily" ? "daily" : "hardcore";
    std::string url =
        server_ + "/v1/boards/" + safe + "?limit=" + std::to_string(std::clamp(limit, 1, 100));
    // An empty key fails IsPathSafe too, so the parameter is simply left out. A limit of 500 with
    // no key ends in "?limit=100".
    if (IsPathSafe(installKey)) url += "&install=" + installKey;
    return Send(Kind::Board, {"GET", url, "", {}});
}

uint64_t ScoreService::AskReplay(const std::string& run) {
    const std::string safe = IsPathSafe(run) ? run : "invalid";
    return Send(Kind::Replay, {"GET", server_ + "/v1/runs/" + safe + "/replay", "", {}});
}

uint64_t ScoreService::ForgetInstall() {
    // The address carries the key derived from the secret, and the secret itself goes in the
    // header.
    const std::string key = OnlineSettings::InstallKeyOf(install_);
    return Send(
        Kind::Forget,
        {"DELETE", server_ + "/v1/installs/" + key, "", {{"Authorization", "Bearer " + install_}}});
}

std::vector<ScoreService::Answer> ScoreService::Poll() {
    std::vector<Answer> answers;
    for (auto& [id, response] : client_->TakeFinished()) {
        // `id = id` makes a copy for the lambda, as C++17 does not let it capture a structured
        // binding by name.
        auto it = std::find_if(kinds_.begin(), kinds_.end(),
                               [id = id](const auto& k) { return k.first == id; });
        if (it == kinds_.end()) continue;
        Answer a = Read(it->second, response);
        a.id = id;
        // The entry goes only after Read has used its kind; `it` is invalid from here on.
        kinds_.erase(it);
        answers.push_back(std::move(a));
    }
    return answers;
}

// The order of the tests matters: no response at all, then a replay's plain text, then a busy
// service, and only then JSON. Reading JSON first would fail on a replay.
ScoreService::Answer ScoreService::Read(Kind kind, const eng::HttpResponse& response) {
    Answer a;
    if (!response.error.empty() || response.status == 0) {
        a.outcome = Outcome::Unreachable;
        a.reason = response.error;
        return a;
    }
    // A replay comes as its own text, not as JSON.
    if (kind == Kind::Replay && response.status >= 200 && response.status < 300) {
        // rfind with position 0 looks at the start only, so this is a prefix test that does not
        // search the whole body.
        if (response.body.rfind("velkaro-replay ", 0) != 0) {
            a.outcome = Outcome::BadAnswer;
            a.reason = "not a replay";
            return a;
        }
        a.outcome = Outcome::Done;
        a.replay = response.body;
        return a;
    }
    // A service being restarted or too busy (a proxy's 5xx, its own rate limit's 429) has
    // not judged the request: asked again later, it may well be answered.
    if (response.status == 429 || response.status >= 500) {
        a.outcome = Outcome::Unreachable;
        a.reason = "HTTP " + std::to_string(response.status);
        return a;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw; is_object is
    // false for it, which the tests below rely on.
    const json j = json::parse(response.body, nullptr, false);
    if (response.status >= 400) {
        a.outcome = Outcome::Refused;
        a.reason = j.is_object() ? Text(j, "error") : "";
        // A 404 without an "error" text gets the reason "HTTP 404", so a refusal has a reason to
        // show.
        if (a.reason.empty()) a.reason = "HTTP " + std::to_string(response.status);
        return a;
    }
    // Nothing of an answer that is not the API's is kept.
    auto Bad = [](std::string why) {
        Answer bad;
        bad.outcome = Outcome::BadAnswer;
        bad.reason = std::move(why);
        return bad;
    };
    // A redirect that reaches this point, such as a 302, ends here as well, even with a JSON body.
    if (response.status < 200 || response.status >= 300 || !j.is_object()) {
        return Bad("HTTP " + std::to_string(response.status) + " without the API's JSON");
    }
    switch (kind) {
        case Kind::Ticket:
            a.ticket = Id(j, "ticket");
            a.installKey = Text(j, "install_key");
            if (a.ticket.empty()) return Bad("no ticket");
            break;
        case Kind::Send:
            a.run = Id(j, "run");
            // The id is checked on arrival because AskRun and AskReplay later put it into a path.
            if (!IsPathSafe(a.run)) return Bad("no run id");
            break;
        case Kind::Run:
            a.status = Text(j, "status");
            if (a.status == "verified") {
                a.unranked = Text(j, "unranked");
                a.detail = Text(j, "detail");
                // The rank is required only when `unranked` is empty; otherwise it stays 0.
                if (!Number(j, "score", a.score) || !Number(j, "level", a.level) ||
                    (a.unranked.empty() && !Number(j, "rank", a.rank)))
                    return Bad("a verified run without its score");
            } else if (a.status == "rejected") {
                a.reason = Text(j, "reason");
                a.detail = Text(j, "detail");
            } else if (a.status != "pending") {
                return Bad("no such status");
            }
            break;
        case Kind::Replay:
            break;  // read above
        case Kind::End:
            break;  // {"ended": MS}: nothing the game needs
        case Kind::Forget:
            // {"forgotten": KEY, "runs": N}: how many runs went.
            if (!Number(j, "runs", a.score)) return Bad("no count of the runs removed");
            break;
        case Kind::Board: {
            if (!j.contains("entries") || !j["entries"].is_array()) return Bad("no entries");
            for (const json& e : j["entries"]) {
                // Matches the highest limit AskBoard sends; further entries are ignored, not
                // treated as an error.
                if (a.entries.size() == 100) break;
                Entry entry;
                if (!ReadEntry(e, entry)) return Bad("a bad entry");
                a.entries.push_back(std::move(entry));
            }
            // An absent or null "you" leaves `a.you` empty, while a malformed one spoils the whole
            // answer.
            if (j.contains("you") && !j["you"].is_null()) {
                Entry you;
                if (!ReadEntry(j["you"], you)) return Bad("a bad entry");
                a.you = std::move(you);
            }
            break;
        }
    }
    // Set last, since a new Answer starts as Unreachable and becomes Done only when its kind's
    // checks have passed.
    a.outcome = Outcome::Done;
    return a;
}
