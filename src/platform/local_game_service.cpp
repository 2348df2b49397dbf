/*
 * Plays a game service from local files by queueing requests as functions that a later Poll runs.
 * Later stamps a request with the poll at which it falls due, so an answer does not come inside
 * the call that asked. Opening a saved game hands out a token, and reads and writes go through
 * just while that token is the current one for its name. Error switches, tokens and files are
 * looked at when the answer runs, not when the request is made.
 */
#include "platform/local_game_service.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/debug.h"
#include "platform/storage.h"

namespace sf {

namespace {

// A saved game is the save file's record, about 2 KB; no more than this is read.
constexpr size_t kMaxSavedGameBytes = 1 << 20;

// Names become file names, so they are kept to a plain set of characters.
bool ValidName(const std::string& name) {
  // A separator such as '/' is refused below and ".." fails here on its leading dot, so a saved
  // game's file stays directly in the service's directory.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

}  // namespace

// With a delay of 3, a request made before the first Poll is answered in the third. The minimum of
// 1 also keeps a negative delay from becoming a huge number in Later's cast to uint64_t.
LocalGameService::LocalGameService(std::filesystem::path directory, int answerDelayFrames)
    : directory_(std::move(directory)), answerDelay_(std::max(1, answerDelayFrames)) {}

std::filesystem::path LocalGameService::DirectoryFor(const std::string& cloudDirOption,
                                                     const std::filesystem::path& dataDir) {
  return cloudDirOption.empty() ? dataDir / "cloud" : std::filesystem::path(cloudDirOption);
}

std::filesystem::path LocalGameService::SavedGamePath(const std::string& name) const {
  return directory_ / (name + ".savedgame");
}

void LocalGameService::Later(std::function<void()> answer) {
  pending_.push_back({polls_ + static_cast<uint64_t>(answerDelay_), std::move(answer)});
}

void LocalGameService::Poll() {
  ++polls_;
  // Answers may make new requests; those wait for a later poll.
  std::vector<Pending> due;
  // Due requests are moved out in the order they were made and erased before any runs, because an
  // answer may call Later and so change pending_.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > polls_; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.answer();
}

void LocalGameService::InitializeRuntime() {
  if (runtimeInitialized_) return;
  runtimeInitialized_ = true;
  StartSignIn();
}

void LocalGameService::SignIn() {
  // Set here too, so that a later InitializeRuntime does not start a second sign-in.
  runtimeInitialized_ = true;
  StartSignIn();
}

void LocalGameService::StartSignIn() {
  if (signingIn_) return;
  signingIn_ = true;
  Later([this] {
    // Cleared before NotifySignIn, so that whoever is notified can start another attempt at once.
    signingIn_ = false;
    signedIn_ = signInError.empty();
    if (!signedIn_) Debug::Log("Local game service: sign-in failed: " + signInError);
    NotifySignIn(signedIn_);
  });
}

void LocalGameService::OpenSavedGame(const std::string& name, OpenCallback done) {
  // A request made while signed out is refused, even if a sign-in completes before the answer.
  Later([this, name, done = std::move(done), signedIn = signedIn_] {
    std::string error = openError;
    if (error.empty() && !signedIn) error = "not signed in";
    if (error.empty() && !ValidName(name)) error = "invalid saved game name '" + name + "'";
    if (error.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(directory_, ec);
      if (ec) error = "cannot create " + directory_.string() + ": " + ec.message();
    }
    if (!error.empty()) {
      // Token 0 marks a handle that was never opened: nextToken_ starts at 1 and IsSavedGameOpen
      // refuses 0.
      done(SavedGame{name, 0}, error);
      return;
    }
    // One copy per name on this service: there is never a conflict to resolve.
    const SavedGame game{name, nextToken_++};
    // Opening a name again replaces its token: after tokens 1 and 2 for one name, the handle with
    // 1 no longer counts as open.
    open_[name] = game.token;
    done(game, std::string());
  });
}

bool LocalGameService::IsSavedGameOpen(const SavedGame& game) const {
  auto it = open_.find(game.name);
  return game.token != 0 && it != open_.end() && it->second == game.token;
}

void LocalGameService::WriteSavedGame(const SavedGame& game, std::string bytes, WriteCallback done) {
  Later([this, game, bytes = std::move(bytes), done = std::move(done)] {
    std::string error = writeError;
    // A handle closed between the request and this answer fails here. The name needs no second
    // check, as only valid names get into open_.
    if (error.empty() && !IsSavedGameOpen(game)) error = "the saved game is not open";
    if (error.empty()) Storage::WriteFileAtomic(SavedGamePath(game.name), bytes, &error);
    done(game, error);
  });
}

void LocalGameService::ReadSavedGame(const SavedGame& game, ReadCallback done) {
  Later([this, game, done = std::move(done)] {
    std::string error = readError;
    if (error.empty() && !IsSavedGameOpen(game)) error = "the saved game is not open";
    std::string data;
    if (error.empty()) {
      // The copy is read as the save file is: a regular file only, opened without waiting, of a save's size.
      const auto path = SavedGamePath(game.name);
      std::string why;
      bool missing = false;
      // A missing file is no error: done gets empty data and an empty error text.
      if (auto bytes = Storage::ReadFile(path, kMaxSavedGameBytes, &why, &missing)) data = std::move(*bytes);
      else if (!missing) error = "cannot read " + path.string() + ": " + why;
    }
    done(game, data, error);
  });
}

std::vector<std::string> LocalGameService::UnlockedAchievements() const {
  std::vector<std::string> names;
  const auto text = Storage::ReadFile(AchievementsPath(), kMaxSavedGameBytes);
  if (!text) return names;
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
  // A text that does not parse gives a discarded value instead of an exception, and is_object is
  // false for it.
  if (!doc.is_object() || !doc.contains("unlocked") || !doc["unlocked"].is_array()) {
    Debug::LogWarning("Local game service: " + AchievementsPath().string() + " is not an achievements list");
    return names;
  }
  for (const auto& n : doc["unlocked"])
    if (n.is_string()) names.push_back(n.get<std::string>());
  return names;
}

void LocalGameService::UnlockAchievement(const std::string& name) {
  Later([this, name] {
    // Tests the sign-in state at the answer, unlike OpenSavedGame, so a sign-in that completes in
    // between still counts.
    if (!signedIn_) {
      Debug::Log("Local game service: achievement \"" + name + "\" not unlocked: not signed in");
      return;
    }
    auto names = UnlockedAchievements();
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    names.push_back(name);
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    std::string error;
    if (!Storage::WriteFileAtomic(AchievementsPath(), nlohmann::json{{"unlocked", names}}.dump(2) + "\n", &error))
      Debug::LogWarning("Local game service: achievement \"" + name + "\" not recorded: " + error);
  });
}

void LocalGameService::ShowAchievements() {
  Later([this] {
    // Counted when the answer runs, so the number is unchanged right after the call.
    ++achievementsShown;
    std::string line = "Local game service: achievements unlocked:";
    for (const auto& n : UnlockedAchievements()) line += " \"" + n + "\"";
    Debug::Log(line);
  });
}

}  // namespace sf
