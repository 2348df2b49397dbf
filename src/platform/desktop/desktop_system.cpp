// The desktop's answers, from the process itself: no library is needed to know them, so the tool commands that ask
// (where the data is, which language to speak) start without the window's libraries.
#include <cstdio>
#include <cstdlib>
#include <string_view>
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

// GNOME keeps the switch in its settings store, which only its own tool reads without a library; outside a desktop
// session (no session bus) there is nobody to ask.
bool PrefersReducedMotion() {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  FILE* pipe = popen("gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "r");
  if (!pipe) return false;
  char answer[16] = {};
  const size_t n = fread(answer, 1, sizeof answer - 1, pipe);
  pclose(pipe);
  return std::string_view(answer, n).rfind("false", 0) == 0;
}

// The file was synced and renamed into place already; nothing is held back in memory.
void FileWritten(const std::filesystem::path&) {}

// The desktop's files have paths; the game reads and writes them itself.
bool OffersFiles() { return false; }
bool OfferDownload(const std::string&, const std::string&) { return false; }
bool PickFile(const std::string&) { return false; }
std::optional<PickedFile> TakePickedFile() { return std::nullopt; }

}  // namespace sf::system
