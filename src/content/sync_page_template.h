// The options' Sync page and the options' button that opens it (desktop only: where the game syncs).
#pragma once

namespace sf {

class Node;
class World;

// Builds the page inside the options window `window`, over its controls (every child but `keep`), drawn from
// `order` up; the button that opens it goes on the options' top row.
void BuildSyncPage(World& world, Node& window, int order, const Node* keepBackground, const Node* keepClose);

}  // namespace sf
