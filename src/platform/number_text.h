// Floating-point numbers read from text, the same way with every standard library: std::from_chars where it reads
// them, else the C library under from_chars' rules (the WebAssembly toolchain's libc++ has only the integer one).
// TextReader reads the numbers of the game's files through here.
#pragma once

#include <optional>
#include <string_view>

namespace sf {

// The finite number that is the whole of `text`: no spaces, no leading '+', no hexadecimal; nullopt otherwise
// (also when it does not fit the type).
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

namespace number_text_detail {
// The C library's reading with from_chars' rules on top: what the two functions above use where the standard library
// lacks floating-point from_chars. Declared here so tests can hold both ways to the same cases.
std::optional<double> ParseWithCLibrary(std::string_view text, bool asFloat);
}  // namespace number_text_detail

}  // namespace sf
