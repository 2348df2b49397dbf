/*
 * Loads numbers from a JSON object into a map once, at construction; changes stay in memory until
 * Save writes the whole map back.
 */
#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  std::string error;
  bool missing = false;
  const auto text = Storage::ReadFile(file_, kMaxFileBytes, &error, &missing);
  // A file that does not exist yet is no problem to report: the map just stays empty.
  if (missing) return;
  nlohmann::json doc;
  if (text) {
    // With exceptions off, malformed text gives a discarded value, which is no object either, so
    // one test covers both cases.
    doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) error = "not a JSON object";
  }
  if (!text || !doc.is_object()) {
    // Kept aside as a refused save file is, for whoever wants to look at it; the next Save writes a fresh file.
    problem_ = "the preferences file " + file_.string() + " cannot be used (" + error + ")";
    std::string why;
    if (const auto aside = Storage::SetAside(file_, &why)) problem_ += "; it is kept as " + aside->string();
    else problem_ += "; " + why;
    problem_ += "; using the defaults";
    Debug::LogWarning(problem_);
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
  // The replace handler swaps invalid UTF-8 in a key for a replacement character, where the
  // default would throw.
  return Storage::WriteFileAtomic(file_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace sf
