// The browser's progress sync: the page's Sync dialog (src/platform/web/web_sync.js) does the rounds with fetch and
// asks the game to merge; this tells it when the game has started and after every save.
#pragma once

namespace sf {

class World;
void StartWebSync(World& world);

}  // namespace sf
