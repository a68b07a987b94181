#pragma once
// The install's public key: what names this install's runs on the boards, made from its
// secret (OnlineSettings::install) by the service's rule, the first 32 hex digits of the
// secret's SHA-256. Worked out here so that the boards can find the player's own entry
// without asking the service for a ticket (a daily ticket is one of the day's runs).

#include <string>
#include <string_view>

// The SHA-256 digest of `data` in lower-case hex (64 digits).
std::string Sha256Hex(std::string_view data);
// "" for an empty secret (online scores never turned on).
std::string InstallKeyOf(std::string_view secret);
