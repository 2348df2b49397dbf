// The backend's full-screen passes (platform/screen_pass.h): drawn over the finished frame, in output pixels.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/screen_pass.h"

namespace sf {

// The triangles of the "diamondWipe" pass for an output of width x height pixels (no texture; colours carry the
// effect's colour and strength). Empty when the pass covers nothing.
std::vector<SDL_Vertex> DiamondWipeTriangles(const ImageEffect& effect, int width, int height);

// Draws one pass; false when the backend has no pass of that name (nothing is drawn).
bool DrawScreenPass(SDL_Renderer* renderer, const ImageEffect& effect, int width, int height);

}  // namespace sf
