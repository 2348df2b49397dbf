#include "store/progress_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/storage.h"

namespace sf {

namespace {

constexpr int kLevelCount = 100;

struct Invalid {
  std::string text;
};

std::vector<int> LevelList(const nlohmann::json& doc, const char* key) {
  if (!doc.contains(key)) throw Invalid{std::string("\"") + key + "\" is missing"};
  const auto& list = doc[key];
  if (!list.is_array()) throw Invalid{std::string("\"") + key + "\" must be a list of level numbers"};
  std::vector<int> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& v = list[i];
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= kLevelCount)
      throw Invalid{std::string("\"") + key + "\" entry " + std::to_string(i + 1) + " must be a level number from 0 to " +
                    std::to_string(kLevelCount - 1) + ", not " + v.dump()};
    out.push_back(v.get<int>());
  }
  return out;
}

}  // namespace

std::optional<ProgressSettings> ProgressSettings::Parse(const std::string& text, const std::string& fileName,
                                                        std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<ProgressSettings> {
    if (error) *error = fileName + ": " + what;
    return std::nullopt;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's text names the line and column.
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    return fail(what);
  }
  if (!doc.is_object()) return fail("must hold one JSON object");
  try {
    ProgressSettings s;
    static const char* known[] = {"saveVersion",  "lastLevelId",  "StrawberriesLevels",
                                  "WarpLevels",   "easterLevels", "IntermissionLevels"};
    for (const auto& [key, value] : doc.items())
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known))
        throw Invalid{"unknown setting \"" + key + "\""};
    if (!doc.contains("saveVersion") || !doc["saveVersion"].is_string())
      throw Invalid{"\"saveVersion\" must be a text"};
    s.saveVersion = doc["saveVersion"].get<std::string>();
    // It becomes part of a file name.
    if (s.saveVersion.size() > 32 || !std::all_of(s.saveVersion.begin(), s.saveVersion.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
        }))
      throw Invalid{"\"saveVersion\" may hold at most 32 letters, digits, '_', '-' or '.'"};
    if (!doc.contains("lastLevelId") || !doc["lastLevelId"].is_number_integer() ||
        doc["lastLevelId"].get<long long>() < 0 || doc["lastLevelId"].get<long long>() >= kLevelCount)
      throw Invalid{"\"lastLevelId\" must be a level number from 0 to " + std::to_string(kLevelCount - 1)};
    s.lastLevelId = doc["lastLevelId"].get<int>();
    s.StrawberriesLevels = LevelList(doc, "StrawberriesLevels");
    s.WarpLevels = LevelList(doc, "WarpLevels");
    s.easterLevels = LevelList(doc, "easterLevels");
    s.IntermissionLevels = LevelList(doc, "IntermissionLevels");
    return s;
  } catch (const Invalid& e) {
    return fail(e.text);
  }
}

std::optional<ProgressSettings> ProgressSettings::LoadFile(const std::filesystem::path& path, std::string* error) {
  const auto text = Storage::ReadFile(path);
  if (!text) {
    if (error) *error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return Parse(*text, path.string(), error);
}

std::filesystem::path ProgressSettings::DefaultFile() {
  return DataFolder::Find().folder / "levels" / "progress.json";
}

}  // namespace sf
