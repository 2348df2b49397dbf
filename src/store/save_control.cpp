#include "store/save_control.h"

#include <algorithm>
#include <utility>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/folder_lock.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"

namespace sf {

namespace {

// Levels up to this index were cleared by the one-time migration of records older than its flag.
constexpr int kMigrationFirstLevel = 39;

void MarkRecorded(std::vector<int32_t>& list, const std::vector<int>& levels) {
  for (int level : levels)
    if (level >= 0 && static_cast<size_t>(level) < list.size() && list[level] <= 0) list[level] = 0;
}

// Readers index levels 0 to 99; a record from outside may hold shorter lists, whose missing entries mean
// "nothing recorded".
void PadToLevels(std::vector<int32_t>& list) {
  if (list.size() < static_cast<size_t>(SaveControl::kLevelCount)) list.resize(SaveControl::kLevelCount, -1);
}

int LeadingWon(const std::vector<int32_t>& list) {
  const size_t end = std::min(list.size(), static_cast<size_t>(SaveControl::kLevelCount));
  for (size_t i = 0; i < end; ++i)
    if (list[i] == -1) return static_cast<int>(i);
  // A shorter list ends where its levels stop being won.
  return static_cast<int>(end);
}

}  // namespace

SaveControl::SaveControl(const ProgressSettings& settings)
    : saveVersion(settings.saveVersion),
      lastLevelId(settings.lastLevelId),
      StrawberriesLevels(settings.StrawberriesLevels),
      WarpLevels(settings.WarpLevels),
      easterLevels(settings.easterLevels),
      IntermissionLevels(settings.IntermissionLevels) {}

void SaveControl::Awake() {
  // A later scene's copy leaves the live store alone: appending to its lists again would grow them by 100 entries
  // with every such scene.
  if (!instance.Claim(this)) {
    world().Destroy(node());
    return;
  }
  world().DontDestroyOnLoad(node());
  towersUsedToWin.insert(towersUsedToWin.end(), kLevelCount, -1);
  strawberryGot.insert(strawberryGot.end(), kLevelCount, -1);
  warpGot.insert(warpGot.end(), kLevelCount, -1);
  easterGot.insert(easterGot.end(), kLevelCount, -1);
  MarkRecorded(strawberryGot, StrawberriesLevels);
  MarkRecorded(warpGot, WarpLevels);
  MarkRecorded(easterGot, easterLevels);
}

void SaveControl::OnDestroy() {
  if (!instance.Holds(this)) return;
  instance.Release(this);
  cloudSave.Close();
}

std::filesystem::path SaveControl::SaveFilePath() const {
  return world().storage().persistentDataPath() / ("playerInfo" + saveVersion + ".dat");
}

int SaveControl::Recorded(std::vector<int32_t> SaveControl::*list, int level) {
  const SaveControl* store = instance.get();
  return store ? Entry(store->*list, level) : -1;
}

int SaveControl::Entry(const std::vector<int32_t>& list, int level) {
  return level >= 0 && static_cast<size_t>(level) < list.size() ? list[level] : -1;
}

void SaveControl::Load() {
  if (loaded) return;
  const auto path = SaveFilePath();
  std::optional<FolderLock> lock;
  if (!readOnly) {
    lock.emplace(path.parent_path());
    // A write cut short by a kill leaves its temporary; under the lock no other copy of the game is writing one.
    if (lock->held()) Storage::RemoveStaleTemporaries(path);
  }
  std::string error;
  bool missing = false, unreadable = false;
  const std::optional<PlayerData> data = ReadSaveFile(path, &error, &missing, &unreadable);
  // Let go before anything here saves (the migration does), which takes the lock again.
  lock.reset();
  if (missing) {
    lastLoad_ = {FileState::Absent, {}, {}};
  } else if (unreadable) {
    // The file may be fine and only out of reach (its permissions, something in its place): it is kept as it is and
    // never written over; this run's progress stays in memory.
    Debug::Log("Failed to load player info " + error);
    lastLoad_ = {FileState::Unreadable, error, {}};
    keepFile_ = true;
    loadNotice_ = error + "; the file is left as it is and progress is not saved";
  } else if (!data) {
    Debug::Log("Failed to load player info " + error);
    SetAside(path, error);
    if (lastLoad_.state == FileState::MovedAside) {
      loadNotice_ = error + "; it was moved to " + lastLoad_.movedTo.string() + " and progress starts again";
      return;
    }
    keepFile_ = !readOnly;
    loadNotice_ = error + "; it could not be moved aside, so it is left as it is and progress is not saved";
  } else {
    lastLoad_ = {FileState::Read, {}, {}};
    ProcessPlayerData(*data);
  }
  loaded = true;
}

std::string SaveControl::TakeLoadNotice() { return std::exchange(loadNotice_, std::string()); }

// A corrupt file may still hold progress someone can recover, and a later version might read it: it is moved aside
// rather than deleted, never over an earlier one. The next Load finds no save file. A store that only reads (the
// progress command) leaves it where it is.
void SaveControl::SetAside(const std::filesystem::path& path, const std::string& error) {
  if (readOnly) {
    lastLoad_ = {FileState::Unreadable, error, {}};
    return;
  }
  std::string why;
  if (const auto aside = Storage::SetAside(path, &why)) {
    lastLoad_ = {FileState::MovedAside, error, *aside};
  } else {
    Debug::Log("Could not move the unreadable save file aside: " + why);
    lastLoad_ = {FileState::Unreadable, error, {}};
  }
}

void SaveControl::ProcessPlayerData(const PlayerData& data) {
  const size_t before = towersUsedToWin.size();
  towersUsedToWin = data.towersUsedToWin;
  warpSwitchesUnlocked = data.warpSwitchesUnlocked;
  if (data.strawberryGot) strawberryGot = *data.strawberryGot;
  if (data.warpGot) warpGot = *data.warpGot;
  if (data.easterGot) easterGot = *data.easterGot;
  languageChosen = data.languageChosen;
  ancientUpdateCheck = data.ancientUpdateCheck;

  if (ancientUpdateCheck == 0 && Entry(towersUsedToWin, kMigrationFirstLevel) > 0) {
    const size_t end = std::min(towersUsedToWin.size(), static_cast<size_t>(kLevelCount));
    for (size_t i = kMigrationFirstLevel; i < end; ++i) towersUsedToWin[i] = -1;
  }
  if (towersUsedToWin.size() < before) {
    const size_t more = before - towersUsedToWin.size();
    for (auto* list : {&towersUsedToWin, &strawberryGot, &warpGot, &easterGot}) list->insert(list->end(), more, -1);
  }
  for (auto* list : {&towersUsedToWin, &strawberryGot, &warpGot, &easterGot}) PadToLevels(*list);

  if (ancientUpdateCheck == 0) {
    ancientUpdateCheck = 1;
    Save();
  }
}

PlayerData SaveControl::MakePlayerData() const {
  PlayerData d;
  d.towersUsedToWin = towersUsedToWin;
  d.strawberryGot = strawberryGot;
  d.warpGot = warpGot;
  d.easterGot = easterGot;
  d.languageChosen = languageChosen;
  d.ancientUpdateCheck = ancientUpdateCheck;
  d.warpSwitchesUnlocked = warpSwitchesUnlocked;
  return d;
}

// The record goes to a temporary file that replaces the save file only once it is complete and on the disk, so a
// crash, a full disk or a power cut during the write leaves the previous save as it was.
bool SaveControl::WriteSaveFile(const PlayerData& record, std::string* error) {
  const auto path = SaveFilePath();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (Storage::WriteFileAtomic(path, WritePlayerData(record), error)) return true;
  Debug::Log("Failed to save player info " + *error);
  return false;
}

void SaveControl::Save() {
  if (readOnly || keepFile_) return;
  // Another copy of the game on the same folder may have saved since this one read the file: what either found
  // stays, so the file is read again and merged under the folder's lock before it is written.
  FolderLock lock(SaveFilePath().parent_path());
  if (mergeOnSave_) MergeFromFile();
  const PlayerData record = MakePlayerData();
  std::string error;
  bool saved = WriteSaveFile(record, &error);
  if (!saved) {
    retrySave = true;
    saved = WriteSaveFile(record, &error);
    retrySave = false;
  }
  // The progress is still in memory, but the player must know it will not be there next time.
  saveProblem_ = saved ? std::string() : error.empty() ? "the save file could not be written" : error;
  TrySaveCloud(record);
}

void SaveControl::MergeFromFile() {
  std::string error;
  const std::optional<PlayerData> disk = ReadSaveFile(SaveFilePath(), &error);
  // A record from before the one-time migration was migrated when it was read; merging it again would undo that.
  if (!disk || disk->ancientUpdateCheck == 0) return;
  for (auto* list : {&towersUsedToWin, &strawberryGot, &warpGot, &easterGot}) PadToLevels(*list);
  const auto merge = [](std::vector<int32_t>& mine, const std::vector<int32_t>& theirs) {
    // -1 nothing recorded, 0 recorded, above 0 won or found: the higher says more.
    const size_t end = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < end; ++i) mine[i] = std::max(mine[i], theirs[i]);
  };
  merge(towersUsedToWin, disk->towersUsedToWin);
  if (disk->strawberryGot) merge(strawberryGot, *disk->strawberryGot);
  if (disk->warpGot) merge(warpGot, *disk->warpGot);
  if (disk->easterGot) merge(easterGot, *disk->easterGot);
  warpSwitchesUnlocked = warpSwitchesUnlocked || disk->warpSwitchesUnlocked;
}

