// The manager's interface objects for the menus: the menu tab and the slide-out menu bar at the left edge of the
// view, the options window, the paged level select, the quit question and the keyboard's focus frame, all wired to
// the manager's operations. Laid out in the canvas units of the menu art, 1/100 of a world unit (a 20-pixel-a-unit
// sprite pixel is 5 units).
#pragma once

namespace sf {

class GameManager;
class Node;
class World;

void BuildMenus(World& world, Node& canvas, GameManager& gm);

}  // namespace sf
