// The browser's answers: the page's language, and a write back to IndexedDB after every file the game writes under
// the mount that holds the user folders (web_pre.js points the XDG variables there).
#include <string>

#include "platform/system.h"
#include "platform/web/web_page.h"

namespace sf::system {

namespace {

std::filesystem::path StorageRoot() {
  char root[256] = {};
  sf_storage_root(root, sizeof root);
  return root;
}

}  // namespace

std::filesystem::path ProgramDirectory() { return {}; }

std::string PreferredLocale() {
  char language[64] = {};
  sf_web_language(language, sizeof language);
  return language;
}

bool PrefersReducedMotion() { return sf_web_reduced_motion() != 0; }

void FileWritten(const std::filesystem::path& path) {
  const std::filesystem::path root = StorageRoot();
  if (root.empty()) return;
  const std::string p = path.lexically_normal().string();
  const std::string r = root.string() + "/";
  if (p.compare(0, r.size(), r) == 0) sf_storage_sync();
}

}  // namespace sf::system
