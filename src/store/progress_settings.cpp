/*
 * Turns the JSON text of the progress settings into either a filled ProgressSettings or a list of
 * errors. Parse lets one JsonReader collect the faults of all the keys, so a single run reports
 * them together, and it hands the settings out only when none was recorded. LoadFile passes Parse
 * to the shared content loader.
 */
#include "store/progress_settings.h"

#include <algorithm>

#include "platform/data_folder.h"
#include "platform/json_reader.h"

namespace sf {

namespace {

constexpr int kLevelCount = 100;

std::vector<int> LevelList(JsonReader& r, const nlohmann::json& doc, const char* key) {
  std::vector<int> out;
  const auto it = doc.find(key);
  if (it == doc.end()) {
    r.Fail("", std::string("expected \"") + key + "\"");
    return out;
  }
  if (!it->is_array()) {
    r.Fail(key, "expected a list of level numbers");
    return out;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    // The range is tested as long long before the value is narrowed: 4294967296 would become 0 as
    // an int and pass for a level. A bad entry is reported and skipped, so the loop still reaches
    // the later ones.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= kLevelCount)
      r.Fail(std::string(key) + "[" + std::to_string(i) + "]",
             "expected a level number from 0 to " + std::to_string(kLevelCount - 1) + ", not " + v.dump());
    else
      out.push_back(v.get<int>());
  }
  return out;
}

}  // namespace

ProgressSettingsResult ProgressSettings::Parse(std::string_view text, const std::string& file) {
  ProgressSettingsResult result;
  JsonReader r(file);
  const nlohmann::json doc = r.Parse(text);
  // A document that is not an object stops here; otherwise each list would be reported as missing
  // too.
  if (!r.failed() && !doc.is_object()) r.Fail("", "expected an object");
  if (r.failed()) {
    result.errors = r.TakeErrors();
    return result;
  }
  ProgressSettings s;
  r.OnlyKeys(doc, "",
             {"saveVersion", "lastLevelId", "StrawberriesLevels", "WarpLevels", "easterLevels", "IntermissionLevels"});
  if (auto v = r.String(doc, "", "saveVersion")) {
    // It becomes part of a file name.
    if (v->size() > 32 || !std::all_of(v->begin(), v->end(), [](char c) {
          // No path separator is in this set, so the version cannot lead the save file into
          // another folder.
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
        }))
      r.Fail("saveVersion", "expected at most 32 letters, digits, '_', '-' or '.'");
    else
      s.saveVersion = *v;
  }
  if (auto v = r.Int(doc, "", "lastLevelId", 0, kLevelCount - 1)) s.lastLevelId = *v;
  s.StrawberriesLevels = LevelList(r, doc, "StrawberriesLevels");
  s.WarpLevels = LevelList(r, doc, "WarpLevels");
  s.easterLevels = LevelList(r, doc, "easterLevels");
  s.IntermissionLevels = LevelList(r, doc, "IntermissionLevels");
  if (r.failed())
    result.errors = r.TakeErrors();
  else
    result.settings = std::move(s);
  return result;
}

ProgressSettingsResult ProgressSettings::LoadFile(const std::filesystem::path& path) {
  return LoadContentFile<ProgressSettingsResult>(path, Parse);
}

std::filesystem::path ProgressSettings::DefaultFile() {
  return DataFolder::Find().folder / "levels" / "progress.json";
}

}  // namespace sf