std::string SaveControl::TakeSaveProblem() { return std::exchange(saveProblem_, std::string()); }

int SaveControl::LastWonLevel() {
  Load();
  return LeadingWon(towersUsedToWin);
}

int SaveControl::LastWonLevel(const PlayerData& data) { return LeadingWon(data.towersUsedToWin); }

int SaveControl::CountStrawberries() const {
  return static_cast<int>(std::count_if(strawberryGot.begin(), strawberryGot.end(), [](int v) { return v > 0; }));
}

void SaveControl::UpdateSaveStatus(int currentLvl, int strawberryGotHere, int warpGotHere, int easterGotHere,
                                   int languageChosenHere, bool wonLVL) {
  if (currentLvl < 0) return;
  // Recording before the file was read would let the next Save overwrite the stored progress.
  Load();
  if (currentLvl >= kLevelCount) {
    Debug::Log("UpdateSaveStatus: level " + std::to_string(currentLvl) + " is past the progress lists");
    return;
  }
  for (auto* list : {&towersUsedToWin, &strawberryGot, &warpGot, &easterGot}) PadToLevels(*list);
  if (wonLVL) towersUsedToWin[currentLvl] = 1;
  // Finds are only ever raised, so a later save with 0 does not undo one.
  auto raise = [currentLvl](std::vector<int32_t>& list, int value) {
    if (list[currentLvl] < value) list[currentLvl] = value;
  };
  raise(strawberryGot, strawberryGotHere);
  raise(warpGot, warpGotHere);
  raise(easterGot, easterGotHere);
  languageChosen = languageChosenHere;
}

