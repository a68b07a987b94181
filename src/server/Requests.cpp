/*
 * Turns request bodies and query values into checked fields, and computes the digest that
 * identifies a replay. Each parser goes through ReadObject for size, syntax and member types, then
 * through Member for the fields it needs, then applies the rules for each field, and stops at the
 * first failure. `out` may be partly filled by then, so it counts only when the returned string is
 * empty.
 */
#include "server/Requests.h"

#include <algorithm>

#include <charconv>

#include <nlohmann/json.hpp>

#include "server/Crypto.h"
#include "server/Names.h"
#include "server/Verify.h"

namespace server {
namespace {

using nlohmann::json;

// A JSON object of string members only, each of which is read once.
std::string ReadObject(std::string_view body, json& out) {
    if (body.size() > kMaxRequestBytes) return "the request is too large";
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    out = json::parse(body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) return "the body is not a JSON object";
    for (auto it = out.begin(); it != out.end(); ++it)
        if (!it.value().is_string()) return "'" + it.key() + "' must be a string";
    return "";
}

std::string Member(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return std::string("'") + name + "' is missing";
    // This cannot fail on the type, as ReadObject has refused any object with a member that is not
    // a string.
    out = it->get<std::string>();
    return "";
}

}  // namespace

bool IsInstallSecret(std::string_view secret) {
    if (secret.size() < 16 || secret.size() > 128) return false;
    for (char c : secret)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

bool IsId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string ParseTicketRequest(std::string_view body, TicketRequest& out) {
    json object;
    if (std::string bad = ReadObject(body, object); !bad.empty()) return bad;
    std::string board;
    if (std::string bad = Member(object, "install", out.install); !bad.empty()) return bad;
    if (std::string bad = Member(object, "board", board); !bad.empty()) return bad;
    if (!IsInstallSecret(out.install))
        return "'install' must be 16 to 128 letters, digits, '-' or '_'";
    const auto which = BoardFromName(board);
    if (!which) return "'board' must be \"hardcore\" or \"daily\"";
    out.board = *which;
    return "";
}

std::string ParseRunRequest(std::string_view body, RunRequest& out) {
    json object;
    if (std::string bad = ReadObject(body, object); !bad.empty()) return bad;
    for (auto [name, field] : {std::pair{"replay", &out.replay}, std::pair{"ticket", &out.ticket},
                               std::pair{"name", &out.name}, std::pair{"install", &out.install}})
        if (std::string bad = Member(object, name, *field); !bad.empty()) return bad;
    if (!IsInstallSecret(out.install))
        return "'install' must be 16 to 128 letters, digits, '-' or '_'";
    if (!IsId(out.ticket)) return "'ticket' is not a ticket";
    if (out.replay.size() > kMaxReplayBytes)
        return "the replay is larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
    // A NUL would cut the text short wherever it travels as a C string, as the parameters in
    // PgTx::Exec do.
    if (out.replay.find('\0') != std::string::npos) return "the replay holds a NUL byte";
    // A separate string for the result, since the view given to CheckName points into out.name.
    std::string name;
    if (std::string bad = CheckName(out.name, name); !bad.empty()) return "name refused: " + bad;
    out.name = std::move(name);
    return "";
}

std::string ParseEndRequest(std::string_view body, EndRequest& out) {
    json object;
    if (std::string bad = ReadObject(body, object); !bad.empty()) return bad;
    for (auto [name, field] :
         {std::pair{"install", &out.install}, std::pair{"digest", &out.digest}})
        if (std::string bad = Member(object, name, *field); !bad.empty()) return bad;
    if (!IsInstallSecret(out.install))
        return "'install' must be 16 to 128 letters, digits, '-' or '_'";
    // all_of also holds for an empty string; the length test below refuses that one.
    const bool hex = std::all_of(out.digest.begin(), out.digest.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (out.digest.size() != 64 || !hex) return "'digest' must be 64 lowercase hex digits";
    return "";
}

// Rewrites the replay line by line, words joined by single spaces and each kept line ended by a
// newline, and hashes the result. "# note\n a  b\r\n\nc" becomes "a b\nc\n", so a final newline
// makes no difference either. The order of lines and the words themselves still count.
std::string ReplayDigest(std::string_view replay) {
    std::string canonical;
    canonical.reserve(replay.size());
    size_t start = 0;
    while (start < replay.size()) {
        size_t end = replay.find('\n', start);
        if (end == std::string_view::npos) end = replay.size();
        std::string_view line = replay.substr(start, end - start);
        start = end + 1;
        std::string words;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' ||
                                       line[i] == '\v' || line[i] == '\f'))
                ++i;
            const size_t from = i;
            while (i < line.size() && !(line[i] == ' ' || line[i] == '\t' || line[i] == '\r' ||
                                        line[i] == '\v' || line[i] == '\f'))
                ++i;
            if (i > from) {
                // A comment is a line whose first word starts with '#'. Further along, as in "a
                // #b", the '#' is data and stays.
                if (words.empty() && line[from] == '#') break;
                if (!words.empty()) words += ' ';
                words.append(line.substr(from, i - from));
            }
        }
        if (words.empty()) continue;
        canonical += words;
        canonical += '\n';
    }
    return Sha256Hex(canonical);
}

std::optional<int64_t> QueryNumber(std::string_view text, int64_t max) {
    int64_t value = 0;
    // Twelve digits fit easily in int64_t, so the conversion below cannot overflow.
    if (text.empty() || text.size() > 12) return std::nullopt;
    // from_chars accepts no leading space or '+', and an early stop means trailing text, as in
    // "12x". It does accept a minus sign, so "-5" is left for the range test to refuse.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

}  // namespace server
