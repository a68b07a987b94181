/*
 * Reads a database value as the type the caller wants, converting between integer and text, with
 * null giving 0 or an empty string.
 */
#include "server/Db.h"

#include <charconv>

namespace server {

int64_t AsInt(const Value& value) {
    if (const int64_t* i = std::get_if<int64_t>(&value)) return *i;
    if (const std::string* s = std::get_if<std::string>(&value)) {
        int64_t out = 0;
        // Takes the leading number only ("12ab" gives 12); no digits or an overflow leave 0.
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

std::string AsText(const Value& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    return "";
}

bool IsNull(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

}  // namespace server
