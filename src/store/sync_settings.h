// SyncSettings: where the progress is kept in step: a WebDAV account (address, user, a self-signed server's
// certificate, whether plain HTTP was accepted) and a synced folder. Kept in the configuration folder as sync.json;
// the password is not among them (SecretStore keeps it).
#pragma once

#include <filesystem>
#include <string>

namespace sf {

struct SyncSettings {
  std::string url;
  std::string user;
  std::string caFile;
  bool plainHttpAccepted = false;
  std::string folder;

  bool webdav() const { return !url.empty() && !user.empty(); }
  bool any() const { return webdav() || !folder.empty(); }
  // The secret's name for this account.
  std::string account() const { return user + "@" + url; }

  // The settings in `file`, or the defaults (with `problem` set when the file was there but could not be used).
  static SyncSettings Load(const std::filesystem::path& file, std::string* problem);
  bool Save(const std::filesystem::path& file, std::string* error) const;
  bool operator==(const SyncSettings&) const = default;
};

}  // namespace sf
