// ProgressRecord: the progress of one device as the merge sees it: the save file's record and, beside it, when each
// of its fields last changed and which reset the device knows of. The stamps never go into the save file, which
// stays what earlier installations read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/player_data.h"

namespace sf {

struct ProgressStamps {
  static constexpr int kLists = 4;  // towersUsedToWin, strawberryGot, warpGot, easterGot

  // How many resets the devices have made between them, and the stamp of the latest one: an entry stamped at or
  // before it was known when the progress went, and goes with it.
  int64_t resetGeneration = 0;
  int64_t resetAt = 0;
  // The highest stamp this device has seen, its own or merged in, so its next stamp comes after every one of them
  // even when its clock is behind the other device's.
  int64_t clock = 0;
  // Per level: when the entry got its value (0: before stamps were kept).
  std::array<std::vector<int64_t>, kLists> lists;
  int64_t languageChosenAt = 0;
  int64_t warpSwitchesUnlockedAt = 0;

  bool operator==(const ProgressStamps&) const = default;
};

struct ProgressRecord {
  PlayerData data;
  ProgressStamps stamps;

  bool operator==(const ProgressRecord&) const = default;

  // A device with nothing recorded yet: every list 100 entries of -1.
  static ProgressRecord Empty();
  // Lists padded to 100 entries (missing lists become lists of -1), stamps to the same length.
  void Normalize();
  // The per-level list `i` (0 towers, 1 strawberries, 2 warps, 3 eggs).
  std::vector<int32_t>& List(int i);
  const std::vector<int32_t>& List(int i) const;

  // Stamps the fields that differ from `before` with the device's next stamp (`nowMs` or just after its clock).
  // An entry that went down (only a reset does that) is stamped as well; ResetAll marks the reset itself.
  void StampChangesSince(const ProgressRecord& before, int64_t nowMs);
  // All progress but the language and the flags goes, as a reset that every device will follow.
  void ResetAll(int64_t nowMs);
  int64_t NextStamp(int64_t nowMs);
};

// The stamps as JSON (the file beside the save file, and inside the sync file), and back; a stamps text that cannot
// be read gives nothing and `error`.
std::string WriteStamps(const ProgressStamps& stamps);
std::optional<ProgressStamps> ReadStamps(const std::string& text, std::string* error);

// The sync and export file: the save file's bytes and the stamps in one JSON document.
std::string WriteProgressFile(const ProgressRecord& record);
// Reads a sync or export file, or a plain save file (whose fields then count as stamped before any reset).
std::optional<ProgressRecord> ReadProgressFile(const std::string& bytes, std::string* error);

// Milliseconds since 1970 on this machine's clock.
int64_t WallClockMs();

}  // namespace sf