void SaveControl::ResetProgress() {
  if (!instance) {
    Debug::Log("ResetProgress: there is no progress store");
    return;
  }
  SaveControl& store = *instance.get();
  // The language and the flags stay, so they must come from the file first.
  store.Load();
  for (auto* list : {&store.towersUsedToWin, &store.strawberryGot, &store.warpGot, &store.easterGot}) {
    const size_t end = std::min(list->size(), static_cast<size_t>(kLevelCount));
    std::fill(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(end), -1);
  }
  // The one save that is meant to forget what the file holds.
  store.mergeOnSave_ = false;
  store.Save();
  store.mergeOnSave_ = true;
}

void SaveControl::TrySaveCloud(const PlayerData& record) {
  if (!world().device().isPhone() || !cloudSave.IsWorking()) return;
  cloudSave.SaveCloud(WritePlayerData(record));
}

void SaveControl::TryReadCloud() {
  if (!world().device().isPhone() || !cloudSave.IsWorking()) return;
  Debug::Log("Reading save from cloud");
  cloudSave.ReadSavedGame();
}

void SaveControl::ProcessDataFromCloud(const std::string& bytes) {
  std::string error;
  const auto cloud = ReadPlayerData(bytes, &error);
  if (!cloud) {
    Debug::Log("Failed to read the cloud save " + error);
    return;
  }
  // Only a longer run of won levels replaces the device's progress; otherwise the next Save overwrites the cloud.
  if (LastWonLevel(*cloud) <= LastWonLevel()) return;
  ProcessPlayerData(*cloud);
  if (levelOpener_) levelOpener_(LastWonLevel());
}

}  // namespace sf
