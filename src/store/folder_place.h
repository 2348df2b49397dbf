// FolderPlace: the progress copy in a folder that a sync tool (Syncthing, Nextcloud's or Dropbox's desktop client)
// keeps in step across devices: one file, sparkfield-progress.json. When two devices changed it at once such tools
// keep both as a conflict copy beside it (`*.sync-conflict-*`, `* (conflicted copy ...)*`): those are merged in
// and removed.
#pragma once

#include <filesystem>
#include <string>

#include "store/sync_round.h"

namespace sf {

class FolderPlace : public SyncPlace {
 public:
  static constexpr const char* kFile = "sparkfield-progress.json";

  explicit FolderPlace(std::filesystem::path folder);

  std::string Describe() const override { return folder_.string(); }
  SyncAnswer Fetch() override;
  SyncAnswer Store(const std::string& body, const std::string& ifMatch) override;
  SyncAnswer MakeFolder() override;
  std::vector<Conflict> Conflicts() override;
  void RemoveConflict(const std::string& name) override;

  // Whether a file name is a sync tool's conflict copy of the progress file.
  static bool IsConflictCopy(const std::string& name);
  std::filesystem::path File() const { return folder_ / kFile; }

 private:
  std::filesystem::path folder_;
};

}  // namespace sf
