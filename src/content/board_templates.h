// The templates the board makes while a level is played: resources and their variants under houses, power-up and
// water-up flashes, house bubbles, the bomb explosion, the creep under towers, the edge-wrap decoration and the tiles'
// build markers. Pictures are named placeholders until the art set supplies them.
#pragma once

#include <string>
#include <vector>

namespace sf {

class TemplateRegistry;

// The names the templates are registered under (the game manager's scene settings name them).
std::vector<std::string> BoardTemplateNames();
void RegisterBoardTemplates(TemplateRegistry& registry);

// The template of a tile's build marker.
inline constexpr const char* kBuildMarkerTemplate = "BuildMarker";

}  // namespace sf
