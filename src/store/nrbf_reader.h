// Reads a PlayerData from an MS-NRBF message as any standard writer of the format may lay it out (other ids and
// record order, separate class records per list, spare capacity, null lists, bytes after the end). Anything else
// is refused with a text naming what was wrong and at which byte. The reader never reads past the input and sizes
// every allocation by what the input can actually hold.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/player_data.h"

namespace sf {

// The record, or nullopt with `error` set.
std::optional<PlayerData> ReadPlayerData(std::string_view bytes, std::string* error);

// A real save is about 2 KB; anything past this is not one, and is not read into memory.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;
// The save file as the game reads it: a regular file (not a directory, FIFO or device, also behind a link) of at
// most kMaxSaveFileBytes, decoded. `missing` is set when there is no file at all, `unreadable` when there is one whose
// bytes could not be read (permissions, not a regular file, too big): that is not a corrupt save.
std::optional<PlayerData> ReadSaveFile(const std::filesystem::path& path, std::string* error, bool* missing = nullptr,
                                       bool* unreadable = nullptr);

}  // namespace sf
