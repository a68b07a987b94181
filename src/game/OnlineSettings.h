#pragma once
// The player's choice about online scores, in a file of its own in the data folder
// (online.json, readable by the player alone): whether they are on (off until the player
// turns them on), the name shown on the boards, the service's address and the install's
// secret. It is not in preferences.json because a recorded replay carries the preferences,
// and a replay is what a run sends: the secret must never travel in one.
//
// Off, nothing is sent, ever: the secret is made only when the player first turns them on.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Context.h"

class OnlineSettings {
public:
    static constexpr const char* FileName = "online.json";
    static constexpr const char* DefaultServer = "https://scores.velkaro.com";
    // A name is 1 to 16 characters (as the service counts them).
    static constexpr size_t MaxNameCharacters = 16;

    bool enabled = false;
    std::string name;                    // empty until proposed or entered
    std::string server = DefaultServer;  // http or https, without a trailing slash
    std::string install;                 // 64 hex digits once made; empty before

    // The settings kept in `folder`; the defaults when there is none. A damaged file (not
    // JSON, a wrong type, a bad name, address or secret) is logged, moved aside as
    // online.json.damaged, and the defaults hold: online scores stay off.
    static OnlineSettings Load(const std::string& folder);
    // Writes the file atomically (mode 0600). False with `error` set when it could not be.
    bool Save(const std::string& folder, std::string& error) const;

    // Turns online scores on: the install's secret is made when there is none, and a call
    // sign is proposed when no name is set.
    void TurnOn();

    // The address this session sends to: `--server URL` when given, else the setting.
    std::string Server() const {
        return Here()._sessionServer.empty() ? server : Here()._sessionServer;
    }
    // `--server URL` for this session (checked by CheckServer; "" for none). Not saved.
    static void SetSessionServer(std::string url) { Here()._sessionServer = std::move(url); }

    // A fresh secret in the place of the old one (after the service forgot this install: the
    // runs sent from here on are not linked to the forgotten ones). The name stays.
    void RenewSecret();
    // The public key of an install: the first 32 hex digits of SHA-256 of its secret, as the
    // service names it (boards, "forget me"); "" for no secret (online scores never on).
    static std::string InstallKeyOf(std::string_view secret);

    // A call sign made from the secret ("Vega-27"): the same install proposes the same one.
    static std::string ProposeCallSign(std::string_view secret);
    // "" when `url` is an address the game may send to (http:// or https://, a host, at most
    // 200 characters, no space, control character, quote or backslash); else why not.
    static std::string CheckServer(std::string_view url);
    // Why a name cannot stand on a board, as the score service counts and refuses it.
    enum class NameProblem {
        None,
        Empty,
        TooLong,    // more than MaxNameCharacters code points
        NotText,    // not valid UTF-8, or a control character
        Invisible,  // a format, invisible or private-use character, or a space but U+0020
        EdgeSpace,  // a space at either end
    };
    // The service's rule, as far as it can be kept without its Unicode tables: the service
    // also puts the name in NFC (which may make it shorter) and refuses unassigned
    // characters, so a name this passes may still be refused there, never the other way.
    static NameProblem NameProblemOf(std::string_view name);
    // "" when `name` can stand on a board; else why not, in English (for the log).
    static std::string CheckName(std::string_view name);

    // Called with the file's path after every save that wrote it (the browser build stores
    // it in IndexedDB at once, as it does the preferences); null for none.
    static void SetAfterSave(void (*afterSave)(const std::string& path)) { _afterSave = afterSave; }

private:
    // The state of the current game (see Context.h).
    struct State {
        std::string _sessionServer{};
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
    static inline void (*_afterSave)(const std::string& path) = nullptr;
};
