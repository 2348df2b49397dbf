// Reads a PlayerData from an MS-NRBF message as any standard writer of the format may lay it out (other ids and
// record order, separate class records per list, spare capacity, null lists, bytes after the end). Anything else
// is refused with a text naming what was wrong and at which byte. The reader never reads past the input and sizes
// every allocation by what the input can actually hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/player_data.h"

namespace sf {

// The record, or nullopt with `error` set.
std::optional<PlayerData> ReadPlayerData(std::string_view bytes, std::string* error);

}  // namespace sf
