// Replays the fuzzer's seed corpus (and any crash inputs added to it) through the save file reader, so every
// build and the sanitizer build check them: "valid-" files must read, "invalid-" files must be refused.
// The fuzzer itself also checks the size cap and the regular-file rule (fuzz/save_reader_fuzz.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "store/nrbf_reader.h"

namespace sf {
namespace {

TEST(SaveCorpus, EveryInputIsReadOrRefusedAsItsNameSays) {
  const auto dir = std::filesystem::path(SF_SOURCE_DIR) / "fuzz" / "corpus" / "save";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    ++files;
    // Through the file, as the game reads it: a regular file under the size cap, then decoded.
    std::string error;
    const bool read = ReadSaveFile(entry.path(), &error).has_value();
    if (name.rfind("valid-", 0) == 0) {
      EXPECT_TRUE(read) << name << ": " << error;
    } else if (name.rfind("invalid-", 0) == 0) {
      EXPECT_FALSE(read) << name;
    }
    if (!read) {
      EXPECT_FALSE(error.empty()) << name;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace sf
