/*
 * Both public parsers share one template, which picks from_chars or the C library at compile time.
 * On either path a number counts only when the whole text was read and the value is finite.
 */
#include "platform/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sf {

namespace number_text_detail {

std::optional<double> ParseWithCLibrary(std::string_view text, bool asFloat) {
  if (text.empty()) return std::nullopt;
  // strtod also takes leading spaces, a '+' and hexadecimal, which from_chars refuses.
  const char first = text.front();
  if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
  // "0x10" passes the first-character test, and strtod would read it as 16.
  if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  errno = 0;
  // strtof rounds straight to float and reports a float's range: "1e39" fails as a float but is
  // fine as a double.
  const double v = asFloat ? static_cast<double>(std::strtof(copy.c_str(), &end)) : std::strtod(copy.c_str(), &end);
  // The end check refuses trailing text and an embedded zero byte; isfinite refuses "-inf", which
  // the first-character test lets through.
  if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace number_text_detail

namespace {

template <class T>
std::optional<T> Parse(std::string_view text) {
#if defined(__cpp_lib_to_chars)
  T v = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
#else
  const auto v = number_text_detail::ParseWithCLibrary(text, sizeof(T) == sizeof(float));
  if (!v) return std::nullopt;
  return static_cast<T>(*v);
#endif
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }

}  // namespace sf
