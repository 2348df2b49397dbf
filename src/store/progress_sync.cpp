/*
 * Joins the frame's thread, which owns the store and decides when a round is due, to a worker that
 * reaches the sync place. Poll hands the worker a copy of the record and later merges what comes
 * back, so the store is touched only from the calling thread. The worker calls MakePlace to turn
 * the current settings into a folder or WebDAV place. Settings, password and the secret store's
 * description are shared by both threads under mutex_, which is let go around slow password
 * lookups.
 */
#include "store/progress_sync.h"

#include <ctime>

#include "platform/debug.h"
#include "platform/device.h"
#include "store/folder_place.h"
#include "store/save_control.h"
#include "store/webdav_place.h"

namespace sf {

namespace {

std::string ClockTime(int64_t ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

}  // namespace

ProgressSync::ProgressSync(std::filesystem::path configDir, std::string folderOption)
    : configDir_(std::move(configDir)),
      folderOption_(std::move(folderOption)),
      secrets_(configDir_),
      worker_([this](std::string* error) { return MakePlace(error); }) {
  settings_ = SyncSettings::Load(configDir_ / "sync.json", &settingsProblem_);
  if (!settingsProblem_.empty()) Debug::Log("Sync: " + settingsProblem_);
  // The first instance keeps the slot; a second one neither takes it nor clears it when destroyed.
  if (!live) live = this;
  // Asking whether a Secret Service runs may wait on the session bus: not on the frame's thread.
  worker_.Post([this] {
    // Asked before locking, since Poll takes the same mutex each frame and would stall with it.
    const std::string where = SecretStore::Describe(secrets_.where());
    std::lock_guard<std::mutex> lock(mutex_);
    secretWhere_ = where;
  });
}

ProgressSync::~ProgressSync() {
  if (live == this) live = nullptr;
}

SyncSettings ProgressSync::settings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

// Also false while a stored password has not been looked up yet, which MakePlace does only when it
// needs a WebDAV place.
bool ProgressSync::hasPassword() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return password_.has_value();
}

// On the worker's thread.
std::unique_ptr<SyncPlace> ProgressSync::MakePlace(std::string* error) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!folderOption_.empty()) return std::make_unique<FolderPlace>(folderOption_);
  // A copy, because the lock is dropped below and Configure may change the settings meanwhile.
  const SyncSettings s = settings_;
  if (s.webdav()) {
    if (!passwordLookedUp_) {
      lock.unlock();
      std::string why;
      auto found = secrets_.Lookup(s.account(), &why);
      const std::string where = SecretStore::Describe(secrets_.where());
      lock.lock();
      // Set even when nothing was found, so later rounds do not ask again until Configure brings a
      // password or another account.
      passwordLookedUp_ = true;
      if (found) password_ = std::move(found);
      secretWhere_ = where;
    }
    if (!password_) {
      *error = "no password is kept for " + s.user + " on " + s.url;
      return nullptr;
    }
    return std::make_unique<WebDavPlace>(WebDavAccount{s.url, s.user, *password_, s.caFile, s.plainHttpAccepted});
  }
  if (!s.folder.empty()) return std::make_unique<FolderPlace>(s.folder);
  *error = "sync is off";
  return nullptr;
}

void ProgressSync::Poll(SaveControl& store, const Device& device) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folderOption_.empty() && !settings_.any()) return;
  }
  if (!store.loaded) return;
  // The counts are taken as the starting point here, so saves made before the first round do not
  // ask for a second one.
  if (!started_) {
    started_ = true;
    lastSaveCount_ = store.saveCount();
    lastFocusGains_ = device.focusGains;
    worker_.Request(store.Record(), true);
  }
  if (auto merged = worker_.TakeMerged()) {
    // With lastSaveCount_ and before both 7, a merge that saves makes both 8 and no round follows.
    // Had the player saved first (before 8), lastSaveCount_ stays 7 and the check below asks for
    // one.
    const int before = store.saveCount();
    if (store.MergeIn(*merged)) Debug::Log("Sync: progress from another device merged in");
    // The save the merge made needs no round of its own; a save of the player's since then does.
    if (lastSaveCount_ == before) lastSaveCount_ = store.saveCount();
  }
  const bool saved = store.saveCount() != lastSaveCount_;
  const bool back = device.focusGains != lastFocusGains_;
  if (saved || back) worker_.Request(store.Record(), back);
  lastSaveCount_ = store.saveCount();
  lastFocusGains_ = device.focusGains;
}

void ProgressSync::SyncNow() {
  SaveControl* store = SaveControl::instance.get();
  if (store && store->loaded) worker_.Request(store->Record(), true);
}

void ProgressSync::Configure(const SyncSettings& settings, std::optional<std::string> password) {
  std::string error;
  // A failed write is only logged: the new settings still hold for this run.
  if (!settings.Save(configDir_ / "sync.json", &error)) Debug::Log("Sync: the settings could not be saved: " + error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared before settings_ is overwritten; a password kept for the old account must not be
    // sent to the new one.
    const bool otherAccount = settings.account() != settings_.account();
    settings_ = settings;
    if (otherAccount) {
      password_.reset();
      passwordLookedUp_ = false;
    }
    if (password) {
      password_ = *password;
      // Spares MakePlace the lookup, so a round can use the typed password before it has been
      // stored.
      passwordLookedUp_ = true;
    }
  }
  if (password && settings.webdav()) {
    // The account and password are captured by value, as the job may run after this call has
    // returned.
    worker_.Post([this, account = settings.account(), secret = *password] {
      std::string why;
      if (!secrets_.Store(account, secret, &why)) Debug::Log("Sync: the password could not be kept: " + why);
      const std::string where = SecretStore::Describe(secrets_.where());
      std::lock_guard<std::mutex> lock(mutex_);
      secretWhere_ = where;
    });
  }
  started_ = false;  // the next frame starts a round with the new settings
}

std::string ProgressSync::StateText() const {
  const SyncWorker::State s = worker_.state();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folderOption_.empty() && !settings_.any())
      return settingsProblem_.empty() ? "Sync is off." : "Sync is off: " + settingsProblem_;
  }
  if (s.running) return "Syncing...";
  std::string text;
  if (!s.problem.empty()) {
    text = "Could not sync: " + s.problem + ".";
    if (s.retryAtMs) {
      // Rounded up and at least 1: 1500 ms left shows 2 s, and a retry already due shows 1 s, not
      // 0 or less.
      const int64_t seconds = std::max<int64_t>(1, (s.retryAtMs - WallClockMs() + 999) / 1000);
      text += " Trying again in " + std::to_string(seconds) + " s.";
    }
  } else if (s.lastSyncedMs) {
    text = "Last synced at " + ClockTime(s.lastSyncedMs) + ".";
  } else {
    text = s.pending ? "Syncing..." : "Not synced yet.";
  }
  return text;
}

std::string ProgressSync::SecretText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return secretWhere_;
}

}  // namespace sf
