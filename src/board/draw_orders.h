// The draw orders that more than one part of the game agrees on, each written once: what a landed tower draws at on
// the Buildings layer, and what the house markers and a carried tower draw at on the GUI layer. The orders used by
// one template alone stay with it.
#pragma once

namespace sf {

namespace draw_order {
// Buildings: a tower's shadow, the creep round its foot, its body (over everything else on its tile).
inline constexpr int kTowerShadow = 95;
inline constexpr int kTowerCreep = 96;
inline constexpr int kTowerBody = 97;
// A mine's label, on its body: the pattern it spreads when that is another tower's.
inline constexpr int kMineLabel = 98;
// GUI: the houses' bubbles under their markers; a carried tower over both.
inline constexpr int kBubble = 50;
inline constexpr int kHouseMarker = 99;
inline constexpr int kCarriedTower = 101;
}  // namespace draw_order

}  // namespace sf
