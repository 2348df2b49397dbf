// ProgressSync: the running game's side of the progress sync. Each frame it looks at the progress store and the
// window: a round at start, after every save, when the window comes back to the front, and when the player asks;
// the rounds run on a SyncWorker and what they bring is merged into the store here, on the frame's thread. It keeps
// the settings the Sync window shows and changes, and the password in the SecretStore.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/secret_store.h"
#include "store/sync_settings.h"
#include "store/sync_worker.h"

namespace sf {

class Device;
class SaveControl;

class ProgressSync {
 public:
  // `configDir` holds sync.json (and the password file without a Secret Service); `folderOption` is --sync-dir,
  // which takes the place of the stored settings for this run.
  ProgressSync(std::filesystem::path configDir, std::string folderOption);
  ~ProgressSync();

  // The game's one instance while it runs (the Sync window talks to it).
  static inline ProgressSync* live = nullptr;

  // Once a frame, on the frame's thread.
  void Poll(SaveControl& store, const Device& device);
  // The player's "sync now".
  void SyncNow();
  // New settings from the Sync window, and the password when the player typed one (kept in the SecretStore, on the
  // worker's thread); a round follows.
  void Configure(const SyncSettings& settings, std::optional<std::string> password);

  SyncSettings settings() const;
  bool folderFromCommandLine() const { return !folderOption_.empty(); }
  bool hasPassword() const;
  // The state in words: when the last round succeeded, what went wrong, or that sync is off.
  std::string StateText() const;
  // Where the password is kept, for the line under the fields.
  std::string SecretText() const;
  SyncWorker::State state() const { return worker_.state(); }
  bool WaitIdle(std::chrono::milliseconds deadline) { return worker_.WaitIdle(deadline); }

 private:
  std::unique_ptr<SyncPlace> MakePlace(std::string* error);

  std::filesystem::path configDir_;
  std::string folderOption_;
  mutable std::mutex mutex_;
  SyncSettings settings_;
  std::string settingsProblem_;
  std::optional<std::string> password_;  // known on the worker's thread once looked up or typed
  bool passwordLookedUp_ = false;
  std::string secretWhere_;
  SecretStore secrets_;
  int lastSaveCount_ = -1;
  int lastFocusGains_ = 0;
  bool started_ = false;
  // Last: the worker's thread uses the members above until it is joined.
  SyncWorker worker_;
};

}  // namespace sf
