#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/debug.h"
#include "platform/text_shaping.h"
#include "platform/web/web_page.h"

namespace sf {

namespace {

// Frames a text block may go unused before its texture is freed.
constexpr uint64_t kKeepFrames = 90;
// 16-bit indices address this many quads in one frame.
constexpr size_t kMaxQuads = 16383;
// Transparent pixels between pictures in an atlas page, so no picture ever samples its neighbour.
constexpr int kGap = 1;
// Every page starts with a white block: plain rectangles are drawn from it without changing textures.
constexpr int kWhite = 2;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// How the browser should order a text: as it sees fit, right to left from the logical order (a right-to-left label,
// Arabic as written), or exactly as given (Arabic already joined and in display order).
int TextOrder(const DrawItem& item) {
  if (item.rightToLeft || NeedsArabicShaping(item.text)) return 1;
  if (ScriptOfText(item.text) == Script::Arabic) return 2;
  return 0;
}

}  // namespace

WebRenderer::WebRenderer(const PictureSource& pictures) : pictures_(pictures) {}

WebRenderer::~WebRenderer() {
  for (const Page& p : pages_) sf_gl_delete(p.texture);
  for (auto& [key, t] : texts_)
    if (t.texture) sf_gl_delete(t.texture);
}

void WebRenderer::ForgetTextures() {
  // The textures went with the context, and their ids with them (web_library.js starts its table afresh).
  pages_.clear();
  filling_ = -1;
  placed_.clear();
  texts_.clear();
}

int WebRenderer::NewPage(int width, int height) {
  Page page;
  page.width = width;
  page.height = height;
  page.texture = sf_gl_texture(width, height, 0);
  const std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
  sf_gl_upload(page.texture, 0, 0, kWhite, kWhite, white.data());
  page.x = kWhite + kGap;
  page.shelf = kWhite;
  pages_.push_back(page);
  return static_cast<int>(pages_.size()) - 1;
}

const WebRenderer::Placed* WebRenderer::PlaceOf(const Picture& picture) {
  if (auto it = placed_.find(&picture); it != placed_.end()) return &it->second;
  const int pageSize = PageSize();
  const int w = picture.width, h = picture.height;
  Placed placed;
  if (w + kWhite + 2 * kGap > pageSize || h + kWhite + 2 * kGap > pageSize) {
    // Larger than a page: a page of its own.
    placed.page = NewPage(w + kWhite + kGap, std::max(h, kWhite));
    placed.x = kWhite + kGap;
  } else {
    // Shelves, left to right, top to bottom; a new page when the page being filled is full.
    if (filling_ >= 0) {
      Page& p = pages_[filling_];
      if (p.x + w > p.width) {
        p.y += p.shelf + kGap;
        p.x = 0;
        p.shelf = 0;
      }
      if (p.y + h > p.height) filling_ = -1;
    }
    if (filling_ < 0) filling_ = NewPage(pageSize, pageSize);
    Page& p = pages_[filling_];
    placed.page = filling_;
    placed.x = p.x;
    placed.y = p.y;
    p.x += w + kGap;
    p.shelf = std::max(p.shelf, h);
  }
  sf_gl_upload(pages_[placed.page].texture, placed.x, placed.y, w, h, picture.rgba.data());
  return &placed_.emplace(&picture, placed).first->second;
}

const WebRenderer::TextEntry& WebRenderer::TextFor(const DrawItem& item, int lineHeight) {
  const TextAlign lineAlign = LineAlign(item.align, item.rightToLeft);
  TextKey key{item.text, lineHeight, static_cast<int>(lineAlign) + (item.rightToLeft ? 8 : 0), item.layoutVersion};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextEntry entry;
    int32_t size[2] = {0, 0};
    const int align = lineAlign == TextAlign::Left ? 0 : lineAlign == TextAlign::Center ? 1 : 2;
    entry.texture = sf_text_make(item.text.data(), static_cast<int>(item.text.size()), lineHeight, align,
                                 TextOrder(item), size);
    entry.size = {static_cast<float>(size[0]), static_cast<float>(size[1])};
    it = texts_.emplace(std::move(key), entry).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

void WebRenderer::Quad(const Blit& b, int texture, float u0, float v0, float u1, float v1, int pass) {
  if (vertices_.size() / 4 >= kMaxQuads) {
    if (warned_.insert("").second) Debug::LogWarning("A frame has more quads than one draw can take; the rest are left out");
    return;
  }
  const float rad = b.rotation * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const Vec2 corners[4] = {{0, 0}, {b.size.x, 0}, {b.size.x, b.size.y}, {0, b.size.y}};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  const uint8_t color[4] = {Byte(b.color.r), Byte(b.color.g), Byte(b.color.b), Byte(b.color.a)};
  const uint8_t flash[4] = {Byte(b.flash.r), Byte(b.flash.g), Byte(b.flash.b), Byte(b.flash.a)};
  for (int i = 0; i < 4; ++i) {
    // Counter-clockwise on screen (y runs down) about the turning point.
    const float dx = corners[i].x - b.center.x, dy = corners[i].y - b.center.y;
    Vertex v;
    v.x = b.topLeft.x + b.center.x + dx * c + dy * s;
    v.y = b.topLeft.y + b.center.y - dx * s + dy * c;
    v.u = us[i];
    v.v = vs[i];
    std::copy(color, color + 4, v.color);
    std::copy(flash, flash + 4, v.flash);
    vertices_.push_back(v);
  }
  const int32_t quad = static_cast<int32_t>(vertices_.size() / 4) - 1;
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().pass == pass) {
    ++batches_.back().count;
  } else {
    batches_.push_back({texture, quad, 1, pass});
  }
}

int WebRenderer::PageSize() {
  if (pageSize_ == 0) pageSize_ = std::clamp(sf_gl_max_texture(), 256, 2048);
  return pageSize_;
}

void WebRenderer::Emit(const Blit& b, int textTexture, int pass) {
  switch (b.source) {
    case Blit::Source::White: {
      // The white block of the page the last quad came from keeps the batch going; else the first page's.
      if (pages_.empty()) NewPage(PageSize(), PageSize());
      const Page* p = &pages_.front();
      if (!batches_.empty())
        for (const Page& candidate : pages_)
          if (candidate.texture == batches_.back().texture) p = &candidate;
      const float u = 1.0f / p->width, v = 1.0f / p->height;
      Quad(b, p->texture, u, v, u, v, pass);
      return;
    }
    case Blit::Source::Picture: {
      const Placed* at = PlaceOf(*b.picture);
      const Page& p = pages_[at->page];
      float u0 = static_cast<float>(at->x) / p.width, u1 = static_cast<float>(at->x + b.srcWidth) / p.width;
      float v0 = static_cast<float>(at->y) / p.height, v1 = static_cast<float>(at->y + b.picture->height) / p.height;
      if (b.flipX) std::swap(u0, u1);
      if (b.flipY) std::swap(v0, v1);
      Quad(b, p.texture, u0, v0, u1, v1, pass);
      return;
    }
    case Blit::Source::Text:
      Quad(b, textTexture, 0, 0, 1, 1, pass);
      return;
  }
}

void WebRenderer::WarnMissing(const std::string& name) {
  if (!name.empty() && !pictures_.FindPicture(name) && warned_.insert(name).second)
    Debug::LogWarning("No picture named '" + name + "'");
}

void WebRenderer::AddItem(const DrawItem& item, const CameraView& view, int pass) {
  blits_.clear();
  int textTexture = 0;
  if (item.kind == DrawKind::Text) {
    const TextEntry& text = TextFor(item, TextLineHeight(item, view));
    if (!text.texture) return;
    textTexture = text.texture;
    LayOut(item, view, pictures_, blits_, text.size);
  } else {
    WarnMissing(item.picture);
    if (item.kind == DrawKind::Slider) WarnMissing(item.fillPicture);
    LayOut(item, view, pictures_, blits_);
  }
  for (const Blit& b : blits_) Emit(b, textTexture, pass);
}

void WebRenderer::Draw(const DrawList& list, const CameraView& view) {
  vertices_.clear();
  batches_.clear();
  // As on the desktop: the pixel art is drawn at its own resolution into a small target, scaled up to the canvas with
  // nearest filtering; text keeps the canvas' resolution, so the target takes everything up to the first text.
  size_t split = 0;
  while (split < list.size() && list[split].kind != DrawKind::Text) ++split;
  const float artPpu = pictures_.artPixelsPerUnit();
  const float scale = artPpu > 0 ? view.pixelsPerUnit / artPpu : 0;
  const bool scaleUp = scale > 1 && split > 0;
  CameraView art = view;
  int halfWidth = 0, halfHeight = 0;
  if (scaleUp) {
    // The target reaches past the canvas' edges to whole pixels, with the camera on a pixel corner in its middle.
    halfWidth = static_cast<int>(std::ceil(view.width * 0.5f / scale));
    halfHeight = static_cast<int>(std::ceil(view.height * 0.5f / scale));
    art.pixelsPerUnit = artPpu;
    art.width = 2 * halfWidth;
    art.height = 2 * halfHeight;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const bool inArt = scaleUp && i < split;
    AddItem(list[i], inArt ? art : view, inArt ? 0 : 1);
  }
  // The camera's full-screen passes, over everything at the canvas' resolution.
  for (const ImageEffect& effect : view.passes) {
    blits_.clear();
    if (!LayOutPassOrWarn(effect, view.width, view.height, blits_, warned_)) continue;
    for (const Blit& b : blits_) Emit(b, 0, 1);
  }
  const Color bg = view.background;
  sf_gl_draw(vertices_.data(), static_cast<int>(vertices_.size() / 4), reinterpret_cast<const int32_t*>(batches_.data()),
             static_cast<int>(batches_.size()), Byte(bg.r), Byte(bg.g), Byte(bg.b), view.width, view.height,
             scaleUp ? art.width : 0, scaleUp ? art.height : 0, view.width * 0.5f - halfWidth * scale,
             view.height * 0.5f - halfHeight * scale, scaleUp ? scale : 0);
  stats_ = {vertices_.size() / 4, batches_.size(), pages_.size(), texts_.size(), scaleUp};
  EndFrame();
}

void WebRenderer::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) sf_gl_delete(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sf
