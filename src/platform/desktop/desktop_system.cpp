// The desktop's answers: SDL's base path and preferred locales.
#include <SDL.h>

#include "platform/system.h"

namespace sf::system {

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
