// The desktop's answers, from the process itself: no library is needed to know them, so the tool commands that ask
// (where the data is, which language to speak) start without the window's libraries.
#include <system_error>

#include "platform/system.h"

namespace sf::system {

std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

// The locale variables are the desktop's answer; Device reads them in the order gettext does.
std::string PreferredLocale() { return {}; }

// No page: a level link made here leads to the web build's address that the caller knows.
std::string PageAddress() { return {}; }

// The file was synced and renamed into place already; nothing is held back in memory.
void FileWritten(const std::filesystem::path&) {}

// The desktop's files have paths; the game reads and writes them itself.
bool OffersFiles() { return false; }
bool OfferDownload(const std::string&, const std::string&) { return false; }
bool PickFile(const std::string&) { return false; }
std::optional<PickedFile> TakePickedFile() { return std::nullopt; }

}  // namespace sf::system
