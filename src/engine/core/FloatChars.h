#pragma once
// Floats to text and back without the locale: the shortest text that reads back as
// the same float, as std::to_chars writes it, and std::from_chars's reading.
//
// Standard libraries without floating-point <charconv> (the browser build's libc++)
// get the same results from the C library: the shortest digits are found by printing
// with growing precision until the text reads back exactly, then written in fixed or
// scientific form, whichever is shorter (fixed on a tie). Both paths are built on
// every platform so that the tests can hold the fallback to the standard's output.

#include <charconv>
#include <type_traits>

namespace eng {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// std::from_chars for integers, FloatFromChars for floats and doubles: one call for
// code that reads numbers of several types.
template <class T>
std::from_chars_result NumberFromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>)
        return FloatFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

namespace detail {
std::to_chars_result FloatToCharsFallback(char* first, char* last, float value);
std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, float& value);
std::from_chars_result FloatFromCharsFallback(const char* first, const char* last, double& value);
}  // namespace detail

}  // namespace eng
