// SecretStore: where a password the player gave is kept: the desktop's Secret Service (GNOME Keyring, KWallet)
// through libsecret when one runs, else a file in the configuration folder that only the user may read (0600).
// Never in the preferences, never in a log line. Calls may block on the Secret Service: keep them off the frame's
// thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sf {

class SecretStore {
 public:
  enum class Where { SecretService, File };

  // `fileFolder`: where the file goes when there is no Secret Service. `account` names the secret (the server and
  // user it is for).
  explicit SecretStore(std::filesystem::path fileFolder);

  bool Store(const std::string& account, const std::string& secret, std::string* error);
  std::optional<std::string> Lookup(const std::string& account, std::string* error);
  bool Forget(const std::string& account);
  // Where the secrets of this store go, known after the first call (a Secret Service is looked for once).
  Where where();
  // The line the options show: where the password is kept.
  static std::string Describe(Where where);

  std::filesystem::path FilePath() const { return folder_ / "sync-password"; }

 private:
  bool ServiceRuns();

  std::filesystem::path folder_;
  std::optional<bool> serviceRuns_;
};

}  // namespace sf
