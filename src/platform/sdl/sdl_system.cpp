// The desktop's answers: SDL's per-user data folder and preferred locales, the XDG configuration folder.
#include <SDL.h>

#include <cstdlib>

#include "platform/system.h"

namespace sf::system {

UserDirectories UserFolders() {
  UserDirectories dirs;
  if (char* p = SDL_GetPrefPath("Sparkfield", "sparkfield")) {
    dirs.data = p;
    SDL_free(p);
  } else {
    dirs.data = std::filesystem::temp_directory_path() / "sparkfield";
  }
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) dirs.config = std::filesystem::path(xdg) / "sparkfield";
  else if (const char* home = std::getenv("HOME"); home && *home) dirs.config = std::filesystem::path(home) / ".config/sparkfield";
  else dirs.config = dirs.data;
  return dirs;
}

std::filesystem::path ProgramDirectory() {
  std::filesystem::path dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  return dir;
}

std::string PreferredLocale() {
  std::string locale;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language && std::string(locales[0].language) != "C" && std::string(locales[0].language) != "POSIX") {
      locale = locales[0].language;
      if (locales[0].country) locale += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
  }
  return locale;
}

// The file was synced and renamed into place already; nothing is held back in memory.
void FileWritten(const std::filesystem::path&) {}

}  // namespace sf::system
