#include "platform/storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/system.h"

namespace sf {

namespace {

// An XDG base directory variable, or `fallback` under the home folder when it is unset, empty or relative.
std::filesystem::path BaseDir(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v == '/') return v;
  const char* home = std::getenv("HOME");
  std::string dir = home && *home == '/' ? home : "";
  if (dir.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') dir = pw->pw_dir;
  if (dir.empty()) return {};
  return std::filesystem::path(dir) / fallback;
}

std::filesystem::path NoHomeFolder() {
  return std::filesystem::temp_directory_path() / ("sparkfield-" + std::to_string(::getuid()));
}

}  // namespace

bool Storage::IsPrivateFolder(const std::filesystem::path& dir, std::string* error) {
  struct stat st {};
  auto refuse = [&](const std::string& why) {
    if (error) *error = dir.string() + " " + why;
    return false;
  };
  if (::lstat(dir.c_str(), &st) != 0) return refuse(std::string("cannot be used: ") + std::strerror(errno));
  if (S_ISLNK(st.st_mode)) return refuse("is a symbolic link, not a folder of this user's");
  if (!S_ISDIR(st.st_mode)) return refuse("is not a folder");
  if (st.st_uid != ::getuid()) return refuse("belongs to another user");
  if ((st.st_mode & 077) != 0) return refuse("can be reached by other users (its mode must be 0700)");
  return true;
}

std::filesystem::path Storage::MakeNoHomeFolder(std::string* error) {
  const std::filesystem::path dir = NoHomeFolder();
  ::mkdir(dir.c_str(), 0700);
  return IsPrivateFolder(dir, error) ? dir : std::filesystem::path();
}

Storage Storage::Locate(const std::filesystem::path& dataDirOverride) {
  const std::filesystem::path cacheBase = BaseDir("XDG_CACHE_HOME", ".cache");
  const std::filesystem::path cache = cacheBase.empty() ? cacheBase : cacheBase / "sparkfield";
  if (!dataDirOverride.empty()) return Storage(dataDirOverride, dataDirOverride, cache);
  std::filesystem::path data = BaseDir("XDG_DATA_HOME", ".local/share");
  // No home folder at all: a folder of this user's in the temporary directory, never one shared with others.
  // Its name is known to everyone, so one that is there already is used only when it is this user's alone.
  if (data.empty()) data = NoHomeFolder();
  else data = data / "Sparkfield" / "sparkfield";
  const std::filesystem::path configBase = BaseDir("XDG_CONFIG_HOME", ".config");
  const std::filesystem::path config = configBase.empty() ? data : configBase / "sparkfield";
  return Storage(data, config, cache);
}

Storage Storage::ForUser(const std::filesystem::path& dataDirOverride) {
  Storage s = Locate(dataDirOverride);
  std::error_code ec;
  if (dataDirOverride.empty() && s.dataDir_ == NoHomeFolder()) {
    std::string why;
    if (MakeNoHomeFolder(&why).empty()) {
      s.problem_ = "there is no home folder, and " + why;
      s.dataDir_.clear();
      s.configDir_.clear();
      return s;
    }
  }
  std::filesystem::create_directories(s.dataDir_, ec);
  std::filesystem::create_directories(s.configDir_, ec);
  return s;
}

std::optional<std::string> Storage::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

std::optional<std::string> Storage::ReadFile(const std::filesystem::path& path, size_t maxBytes, std::string* error,
                                             bool* missing) {
  if (missing) *missing = false;
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Non-blocking, so a FIFO planted at the name does not hang the open; the checks then refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (missing) *missing = err == ENOENT || err == ENOTDIR;  // no file there, or no folder for one
    return fail(std::strerror(err));
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail("the file is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed");
  std::string bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // The file may grow while it is read; at most one byte past the cap is read to notice.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) return fail("the file grew past the " + std::to_string(maxBytes) + " bytes allowed");
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  if (done > maxBytes) return fail("the file grew past the " + std::to_string(maxBytes) + " bytes allowed");
  return bytes;
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes) {
  return WriteFileAtomic(path, bytes, nullptr);
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  return WriteFileAtomic(path, {std::string_view(bytes)}, error);
}

bool Storage::ReadFileExactly(const std::filesystem::path& path, std::initializer_list<std::span<char>> parts) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  size_t total = 0;
  for (const std::span<char>& part : parts) total += part.size();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) != total)
    return false;
  for (const std::span<char>& part : parts)
    for (size_t done = 0; done < part.size();) {
      const ssize_t n = ::read(fd, part.data() + done, part.size() - done);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;  // an error, or the file was cut short while it was read
      done += static_cast<size_t>(n);
    }
  return true;
}

bool Storage::WriteFileAtomic(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                              std::string* error) {
  // mkostemp makes a new file (O_EXCL), so a file or link planted at a temporary name is never written through.
  std::string name = path.string() + ".tmp.XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  const std::filesystem::path tmp = name;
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
  if (fd < 0) return describe("create", errno);  // nothing of ours to remove
  ::fchmod(fd, 0644);
  for (const std::string_view bytes : parts)
    for (size_t done = 0; done < bytes.size();) {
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

namespace {

// rename() that fails with EEXIST instead of replacing `to`. The browser's file system has no renameat2; only the one
// page uses its files, so looking first is as good there.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __EMSCRIPTEN__
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
#else
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#endif
}

}  // namespace

void Storage::RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp.";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Exactly mkostemp's six characters, and a plain file: nothing else of that name is ours.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code type;
    if (!it->is_regular_file(type) || it->is_symlink(type)) continue;
    std::error_code gone;
    std::filesystem::remove(it->path(), gone);
  }
}

std::optional<std::filesystem::path> Storage::SetAside(const std::filesystem::path& path, std::string* error) {
  for (int n = 1; n < 1000; ++n) {
    std::string name = path.string();
    name += ".corrupt";
    if (n > 1) {
      name += '.';
      name += std::to_string(n);
    }
    const std::filesystem::path aside = name;
    // Never over an earlier one: each corrupt file keeps its history.
    if (RenameNoReplace(path, aside) == 0) return aside;
    if (errno != EEXIST) {
      if (error) *error = "cannot move " + path.string() + " aside: " + std::strerror(errno);
      return std::nullopt;
    }
  }
  if (error) *error = "cannot move " + path.string() + " aside: a thousand earlier ones are in the way";
  return std::nullopt;
}

}  // namespace sf
