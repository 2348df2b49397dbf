// Draws a world's draw list over an SDL_Renderer through the main camera. Shared by the window (accelerated
// renderer) and the headless backend (software renderer into a surface), so both draw the same picture.
//
// The pixel art is drawn at its own resolution into one small target that is then scaled up to the output with
// nearest filtering, so a frame touches few pixels more than one screenful; the leading items that stayed as they
// were in the frame before (the ground, the glow, the board) are composed into a texture once and copied after. Text
// is drawn at the output's own resolution, over the scaled-up art. With partial updates (a window) the art and the
// output are kept from frame to frame and only the areas where the draw list changed are drawn, scaled and presented.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/changed_areas.h"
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

  // Keeps the art and the output between frames and draws only what changed. The output must keep its pixels from
  // one frame to the next: the software renderer's window surface does; on any other renderer the frame is composed
  // in a texture of the output's size and copied whole.
  void SetPartialUpdates(bool on);
  // The output rectangles the last Draw changed (the whole output when it drew everything); with partial updates on
  // the software renderer, the window needs only these presented.
  const std::vector<SDL_Rect>& changed() const { return changed_; }

  // What the last Draw did, for tests and benchmarks: items drawn into the art target (the rest went straight to the
  // output), and items taken from the composed leading layers instead of being drawn.
  struct Stats {
    size_t artItems = 0, composedItems = 0;
    bool scaledUp = false;
    bool wholeFrame = true;  // with partial updates: false when only the changed areas were drawn
    size_t areas = 0;        // ... and how many there were
    long long artPixels = 0; // ... and the art pixels they cover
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
  // Where a text item's rendered block stands in pixels: the block (at a whole-pixel line height), the last bit of
  // scale (rx, ry) and the block's top left and size. No block: the text has nothing to draw.
  // The art target of a frame: the items drawn into it (those before the first text), the output's pixels per art
  // pixel, and the target's view, `halfWidth` x `halfHeight` art pixels each side of the camera.
  struct ArtLayout {
    size_t split = 0;
    float scale = 0;
    CameraView art;
    int halfWidth = 0, halfHeight = 0;
  };
  ArtLayout LayOutArt(const DrawList& list, const CameraView& view) const;
  struct TextPlacement {
    const TextBlock* block = nullptr;
    float rx = 1, ry = 1;
    float x = 0, y = 0, w = 0, h = 0;
  };
  TextPlacement PlaceText(const DrawItem& item, const CameraView& view, Vec2 scale);
  void DrawParticles(const DrawItem& item, const CameraView& view);
  // The camera's full-screen passes, over everything drawn, at the output's resolution.
  void DrawPasses(const CameraView& view);
  void DrawPicture(const std::string& name, Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation, bool flipX,
                   bool flipY, Color color, Color flashColor, float flashMix, float fill);
  void WarnMissing(const std::string& name);
  void DrawItems(const DrawList& list, size_t from, size_t to, const CameraView& view);
  // Every pixel an item may touch, and whether its drawing comes out the same when only part of it is redrawn.
  PixelRect Bounds(const DrawItem& item, const CameraView& view, bool* exact);
  void DrawPartial(const DrawList& list, const CameraView& view);
  // `source` scaled to w x h once, kept while it is drawn.
  SDL_Texture* Prescaled(const std::string& name, SDL_Texture* source, bool silhouette, int w, int h);
  // A render target of this size, made again only when the size changes.
  SDL_Texture* Target(SDL_Texture*& texture, int width, int height);
  void DropTargets();

  SDL_Renderer* renderer_;
  const PictureSource& pictures_;
  TextRenderer text_;
  std::map<std::string, PictureTextures> textures_;
  SDL_Texture* white_ = nullptr;
  std::set<std::string> warned_;
  std::vector<sf::Blit> passBlits_;  // reused by every full-screen pass
  SDL_Texture* art_ = nullptr;       // the frame's pixel art at its own resolution
  SDL_Texture* composed_ = nullptr;  // the leading items of `composedItems_`, drawn over the background
  DrawList composedItems_;
  CameraView composedView_;
  DrawList previous_;  // the items of the frame before, to see which leading ones stay put
  Stats stats_;
  std::vector<SDL_Rect> changed_;
  // Partial updates: what the art and output textures show now.
  bool partial_ = false;
  bool kept_ = false;             // the kept art and output show `keptList_` through `keptView_`
  DrawList keptList_;
  std::vector<PixelRect> keptBounds_;  // per item of keptList_, in art pixels
  CameraView keptView_;
  size_t keptSplit_ = 0;
  SDL_Texture* output_ = nullptr;  // the composed output, on a renderer whose output does not keep its pixels
  SDL_Texture* scaled_ = nullptr;  // the software renderer's scaled art, written pixel by pixel
  std::vector<uint32_t> readBack_, scaledPixels_;
  struct ScaledPicture {
    SDL_Texture* texture = nullptr;
    uint64_t used = 0;
  };
  std::map<std::tuple<std::string, bool, int, int>, ScaledPicture> prescaled_;
  bool prescale_ = false;  // pictures are scaled beforehand (drawing in parts on the software renderer)
  uint64_t frameNumber_ = 0;
};

}  // namespace sf
