/*
 * Turns a proposed name into its NFC form, or says why it is refused. The checks run from cheap to
 * costly and lean on each other: the byte cap makes the casts to int32_t fit, and the UTF-8 check
 * makes the conversion to UTF-16 lossless. ParseRunRequest passes the reason on in its own answer.
 */
#include "server/Names.h"

#include <cstdio>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace server {

std::string CheckName(std::string_view name, std::string& out) {
    if (name.empty()) return "the name is empty";
    // More bytes than 16 characters can take, even in NFC: refused before any work.
    if (name.size() > size_t(kNameMaxCharacters) * 4 * 3) return "the name is too long";
    // Valid UTF-8 first: ICU would replace a bad sequence and carry on.
    for (int32_t i = 0; i < int32_t(name.size());) {
        UChar32 c;
        // Moves `i` past one sequence and sets `c` negative for an ill-formed one.
        U8_NEXT(name.data(), i, int32_t(name.size()), c);
        if (c < 0) return "the name is not valid UTF-8";
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return "names cannot be checked here";
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
    const icu::UnicodeString normal = nfc->normalize(text, status);
    if (U_FAILURE(status)) return "the name cannot be normalised";
    // Counts code points, neither bytes nor UTF-16 units: "e" followed by U+0301 is one character
    // after NFC.
    const int32_t count = normal.countChar32();
    if (count < 1) return "the name is empty";
    if (count > kNameMaxCharacters)
        return "the name has " + std::to_string(count) + " characters, at most " +
               std::to_string(kNameMaxCharacters) + " are allowed";
    for (int32_t i = 0; i < normal.length();) {
        const UChar32 c = normal.char32At(i);
        const int8_t type = u_charType(c);
        // The category alone is not enough: U+3164 counts as a letter, yet it shows nothing and is
        // default-ignorable.
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_UNASSIGNED ||
            type == U_PRIVATE_USE_CHAR || type == U_SURROGATE || type == U_LINE_SEPARATOR ||
            type == U_PARAGRAPH_SEPARATOR ||
            u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
            (type == U_SPACE_SEPARATOR && c != ' ') ||
            (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) && c != ' '))
            return "the name holds a control or invisible character (U+" + [&] {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", unsigned(c));
                return std::string(hex);
            }() + ")";
        // One or two units, so a surrogate pair is read once, as a whole.
        i += U16_LENGTH(c);
    }
    if (normal.char32At(0) == ' ' || normal.char32At(normal.length() - 1) == ' ')
        return "the name begins or ends with a space";
    // toUTF8String appends, so old content must go first. On a refusal `out` is left as it was.
    out.clear();
    normal.toUTF8String(out);
    return "";
}

}  // namespace server
