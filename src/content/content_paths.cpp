#include "content/content_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace sf {

std::filesystem::path FindContentRoot() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("SPARKFIELD_CONTENT"); env && *env) candidates.emplace_back(env);
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path p = std::filesystem::path(base).lexically_normal();
    SDL_free(base);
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
