#include "platform/prefs.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  std::ifstream in(file_);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    Debug::LogWarning("Preferences file " + file_.string() + " is not a JSON object; starting with defaults");
    return;
  }
  for (const auto& [key, value] : doc.items())
    if (value.is_number()) values_[key] = value.get<float>();
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::SetFloat(const std::string& key, float value) { values_[key] = value; }

bool Prefs::Save() const {
  if (file_.empty()) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  return Storage::WriteFileAtomic(file_, doc.dump(2) + "\n");
}

}  // namespace sf
