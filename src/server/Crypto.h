#pragma once
// Digests and random identifiers for the score service.

#include <string>
#include <string_view>

namespace server {

// SHA-256 of `data` as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view data);
// `bytes` bytes from the kernel's random source, as hex (run ids, tickets).
std::string RandomHex(size_t bytes);
// The public key of an install: the first 32 hex digits of SHA-256 of its secret. The
// secret (the id the game makes once) is never stored or logged; boards, ranks and the
// admin command name installs by this key.
std::string InstallKey(std::string_view secret);

}  // namespace server
