#include "platform/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/debug.h"
#include "platform/system.h"

namespace sf {

Storage Storage::ForUser(const std::filesystem::path& dataDirOverride) {
  std::error_code ec;
  if (!dataDirOverride.empty()) {
    std::filesystem::create_directories(dataDirOverride, ec);
    return Storage(dataDirOverride, dataDirOverride);
  }
  system::UserDirectories dirs = system::UserFolders();
  if (dirs.data.empty()) dirs.data = std::filesystem::temp_directory_path() / "sparkfield";
  if (dirs.config.empty()) dirs.config = dirs.data;
  std::filesystem::create_directories(dirs.data, ec);
  std::filesystem::create_directories(dirs.config, ec);
  return Storage(dirs.data, dirs.config);
}

std::optional<std::string> Storage::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes) {
  return WriteFileAtomic(path, bytes, nullptr);
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  const std::filesystem::path tmp = path.string() + ".tmp";
  auto describe = [&](const char* step, int err) {
    if (error) *error = std::string("cannot ") + step + " " + tmp.string() + ": " + std::strerror(err);
    return false;
  };
  auto fail = [&](const char* step, int err) {
    describe(step, err);
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return describe("create", errno);  // nothing of ours to remove
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail("write", err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail("sync", err);
  }
  if (::close(fd) != 0) return fail("close", errno);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    fail("rename", err);
    if (error) *error += " (to " + path.string() + ")";
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  system::FileWritten(path);
  return true;
}

}  // namespace sf
