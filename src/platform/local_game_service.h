// A game service of our own for machines without the platform's: saved games are files in one directory and
// unlocked achievements a list beside them. Two data directories sharing one such directory behave like two
// devices of one player. Every request is answered a few frames later, from Poll, on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/game_service.h"

namespace sf {

class LocalGameService : public GameService {
 public:
  explicit LocalGameService(std::filesystem::path directory, int answerDelayFrames = 3);

  // The directory the --cloud-dir option names, or by default a folder "cloud" in the data directory.
  static std::filesystem::path DirectoryFor(const std::string& cloudDirOption, const std::filesystem::path& dataDir);

  void Poll() override;

  bool IsRuntimeInitialized() const override { return runtimeInitialized_; }
  void InitializeRuntime() override;
  bool IsSignedIn() const override { return signedIn_; }
  void SignIn() override;

  void OpenSavedGame(const std::string& name, OpenCallback done) override;
  bool IsSavedGameOpen(const SavedGame& game) const override;
  void WriteSavedGame(const SavedGame& game, std::string bytes, WriteCallback done) override;
  void ReadSavedGame(const SavedGame& game, ReadCallback done) override;

  void UnlockAchievement(const std::string& name) override;
  std::vector<std::string> UnlockedAchievements() const override;
  void ShowAchievements() override;

  const std::filesystem::path& directory() const { return directory_; }
  // Where a saved game's bytes live; an absent file is a saved game without data.
  std::filesystem::path SavedGamePath(const std::string& name) const;

  // Failure switches for tests: while a text is set, requests of that kind fail with it.
  std::string signInError, openError, readError, writeError;
  // Makes every handle handed out so far report not open (as a service does after losing its connection).
  void CloseSavedGames() { open_.clear(); }
  // Requests waiting for their answer, and how often the achievements screen was asked for.
  size_t PendingCount() const { return pending_.size(); }
  int achievementsShown = 0;

 private:
  struct Pending {
    uint64_t due;
    std::function<void()> answer;
  };
  void Later(std::function<void()> answer);
  void StartSignIn();
  std::filesystem::path AchievementsPath() const { return directory_ / "achievements.json"; }

  std::filesystem::path directory_;
  int answerDelay_;
  uint64_t polls_ = 0;
  std::vector<Pending> pending_;
  bool runtimeInitialized_ = false;
  bool signedIn_ = false;
  bool signingIn_ = false;
  std::map<std::string, uint64_t> open_;  // saved game name -> token of its current opening
  uint64_t nextToken_ = 1;
};

}  // namespace sf
