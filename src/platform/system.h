// What the system the game runs on tells the engine, and the one thing it must be told back: where per-user files
// live, the program's own folder, the user's preferred language, and that a file was written. Each backend folder
// supplies these (sdl/ on the desktop, web/ in the browser).
#pragma once

#include <filesystem>
#include <string>

namespace sf::system {

struct UserDirectories {
  std::filesystem::path data;    // saves and the local game service's files
  std::filesystem::path config;  // preferences
};

// The per-user folders (not yet made); empty paths when the system names none.
UserDirectories UserFolders();
// The folder the program was started from; empty when unknown.
std::filesystem::path ProgramDirectory();
// The user's first preferred locale ("pl_PL", "zh-Hant", "hi"); empty when the system does not say.
std::string PreferredLocale();
// Called after a file under the user folders was written in full, so the backend can make it last where files live
// in memory first (the browser's storage).
void FileWritten(const std::filesystem::path& path);

}  // namespace sf::system
