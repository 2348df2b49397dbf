// Draws the draw list on the page's canvas through WebGL (the drawing itself is in web_library.js): the pictures
// packed into a few atlas textures as they are first shown; the pixel art drawn at its own resolution into one target
// and scaled up with nearest filtering, so it stays sharp at any devicePixelRatio and a frame fills few pixels; text
// drawn by the browser at the canvas' own resolution, into textures of its own. One frame is one vertex buffer and a
// handful of draw calls.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/draw_geometry.h"
#include "platform/draw_list.h"
#include "platform/picture.h"

namespace sf {

class WebRenderer {
 public:
  explicit WebRenderer(const PictureSource& pictures);
  ~WebRenderer();
  WebRenderer(const WebRenderer&) = delete;
  WebRenderer& operator=(const WebRenderer&) = delete;

  void Draw(const DrawList& list, const CameraView& view);
  // The WebGL context was lost and is back: every texture is gone and is made again when next needed.
  void ForgetTextures();

  // What the last Draw sent: quads, draw calls, atlas pages, cached text blocks, and whether the art went through
  // its own-resolution target.
  struct Stats {
    size_t quads = 0, batches = 0, pages = 0, texts = 0;
    bool scaledUp = false;
  };
  const Stats& lastStats() const { return stats_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t color[4];
    uint8_t flash[4];
  };
  static_assert(sizeof(Vertex) == 24, "the vertex layout web_library.js reads");
  struct Batch {
    int32_t texture, first, count, pass;
  };
  struct Page {
    int texture = 0, width = 0, height = 0;
    int x = 0, y = 0, shelf = 0;  // the shelf packer's cursor and the current shelf's height
  };
  struct Placed {
    int page = -1;
    int x = 0, y = 0;
  };
  struct TextEntry {
    int texture = 0;
    TextBlockSize size;
    uint64_t lastUsed = 0;
  };
  // Text, pixels per line, line alignment (plus 8 for right to left), layout version.
  using TextKey = std::tuple<std::string, int, int, int>;

  const Placed* PlaceOf(const Picture& picture);
  int NewPage(int width, int height);
  const TextEntry& TextFor(const DrawItem& item, int lineHeight);
  int PageSize();
  // One blit into the frame's quads; `textTexture` is the texture of a text blit.
  void Emit(const Blit& blit, int textTexture, int pass);
  void WarnMissing(const std::string& name);
  void AddItem(const DrawItem& item, const CameraView& view, int pass);
  void Quad(const Blit& blit, int texture, float u0, float v0, float u1, float v1, int pass);
  void EndFrame();

  const PictureSource& pictures_;
  int pageSize_ = 0;
  std::vector<Page> pages_;
  int filling_ = -1;  // the shared page new pictures go into
  std::unordered_map<const Picture*, Placed> placed_;
  std::map<TextKey, TextEntry> texts_;
  std::set<std::string> warned_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Blit> blits_;
  uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace sf
