#pragma once
// Player names as boards show them.

#include <string>
#include <string_view>

namespace server {

constexpr int kNameMaxCharacters = 16;

// A name is valid UTF-8, 1 to 16 characters once in Unicode NFC, with no control,
// format (zero-width, direction marks), invisible, unassigned or private-use characters,
// no space but the plain one, and none at either end. Returns "" with the NFC form in
// `out`, else why the name is refused.
std::string CheckName(std::string_view name, std::string& out);

}  // namespace server
