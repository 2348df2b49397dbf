#include "platform/json_reader.h"

#include <cmath>
#include <set>

namespace sf {

namespace {

std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

const char* TypeName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  return "an object";
}

}  // namespace

nlohmann::json JsonReader::Parse(std::string_view text) {
  // Duplicate keys would silently keep the last value; track the keys of each open object to refuse them.
  std::vector<std::set<std::string>> open;
  std::vector<std::string> duplicates;
  auto callback = [&](int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start)
      open.emplace_back();
    else if (event == E::object_end && !open.empty())
      open.pop_back();
    else if (event == E::key && !open.empty() && parsed.is_string()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!open.back().insert(key).second) duplicates.push_back(key);
    }
    return true;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and points at the character that could not be read.
    const size_t at = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n')
        line++, column = 1;
      else
        column++;
    }
    std::string what = e.what();
    if (size_t p = what.find(": "); p != std::string::npos && what.find("column") < p)
      what = what.substr(p + 2);
    else if (size_t q = what.find("] "); q != std::string::npos)
      what = what.substr(q + 2);
    errors_.push_back({file_, line, column, "not valid JSON: " + what});
    return nullptr;
  }
  for (const auto& key : duplicates)
    errors_.push_back({file_, 0, 0, "the key \"" + key + "\" is given twice in one object"});
  return j;
}

bool JsonReader::Fail(const std::string& path, const std::string& message) {
  errors_.push_back({file_, 0, 0, path.empty() ? message : path + ": " + message});
  return false;
}

void JsonReader::OnlyKeys(const nlohmann::json& object, const std::string& path,
                          std::initializer_list<const char*> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    std::string list;
    for (const char* k : keys) {
      known = known || key == k;
      list += list.empty() ? "" : ", ";
      list += k;
    }
    if (!known) Fail(Join(path, key.c_str()), "unknown key; expected " + list);
  }
}

std::optional<int> JsonReader::Int(const nlohmann::json& object, const std::string& path, const char* key, int min,
                                   int max, std::optional<int> fallback) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (!fallback) Fail(path, std::string("expected \"") + key + "\"");
    return fallback;
  }
  const std::string at = Join(path, key);
  if (!it->is_number_integer()) {
    Fail(at, std::string("expected a whole number, not ") + TypeName(*it));
    return std::nullopt;
  }
  const double v = it->get<double>();
  if (v < min || v > max) {
    Fail(at, "expected " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return static_cast<int>(it->get<long long>());
}

std::optional<double> JsonReader::Number(const nlohmann::json& object, const std::string& path, const char* key,
                                         double min, double max) {
  const auto it = object.find(key);
  if (it == object.end()) {
    Fail(path, std::string("expected \"") + key + "\"");
    return std::nullopt;
  }
  const std::string at = Join(path, key);
  if (!it->is_number()) {
    Fail(at, std::string("expected a number, not ") + TypeName(*it));
    return std::nullopt;
  }
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < min || v > max) {
    Fail(at, "expected a number from " + nlohmann::json(min).dump() + " to " + nlohmann::json(max).dump());
    return std::nullopt;
  }
  return v;
}

std::optional<bool> JsonReader::Bool(const nlohmann::json& object, const std::string& path, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) {
    Fail(path, std::string("expected \"") + key + "\"");
    return std::nullopt;
  }
  if (!it->is_boolean()) {
    Fail(Join(path, key), std::string("expected true or false, not ") + TypeName(*it));
    return std::nullopt;
  }
  return it->get<bool>();
}

std::optional<std::string> JsonReader::String(const nlohmann::json& object, const std::string& path, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) {
    Fail(path, std::string("expected \"") + key + "\"");
    return std::nullopt;
  }
  if (!it->is_string()) {
    Fail(Join(path, key), std::string("expected a text, not ") + TypeName(*it));
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace sf
