// Writes a PlayerData as the MS-NRBF message earlier installations wrote (and still read): the same records, ids
// and names in the same order. The item arrays hold exactly the lists' entries (no spare capacity).
#pragma once

#include <string>

#include "store/player_data.h"

namespace sf {

std::string WritePlayerData(const PlayerData& data);

}  // namespace sf
