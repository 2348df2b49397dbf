// One sync round: read the copy kept elsewhere (a WebDAV server, a synced folder), merge it with this device's
// progress, and write the merged record back only when it holds more, guarded by the copy's ETag so that a device
// writing at the same moment is never overwritten: a refused write (412) reads and merges again.
#pragma once

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/progress_record.h"

namespace sf {

// An answer of the place the copy is kept; status 0 is no answer at all (error says why).
struct SyncAnswer {
  long status = 0;
  std::string etag;
  std::string body;
  std::string error;
};

class SyncPlace {
 public:
  virtual ~SyncPlace() = default;
  // For messages: the server's address or the folder.
  virtual std::string Describe() const = 0;
  // 200 with the copy and its tag, 404 when there is none yet.
  virtual SyncAnswer Fetch() = 0;
  // Writes the copy if it is still the one tagged `ifMatch` ("*": any copy; empty: only if there is none yet); 412 when
  // it is not. 200, 201 or 204 when written.
  virtual SyncAnswer Store(const std::string& body, const std::string& ifMatch) = 0;
  // Makes the folder the copy lives in (after a write found it missing); true when it is there now.
  virtual SyncAnswer MakeFolder() { return {}; }
  // Copies a sync tool left beside the copy when two devices wrote it at once, each to be merged in and then removed.
  struct Conflict {
    std::string name;
    std::string bytes;
  };
  virtual std::vector<Conflict> Conflicts() { return {}; }
  virtual void RemoveConflict(const std::string&) {}
  // A flag that, once set, makes a request under way give up (the game is quitting).
  virtual void SetCancel(const std::atomic<bool>*) {}
};

struct SyncOutcome {
  bool ok = false;
  std::string reason;                   // why it failed, in words for the player
  std::optional<ProgressRecord> merged; // when ok: what this device should now hold
  nlohmann::ordered_json report;        // what was read, merged and written, and every answer's code
};

// Runs a round for `local`; never changes anything on this device itself (the caller applies `merged`).
SyncOutcome RunSyncRound(SyncPlace& place, const ProgressRecord& local, int maxTries = 8);

// The numbers a report shows of a record: levels won, strawberries, warps, eggs, reset generation.
nlohmann::ordered_json SummarizeProgress(const ProgressRecord& record);

}  // namespace sf
