// The browser's answers: the page's language, and a write back to IndexedDB after every file the game writes under
// the mount that holds the user folders (web_pre.js points the XDG variables there).
#include <cstdlib>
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

std::string PageAddress() {
  char address[4096] = {};
  const int length = sf_web_page_address(address, sizeof address);
  return length < static_cast<int>(sizeof address) ? std::string(address) : std::string();
}

bool PrefersReducedMotion() { return sf_web_reduced_motion() != 0; }

void FileWritten(const std::filesystem::path& path) {
  const std::filesystem::path root = StorageRoot();
  if (root.empty()) return;
  const std::string p = path.lexically_normal().string();
  const std::string r = root.string() + "/";
  if (p.compare(0, r.size(), r) == 0) sf_storage_sync();
}

bool OffersFiles() { return true; }

bool OfferDownload(const std::string& name, const std::string& bytes) {
  return sf_web_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool PickFile(const std::string& extension) { return sf_web_pick_file(extension.c_str()) != 0; }

std::optional<PickedFile> TakePickedFile() {
  char name[256] = {};
  int length = 0;
  char* bytes = sf_web_take_file(name, sizeof name, &length);
  if (!bytes) return std::nullopt;
  PickedFile file{name, length < 0 ? std::string() : std::string(bytes, static_cast<size_t>(length)), length < 0};
  std::free(bytes);
  return file;
}

}  // namespace sf::system
