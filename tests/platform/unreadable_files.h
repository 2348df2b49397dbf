// What may stand where the game expects a file of its own to read (a save, the preferences): each must be refused at
// once, with a reason, never read into memory or waited on.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace sf::test {

struct Unreadable {
  const char* what;
  void (*plant)(const std::filesystem::path& at);
  const char* reason;  // a part of the refusal's message
};

inline std::vector<Unreadable> UnreadableFiles() {
  return {
      {"a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "x"); }, "not a regular file"},
      {"a huge file",  // sparse: it takes no room on the disk
       [](const auto& p) {
         std::ofstream(p) << "{}";
         std::filesystem::resize_file(p, 256u << 20);
       },
       "allowed"},
  };
}

}  // namespace sf::test
