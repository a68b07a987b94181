/*
 * Turns floats into text and text into floats or doubles, using the standard library's own
 * conversions where it has them and C library calls otherwise. The public functions at the end go
 * through the charconv namespace, where a feature macro decides at compile time between the std
 * functions and the fallbacks in detail. Both routes report through the same result structs, so
 * callers need not know which one ran. Failures come back as an error code with the output value
 * left alone.
 */
#include "engine/core/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {
namespace detail {
namespace {

// Writes the whole text or nothing. On success the returned pointer is one past the last
// character, and no terminating zero is added.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Floats go through strtof rather than a narrowed strtod, which would round twice and could land
// on a neighbouring float.
template <class T>
T ReadC(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <class T>
std::from_chars_result FromCharsC(const char* first, const char* last, T& value) {
    // from_chars takes no leading space or '+', and reads "0x1p3" as 0 followed by
    // "x1p3"; strtof would take all three.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    // The range need not end in a zero, which strtof and strtod rely on to stop, so they read a
    // copy.
    std::string text(first, last);
    const size_t digits = text[0] == '-' ? 1 : 0;
    // Cutting before the x keeps any sign: "-0x1p3" becomes "-0", which reads as negative zero
    // with the end pointer at the x.
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    char* end = nullptr;
    // The C functions set errno on a range error but never clear it, so an old ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    const T read = ReadC<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // The end pointer refers to the copy; its offset is carried over to the caller's text.
    const char* ptr = first + (end - text.c_str());
    // ERANGE may also accompany a subnormal result, which is still usable, so only infinity or
    // zero counts as out of range.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc()};
}

}  // namespace

// The sign comes from signbit, not a comparison, so negative zero is written as "-0".
std::to_chars_result FloatToCharsFallback(char* first, char* last, float value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");

    // The fewest significant digits that read back as the same float.
    char printed[32];
    // Nine significant digits identify any float, so the loop always leaves a text that reads back
    // exactly.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(printed, sizeof printed, "%.*e", precision - 1, double(value));
        if (std::strtof(printed, nullptr) == value) break;
    }
    // Splits the printed form into bare digits and a decimal exponent: 1500 prints as "1.5e+03",
    // giving digits "15", exponent 3 and n = 2.
    std::string digits;
    const char* p = printed + (printed[0] == '-' ? 1 : 0);
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        scientific += '.';
        scientific.append(digits, 1);
    }
    // The exponent has a sign and at least two digits, as in "1e-04".
    scientific += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) scientific += "0";
    scientific += std::to_string(magnitude);

    std::string fixed;
    // With exponent >= n - 1 no digit falls after the point. Otherwise the point goes inside the
    // digits (12.5 has digits "125" and exponent 1) or zeros go before them (0.001 has exponent
    // -3, so two zeros follow "0.").
    if (exponent >= n - 1) {
        // A whole number in fixed form is written with its exact digits (as many as
        // the shortest digits padded with zeros would take): 123456792, not 123456790.
        char whole[48];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    else
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;

    // 100000 becomes "1e+05" (five characters against six), while 0.001 ties with "1e-03" at five
    // and stays fixed.
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, float& value) {
    return FromCharsC(first, last, value);
}

std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, double& value) {
    return FromCharsC(first, last, value);
}

}  // namespace detail

// libstdc++ announces floating-point <charconv> with this macro; libc++ 13 has none.
namespace charconv {
#if defined(__cpp_lib_to_chars)
using std::from_chars;
using std::to_chars;
#else
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return detail::FloatToCharsFallback(first, last, value);
}
template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
    return detail::FloatFromCharsFallback(first, last, value);
}
#endif
}  // namespace charconv

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return charconv::to_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return charconv::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return charconv::from_chars(first, last, value);
}

}  // namespace eng
