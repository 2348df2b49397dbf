#include "platform/json_reader.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace sf {

namespace {

// Has to build paths exactly as JsonPlaces::Value does, or Fail finds no place for them:
// "kinds[2]" and "power" give "kinds[2].power", an empty path just "power".
std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

const char* TypeName(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  return "an object";
}

// Where the values of a valid JSON text stand, by path ("kinds[2].power"; "" the whole text): a member at its key, an
// element and the whole text at their first character; and the keys given twice in one object, at their second copy.
class JsonPlaces {
 public:
  // The whole scan runs here. It expects text the parser has accepted and checks no syntax itself;
  // s_ only views that text.
  explicit JsonPlaces(std::string_view text) : s_(text) {
    Skip();
    Value("");
  }
  std::map<std::string, std::pair<int, int>> places;
  std::vector<std::pair<std::string, std::pair<int, int>>> duplicates;

 private:
  bool More() const { return i_ < s_.size(); }
  char Peek() const { return More() ? s_[i_] : '\0'; }
  std::pair<int, int> Here() const { return {line_, column_}; }
  // A line feed starts a new line and any other byte takes one column, as in Parse's own count. At
  // the end of the text this does nothing.
  void Advance() {
    if (!More()) return;
    if (s_[i_] == '\n')
      ++line_, column_ = 1;
    else
      ++column_;
    ++i_;
  }
  // Blanks and comments.
  void Skip() {
    while (More()) {
      if (std::isspace(static_cast<unsigned char>(Peek()))) {
        Advance();
      } else if (s_.substr(i_, 2) == "//") {
        // Ends where the parser ends it: a line feed, a carriage return or a NUL.
        while (More() && Peek() != '\n' && Peek() != '\r' && Peek() != '\0') Advance();
      } else if (s_.substr(i_, 2) == "/*") {
        Advance(), Advance();
        while (More() && s_.substr(i_, 2) != "*/") Advance();
        Advance(), Advance();
      } else {
        return;
      }
    }
  }
  // A string token; escapes other than \uXXXX are read as the character they stand for.
  std::string String() {
    std::string out;
    Advance();  // the opening quote
    while (More() && Peek() != '"') {
      if (Peek() == '\\') {
        Advance();
        const char e = Peek();
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
        // The u was just appended as itself; a backslash and u replace it, and the digits follow
        // as plain characters in the next rounds.
        if (e == 'u') out.pop_back(), out += "\\u";
      } else {
        out += Peek();
      }
      Advance();
    }
    Advance();  // the closing quote
    return out;
  }
  void Value(const std::string& path) {
    // A member already has its key's place from the loop below. Overwriting it here would move the
    // member's errors from the key to the value.
    if (!places.count(path)) places[path] = Here();
    if (Peek() == '{') {
      Advance();
      std::set<std::string> keys;
      for (Skip(); More() && Peek() != '}'; Skip()) {
        if (Peek() == ',') {
          Advance();
          continue;
        }
        const auto at = Here();
        const std::string key = String();
        const std::string member = path.empty() ? key : path + "." + key;
        // The second copy is listed at its own position while places keeps the first: in
        // {"a":1,"a":2} the duplicate is at column 8.
        if (!keys.insert(key).second) duplicates.push_back({key, at});
        if (!places.count(member)) places[member] = at;
        Skip();
        Advance();  // ':'
        Skip();
        Value(member);
      }
      Advance();
    } else if (Peek() == '[') {
      Advance();
      int index = 0;
      for (Skip(); More() && Peek() != ']'; Skip()) {
        if (Peek() == ',') {
          Advance();
          continue;
        }
        Value(path + "[" + std::to_string(index++) + "]");
      }
      Advance();
    } else if (Peek() == '"') {
      String();
    } else {
      const size_t from = i_;
      while (More() && !std::isspace(static_cast<unsigned char>(Peek())) && Peek() != ',' && Peek() != '}' &&
             Peek() != ']' && Peek() != '/')
        Advance();
      // A character the scan does not expect here is stepped over, so a loop around it always ends.
      if (i_ == from) Advance();
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1, column_ = 1;
};

}  // namespace

// Gives a null document after a syntax error but the full one after a duplicate key, so callers
// must ask failed() and not judge by the result.
nlohmann::json JsonReader::Parse(std::string_view text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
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
    // The library's message starts with a bracketed id and may give its own line and column; these
    // are cut because the error carries its position separately.
    if (size_t p = what.find(": "); p != std::string::npos && what.find("column") < p)
      what = what.substr(p + 2);
    else if (size_t q = what.find("] "); q != std::string::npos)
      what = what.substr(q + 2);
    errors_.push_back({file_, line, column, "not valid JSON: " + what});
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double's range: named with its place, found by its text in the message ("... '1e400'").
    std::string what = e.what();
    int line = 1, column = 1;
    if (size_t q = what.find('\''); q != std::string::npos) {
      const std::string token = what.substr(q + 1, what.find('\'', q + 1) - q - 1);
      if (size_t at = token.empty() ? std::string_view::npos : text.find(token); at != std::string_view::npos)
        for (size_t i = 0; i < at; ++i) {
          if (text[i] == '\n')
            line++, column = 1;
          else
            column++;
        }
    }
    if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    errors_.push_back({file_, line, column, "not valid JSON: " + what});
    return nullptr;
  }
  // Duplicate keys would silently keep the last value: they are refused.
  JsonPlaces found(text);
  places_ = std::move(found.places);
  for (const auto& [key, at] : found.duplicates)
    errors_.push_back({file_, at.first, at.second, "the key \"" + key + "\" is given twice in one object"});
  return j;
}

bool JsonReader::Fail(const std::string& path, const std::string& message) {
  const auto at = places_.find(path);
  const auto [line, column] = at == places_.end() ? std::pair<int, int>{0, 0} : at->second;
  errors_.push_back({file_, line, column, path.empty() ? message : path + ": " + message});
  return false;
}

void JsonReader::OnlyKeys(const nlohmann::json& object, const std::string& path,
                          std::initializer_list<const char*> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    std::string list;
    // The loop goes on after a match because the message needs the full list of accepted keys.
    for (const char* k : keys) {
      known = known || key == k;
      list += list.empty() ? "" : ", ";
      list += k;
    }
    if (!known) Fail(Join(path, key.c_str()), "unknown key; expected " + list);
  }
}

// The fallback stands in for a missing key alone: a wrong type or a value out of range still
// fails, and the fallback itself is not checked against min and max.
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
  // Compared as a double so that huge values cannot wrap into the range: 18446744073709551615
  // would become -1 as a long long, but is about 1.8e19 here and is refused.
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
    // dump writes a bound as JSON does, 0.5 where std::to_string would give 0.500000.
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
  // No conversion is tried: 0, 1 and "true" are refused.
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
