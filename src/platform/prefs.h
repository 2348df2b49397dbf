// Persistent float preferences (key-value), flushed to a JSON file in the per-user configuration directory.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace sf {

class Prefs {
 public:
  // Far above any real preferences file; a larger one is refused unread.
  static constexpr size_t kMaxFileBytes = 64 * 1024;
  // Without a file the preferences live in memory only. A file that cannot be used (not a regular file, unreadable,
  // too large, not a JSON object) is moved aside and the defaults are used; problem() then says so.
  explicit Prefs(std::filesystem::path file = {});
  // Why the file could not be used, for the player; empty when it could (or there was none).
  const std::string& problem() const { return problem_; }
  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key) { values_.erase(key); }
  void DeleteAll() { values_.clear(); }
  // Writes the file (atomically); returns false when it could not be written.
  bool Save() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, float> values_;
  std::string problem_;
};

}  // namespace sf
