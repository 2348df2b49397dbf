// ScratchFolder: a fresh folder for the progress of a run that must never touch the player's own (`run`, `render`,
// `play` without --data-dir), removed when it ends, also when the process is interrupted or told to stop.
#pragma once

#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

namespace sf {

class ScratchFolder {
 public:
  // Makes "/tmp/<prefix>-XXXXXX"; path() is empty when it could not be made.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  static constexpr int kDone = SIGUSR2;
  std::filesystem::path dir_;
  sigset_t signals_{}, before_{};
  std::thread watcher_;
};

}  // namespace sf
