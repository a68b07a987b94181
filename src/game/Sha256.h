#pragma once
// SHA-256 (FIPS 180-4), for the one place the game needs a digest: the public key of its
// install, which names it to the score service (OnlineSettings::InstallKeyOf).

#include <string>
#include <string_view>

// The digest of `data` as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view data);
