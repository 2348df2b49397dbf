// FolderLock: an advisory lock (flock) on a folder, held while it lives, so that two copies of the game sharing one
// data folder read, merge and write their files one after the other.
#pragma once

#include <filesystem>

namespace sf {

class FolderLock {
 public:
  // Waits for the lock. A folder that cannot be opened or locked is not locked (held() is false); the caller goes on
  // as it would alone.
  explicit FolderLock(const std::filesystem::path& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace sf
