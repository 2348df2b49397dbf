// JsonReader: reads the JSON content files (levels/towers.json, game.json, progress.json): syntax errors with line
// and column, duplicate keys refused, and typed lookups that name the value's path when it is wrong.
#pragma once

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content_error.h"

namespace sf {

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}

  // Parses text; comments (// and /* */) are allowed. On a syntax error or a duplicate key the reader has failed.
  nlohmann::json Parse(std::string_view text);

  // Records an error at a path such as "kinds[2].power", placed where the text gives that value (a member at its
  // key; a missing member is reported at its object, whose path is given); returns false so callers can
  // `return r.Fail(...)`.
  bool Fail(const std::string& path, const std::string& message);
  bool failed() const { return !errors_.empty(); }
  std::vector<ContentError> TakeErrors() { return std::move(errors_); }

  // Reports every key of `object` that is not one of `keys`.
  void OnlyKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<const char*> keys);

  // Typed values of `object[key]`. A missing key is an error unless a fallback is given.
  std::optional<int> Int(const nlohmann::json& object, const std::string& path, const char* key, int min, int max,
                         std::optional<int> fallback = std::nullopt);
  std::optional<double> Number(const nlohmann::json& object, const std::string& path, const char* key, double min,
                               double max);
  std::optional<bool> Bool(const nlohmann::json& object, const std::string& path, const char* key);
  std::optional<std::string> String(const nlohmann::json& object, const std::string& path, const char* key);

 private:
  std::string file_;
  std::vector<ContentError> errors_;
  std::map<std::string, std::pair<int, int>> places_;  // line and column of each path, from the parsed text
};

}  // namespace sf
