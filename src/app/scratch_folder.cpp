#include "app/scratch_folder.h"

#include <pthread.h>
#include <stdlib.h>

#include <cstdlib>

namespace sf {

// The signals go to a thread of its own, which can do what a signal handler may not.
ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::string dir = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(dir.data())) return;
  dir_ = dir;
  sigemptyset(&signals_);
  // Every signal whose default is to end the process and that another program may send to stop a run.
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE, SIGALRM, kDone}) sigaddset(&signals_, s);
  pthread_sigmask(SIG_BLOCK, &signals_, &before_);
  watcher_ = std::thread([this] {
    int sig = 0;
    sigwait(&signals_, &sig);
    if (sig == kDone) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::_Exit(128 + sig);
  });
}

ScratchFolder::~ScratchFolder() {
  if (dir_.empty()) return;
  pthread_kill(watcher_.native_handle(), kDone);
  watcher_.join();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace sf
