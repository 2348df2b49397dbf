#include "platform/sdl/screen_passes.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

// Diamonds per screen height: big enough to read as a pattern, small enough to sweep smoothly.
constexpr float kCellsPerHeight = 9;
// How much of the sweep the distance from the middle takes: the middle starts at once, the corners at 0.6.
constexpr float kSpread = 0.6f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::vector<SDL_Vertex> DiamondWipeTriangles(const ImageEffect& effect, int width, int height) {
  std::vector<SDL_Vertex> out;
  const float cutoff = std::clamp(effect.GetFloat("_Cutoff"), 0.0f, 1.0f);
  const float fade = std::clamp(effect.GetFloat("_Fade"), 0.0f, 1.0f);
  const float alpha = effect.color.a * fade;
  if (width <= 0 || height <= 0 || cutoff <= 0 || alpha <= 0) return out;
  const float cell = height / kCellsPerHeight;
  const float cx = width * 0.5f, cy = height * 0.5f;
  const float reach = std::sqrt(cx * cx + cy * cy);
  // Two interleaved grids of diamonds laid from the middle, so the pattern is the same on every screen shape: grown
  // to a half-diagonal of half a cell they tile the plane exactly, with no gap and no overlap to show at half
  // strength.
  const int cols = static_cast<int>(std::ceil(cx / cell)) + 1, rows = static_cast<int>(std::ceil(cy / cell)) + 1;
  const SDL_Color colour{Byte(effect.color.r), Byte(effect.color.g), Byte(effect.color.b), Byte(alpha)};
  out.reserve(static_cast<size_t>((2 * cols + 1) * (2 * rows + 1) * 12));
  for (int half = 0; half < 2; ++half)
    for (int j = -rows; j <= rows; ++j)
      for (int i = -cols; i <= cols; ++i) {
        const float x = cx + (i + 0.5f * half) * cell, y = cy + (j + 0.5f * half) * cell;
        const float d = std::min(1.0f, std::hypot(x - cx, y - cy) / reach);
        const float grow = std::clamp((cutoff - kSpread * d) / (1 - kSpread), 0.0f, 1.0f);
        if (grow <= 0) continue;
        const float r = 0.5f * cell * grow;
        const SDL_FPoint top{x, y - r}, right{x + r, y}, bottom{x, y + r}, left{x - r, y};
        for (SDL_FPoint p : {top, right, bottom, top, bottom, left}) out.push_back({p, colour, {0, 0}});
      }
  return out;
}

bool DrawScreenPass(SDL_Renderer* renderer, const ImageEffect& effect, int width, int height) {
  if (effect.shader != "diamondWipe") return false;
  const std::vector<SDL_Vertex> triangles = DiamondWipeTriangles(effect, width, height);
  if (triangles.empty()) return true;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
  return true;
}

}  // namespace sf
