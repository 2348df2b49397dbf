// libFuzzer target for the save file reader: every input, as a save file on disk read the way the game reads it, is
// either read or refused with an error text, never a crash; a record that was read writes back to bytes that read as
// the same record; an input past the save's size cap is refused unread, and so is anything that is not a regular
// file. Run it with scripts/fuzz-save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"

namespace {

const std::filesystem::path& Dir() {
  static const std::filesystem::path dir = [] {
    // In memory where there is such a folder: every input is written to a file.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    std::string d = (base / "sparkfield-fuzz-XXXXXX").string();
    if (!::mkdtemp(d.data())) __builtin_trap();
    return std::filesystem::path(d);
  }();
  return dir;
}

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) __builtin_trap();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) __builtin_trap();
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

// What is not a regular file is refused without being read (a FIFO would block, a device never end).
void CheckNonRegularFilesAreRefused() {
  const auto fifo = Dir() / "fifo", link = Dir() / "zero", folder = Dir() / "folder";
  ::mkfifo(fifo.c_str(), 0644);
  std::filesystem::create_symlink("/dev/zero", link);
  std::filesystem::create_directories(folder);
  for (const auto& p : {fifo, link, folder}) {
    std::string error;
    bool missing = true;
    if (sf::ReadSaveFile(p, &error, &missing) || missing || error.find("not a regular file") == std::string::npos)
      __builtin_trap();
  }
  // Past the cap: refused by its size alone.
  const auto huge = Dir() / "huge";
  Write(huge, nullptr, 0);
  std::filesystem::resize_file(huge, sf::kMaxSaveFileBytes + 1);
  std::string error;
  if (sf::ReadSaveFile(huge, &error) || error.find("allowed") == std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CheckNonRegularFilesAreRefused();
  std::atexit([] { std::filesystem::remove_all(Dir()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = Dir() / "playerInfo1.dat";
  Write(file, data, size);
  std::string error;
  const auto record = sf::ReadSaveFile(file, &error);
  if (!record) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (size > sf::kMaxSaveFileBytes) __builtin_trap();  // the cap holds whatever the bytes are
  if (!(*record == *sf::ReadPlayerData(std::string_view(reinterpret_cast<const char*>(data), size), &error)))
    __builtin_trap();
  const auto again = sf::ReadPlayerData(sf::WritePlayerData(*record), &error);
  if (!again || !(*again == *record)) __builtin_trap();
  return 0;
}
