// Draws a world's draw list over an SDL_Renderer through the main camera. Shared by the window (accelerated
// renderer) and the headless backend (software renderer into a surface), so both draw the same picture.
//
// The pixel art is drawn at its own resolution into one small target that is then scaled up to the output with
// nearest filtering, so a frame touches few pixels more than one screenful; the leading items that stayed as they
// were in the frame before (the ground, the glow, the board) are composed into a texture once and copied after. Text
// is drawn at the output's own resolution, over the scaled-up art.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_geometry.h"
#include "platform/draw_list.h"
#include "platform/picture.h"
#include "platform/screen_pass.h"
#include "platform/sdl/text_renderer.h"

namespace sf {

class World;

// Writes the surface to `path` as PNG and makes sure every byte arrived (a full disk is a failure, not a short file).
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error);

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, const PictureSource& pictures);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears to the camera's background and draws the world's draw list over the renderer's whole output.
  void Draw(const World& world);
  void Draw(const DrawList& list, const CameraView& view);
  // Drops every texture (the render device was reset); they are made again when next needed.
  void ForgetTextures();

  // What the last Draw did, for tests and benchmarks: items drawn into the art target (the rest went straight to the
  // output), and items taken from the composed leading layers instead of being drawn.
  struct Stats {
    size_t artItems = 0, composedItems = 0;
    bool scaledUp = false;
  };
  const Stats& lastStats() const { return stats_; }

  TextRenderer& text() { return text_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct PictureTextures {
    SDL_Texture* plain = nullptr;
    SDL_Texture* silhouette = nullptr;  // white where the picture is, for the flash overlay
    const Picture* picture = nullptr;
  };
  PictureTextures* TexturesFor(const std::string& name, bool withSilhouette);
  SDL_Texture* MakeTexture(const Picture& picture, bool silhouette);
  SDL_Texture* White();
  // Draws `texture` (its `src` part, or all) with its pivot at `pivotPx`, `size` pixels large, turned by `rotation`
  // degrees counter-clockwise about the pivot; `pivot` is 0..1 from the bottom left of the full size.
  void Blit(SDL_Texture* texture, const SDL_Rect* src, Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation,
            bool flipX, bool flipY, Color color, float widthFraction = 1);
  void DrawSprite(const DrawItem& item, const CameraView& view);
  void DrawImage(const DrawItem& item, const CameraView& view);
  void DrawSlider(const DrawItem& item, const CameraView& view);
  void DrawText(const DrawItem& item, const CameraView& view);
  void DrawParticles(const DrawItem& item, const CameraView& view);
  // The camera's full-screen passes, over everything drawn, at the output's resolution.
  void DrawPasses(const CameraView& view);
  void DrawPicture(const std::string& name, Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation, bool flipX,
                   bool flipY, Color color, Color flashColor, float flashMix, float fill);
  void WarnMissing(const std::string& name);
  void DrawItems(const DrawList& list, size_t from, size_t to, const CameraView& view);
  // A render target of this size, made again only when the size changes.
  SDL_Texture* Target(SDL_Texture*& texture, int width, int height);
  void DropTargets();

  SDL_Renderer* renderer_;
  const PictureSource& pictures_;
  TextRenderer text_;
  std::map<std::string, PictureTextures> textures_;
  SDL_Texture* white_ = nullptr;
  std::set<std::string> warned_;
  SDL_Texture* art_ = nullptr;       // the frame's pixel art at its own resolution
  SDL_Texture* composed_ = nullptr;  // the leading items of `composedItems_`, drawn over the background
  DrawList composedItems_;
  CameraView composedView_;
  DrawList previous_;  // the items of the frame before, to see which leading ones stay put
  Stats stats_;
};

}  // namespace sf
