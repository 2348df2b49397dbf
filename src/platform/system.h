// What the system the game runs on tells the engine, and the one thing it must be told back: the program's own
// folder, the user's preferred language, and that a file was written. Each backend folder supplies these (sdl/ on the
// desktop, web/ in the browser). The per-user folders follow the XDG variables everywhere (Storage); the browser's
// page sets them to its IndexedDB mount.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sf::system {

// The folder the program was started from; empty when unknown.
std::filesystem::path ProgramDirectory();
// Whether the user has asked the system for less motion (the browser's prefers-reduced-motion, GNOME's animations
// switched off); false when the system does not say.
bool PrefersReducedMotion();
// The user's first preferred locale ("pl_PL", "zh-Hant", "hi"); empty when the system does not say.
std::string PreferredLocale();
// The address of the page the game runs in, without its fragment; empty outside a browser.
std::string PageAddress();
// Called after a file under the user folders was written in full, so the backend can make it last where files live
// in memory first (the browser's storage).
void FileWritten(const std::filesystem::path& path);

// Files handed to and taken from the person, where the game cannot name a path (the browser): a download of
// `bytes` under `name`, and a file the person picks. Both false where there is no such thing (the desktop, which
// names its files by path).
bool OffersFiles();
bool OfferDownload(const std::string& name, const std::string& bytes);
// Asks the person for a file (ending in `extension`, e.g. ".lvl"); it arrives later, through TakePickedFile.
bool PickFile(const std::string& extension);
// The file picked since the last call, if any: its name and its bytes (at most 1 MB; a larger one is refused).
struct PickedFile {
  std::string name, bytes;
  bool tooLarge = false;  // refused for its size: `bytes` is empty
};
std::optional<PickedFile> TakePickedFile();

}  // namespace sf::system
