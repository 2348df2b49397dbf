// SaveControl: the progress store. It keeps which levels are won and which collectibles were taken, reads the
// save file once per run, writes it after every change and mirrors it to the cloud saved game on phones.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "store/cloud_save_control.h"
#include "store/player_data.h"
#include "store/progress_settings.h"

namespace sf {

class SaveControl : public Behaviour {
 public:
  // The per-level lists cover levels 0 to 99.
  static constexpr int kLevelCount = 100;

  explicit SaveControl(const ProgressSettings& settings = {});

  // The live store; empty until the first store is made.
  static inline LiveInstance<SaveControl> instance;

  // Scene settings.
  std::string saveVersion;
  int lastLevelId = 0;
  std::vector<int> StrawberriesLevels;
  std::vector<int> WarpLevels;
  std::vector<int> easterLevels;
  std::vector<int> IntermissionLevels;

  // Progress. -1 nothing recorded, 0 recorded but not taken, above 0 won or taken.
  bool loaded = false;
  int languageChosen = -1;
  std::vector<int32_t> towersUsedToWin;
  std::vector<int32_t> strawberryGot;
  std::vector<int32_t> warpGot;
  std::vector<int32_t> easterGot;
  bool warpSwitchesUnlocked = false;
  // A store that starts without a save file holds fresh progress that the one-time migration must never clear;
  // a record read from a file or the cloud brings its own value.
  int ancientUpdateCheck = 1;
  bool retrySave = false;
  static inline CloudSaveControl cloudSave;

  // When the store is made: the first one becomes the live store and survives scene loads; later ones remove
  // themselves.
  void Awake() override;
  // When the live store goes (the run ends): it gives up its place and closes the cloud copy.
  void OnDestroy() override;

  void Load();
  void Save();
  void ProcessPlayerData(const PlayerData& data);
  int LastWonLevel();
  static int LastWonLevel(const PlayerData& data);
  int CountStrawberries() const;
  void UpdateSaveStatus(int currentLvl, int strawberryGotHere, int warpGotHere, int easterGotHere,
                        int languageChosenHere, bool wonLVL = false);
  static void ResetProgress();

  // The cloud side (phones only).
  void TrySaveCloud(const PlayerData& record);
  void TryReadCloud();
  void ProcessDataFromCloud(const std::string& bytes);
  // The level flow's way of opening a level by number, used after a cloud record was taken over.
  void SetLevelOpener(std::function<void(int level)> opener) { levelOpener_ = std::move(opener); }

  // <persistent data dir>/playerInfo<saveVersion>.dat
  std::filesystem::path SaveFilePath() const;
  // Only reads: an unreadable save file stays where it is, and nothing is written (the progress command).
  bool readOnly = false;
  // What the latest Load found, for tools and tests.
  enum class FileState { NotLoaded, Read, Absent, MovedAside, Unreadable };
  struct LoadReport {
    FileState state = FileState::NotLoaded;
    std::string error;               // why the file was refused
    std::filesystem::path movedTo;   // where a refused file went
  };
  const LoadReport& lastLoad() const { return lastLoad_; }
  // Why the latest Save could not write the file (after its second try), or empty; taking it clears it, so each
  // failure is told once (in the window, on standard error, by the run command).
  std::string TakeSaveProblem();
  // What the latest Load did about a save file it could not read (kept in place, or moved aside), or empty; taking
  // it clears it. Told like a failed save.
  std::string TakeLoadNotice();
  bool hasLoadNotice() const { return !loadNotice_.empty(); }
  bool saveFailed() const { return !saveProblem_.empty(); }
  // An entry of a per-level list, -1 past its end.
  static int Entry(const std::vector<int32_t>& list, int level);
  // An entry of one of the live store's lists (&SaveControl::strawberryGot, ...); -1 while no store is live.
  static int Recorded(std::vector<int32_t> SaveControl::*list, int level);

 private:
  PlayerData MakePlayerData() const;
  bool WriteSaveFile(const PlayerData& record, std::string* error);
  void SetAside(const std::filesystem::path& path, const std::string& error);
  void MergeFromFile();

  LoadReport lastLoad_;
  std::string saveProblem_;
  std::string loadNotice_;
  bool keepFile_ = false;     // the save file could not be read: it is never written over
  bool mergeOnSave_ = true;   // off only while progress is reset
  std::function<void(int)> levelOpener_;
};

}  // namespace sf
