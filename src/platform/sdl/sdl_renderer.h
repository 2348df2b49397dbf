// Draws a world's draw list over an SDL_Renderer through the main camera. Shared by the window (accelerated
// renderer) and the headless backend (software renderer into a surface), so both draw the same picture.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/picture.h"
#include "platform/screen_pass.h"
#include "platform/sdl/text_renderer.h"

namespace sf {

class World;

// How world units map onto the output: the camera's position sits in the middle, `pixelsPerUnit` from its
// orthographic half-height and the output height.
struct CameraView {
  Vec2 center;
  float pixelsPerUnit = 1;
  int width = 0, height = 0;
  Color background{0, 0, 0, 1};
  std::vector<ImageEffect> passes;  // the camera's full-screen passes, drawn over the frame in this order
  // World to output pixels (top-left origin, y down).
  Vec2 ToPixels(Vec3 world) const {
    return {width * 0.5f + (world.x - center.x) * pixelsPerUnit, height * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  // The view of the world's main camera (a default one at the origin when there is none).
  static CameraView Of(const World& world, int width, int height);
  bool operator==(const CameraView&) const = default;
};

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
  void DrawPicture(const std::string& name, Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation, bool flipX,
                   bool flipY, Color color, Color flashColor, float flashMix, float fill);
  void WarnMissing(const std::string& name);

  SDL_Renderer* renderer_;
  const PictureSource& pictures_;
  TextRenderer text_;
  std::map<std::string, PictureTextures> textures_;
  SDL_Texture* white_ = nullptr;
  std::set<std::string> warned_;
};

}  // namespace sf
