// What the system the game runs on tells the engine, and the one thing it must be told back: the program's own
// folder, the user's preferred language, and that a file was written. Each backend folder supplies these (sdl/ on the
// desktop, web/ in the browser). The per-user folders follow the XDG variables everywhere (Storage); the browser's
// page sets them to its IndexedDB mount.
#pragma once

#include <filesystem>
#include <string>

namespace sf::system {

// The folder the program was started from; empty when unknown.
std::filesystem::path ProgramDirectory();
// Whether the user has asked the system for less motion (the browser's prefers-reduced-motion, GNOME's animations
// switched off); false when the system does not say.
bool PrefersReducedMotion();
// The user's first preferred locale ("pl_PL", "zh-Hant", "hi"); empty when the system does not say.
std::string PreferredLocale();
// Called after a file under the user folders was written in full, so the backend can make it last where files live
// in memory first (the browser's storage).
void FileWritten(const std::filesystem::path& path);

}  // namespace sf::system
