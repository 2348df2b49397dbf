/*
 * Reads and writes the sync settings as one small JSON object. Load always returns settings: a
 * missing file gives the defaults silently, an unusable one gives them with `problem` set, and
 * with the defaults any() is false.
 */
#include "store/sync_settings.h"

#include <nlohmann/json.hpp>

#include "platform/storage.h"

namespace sf {

SyncSettings SyncSettings::Load(const std::filesystem::path& file, std::string* problem) {
  SyncSettings s;
  std::string error;
  bool missing = false;
  const auto text = Storage::ReadFile(file, 64 * 1024, &error, &missing);
  if (missing) return s;
  const auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!text || j.is_discarded() || !j.is_object()) {
    *problem = file.string() + " could not be used (" + (text ? "not a JSON object" : error) + "); sync is off";
    return s;
  }
  // A key that is absent or of another type reads as empty, so one bad value does not discard the
  // rest.
  auto str = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
  s.url = str("url");
  s.user = str("user");
  s.caFile = str("caFile");
  s.folder = str("folder");
  s.plainHttpAccepted = j.contains("plainHttpAccepted") && j["plainHttpAccepted"].is_boolean() && j["plainHttpAccepted"].get<bool>();
  return s;
}

bool SyncSettings::Save(const std::filesystem::path& file, std::string* error) const {
  const nlohmann::ordered_json j = {{"url", url},     {"user", user},
                                    {"caFile", caFile}, {"plainHttpAccepted", plainHttpAccepted},
                                    {"folder", folder}};
  std::error_code ec;
  // `ec` is not looked at: the result rests on the write alone.
  std::filesystem::create_directories(file.parent_path(), ec);
  return Storage::WriteFileAtomic(file, j.dump(1) + "\n", error);
}

}  // namespace sf
