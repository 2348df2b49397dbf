/*
 * Builds the whole list of candidate folders first, in order of preference, and only then looks at
 * the disk, so the first that qualifies wins.
 */
#include "content/content_paths.h"

#include <cstdlib>
#include <vector>

#include "platform/system.h"

namespace sf {

std::filesystem::path FindContentRoot() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("SPARKFIELD_CONTENT"); env && *env) candidates.emplace_back(env);
  if (const std::filesystem::path base = system::ProgramDirectory(); !base.empty()) {
    std::filesystem::path p = base.lexically_normal();
    // A trailing separator would make the first parent step land on the same folder, so it is
    // dropped before levels are counted.
    if (!p.has_filename()) p = p.parent_path();
    for (int up = 0; up <= 3 && !p.empty(); ++up) {
      candidates.push_back(p);
      p = p.parent_path() == p ? std::filesystem::path() : p.parent_path();
    }
  }
  candidates.emplace_back(SF_SOURCE_DIR);
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(c / "assets", ec)) return c;
  }
  return {};
}

}  // namespace sf
