#include "platform/draw_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// A rectangle `size` pixels large with its pivot (0..1 from the bottom left) at `pivotPx`, `fill` of it from the left.
Blit Place(Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation, float fill) {
  Blit b;
  const float left = std::round(pivotPx.x - pivot.x * size.x);
  const float top = std::round(pivotPx.y - (1 - pivot.y) * size.y);
  b.topLeft = {left, top};
  b.size = {std::round(size.x * fill), std::round(size.y)};
  b.center = {pivotPx.x - left, pivotPx.y - top};
  b.rotation = rotation;
  return b;
}

void AddPicture(const std::string& name, const PictureSource& pictures, Vec2 pivotPx, Vec2 size, Vec2 pivot,
                float rotation, bool flipX, bool flipY, Color color, Color flashColor, float flashMix, float fill,
                std::vector<Blit>& out) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (color.a <= 0 || size.x <= 0 || size.y <= 0 || fill <= 0) return;
  Blit b = Place(pivotPx, size, pivot, rotation, fill);
  if (b.size.x <= 0 || b.size.y <= 0) return;
  b.color = color;
  if (name.empty()) {
    b.source = Blit::Source::White;
    out.push_back(b);
    return;
  }
  const Picture* pic = pictures.FindPicture(name);
  if (!pic || pic->width <= 0 || pic->height <= 0) return;
  b.picture = pic;
  b.srcWidth = std::max(1, static_cast<int>(std::lround(pic->width * fill)));
  b.flipX = flipX;
  b.flipY = flipY;
  if (flashMix > 0) {
    b.flash = flashColor;
    b.flash.a = std::clamp(flashMix, 0.0f, 1.0f) * flashColor.a * color.a;
  }
  out.push_back(b);
}

Vec2 PixelSize(const DrawItem& item, const CameraView& view) {
  const Vec2 s = Abs(item.scale);
  return {item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
}

}  // namespace

CameraView CameraView::Of(const World& world, int width, int height) {
  CameraView view;
  view.width = width;
  view.height = height;
  float halfHeight = 3;
  if (const Camera* cam = world.mainCamera()) {
    view.center = cam->node()->position().xy();
    halfHeight = cam->orthographicSize;
    view.background = cam->background;
  }
  view.pixelsPerUnit = halfHeight > 0 ? height / (2 * halfHeight) : 1.0f;
  view.passes = CollectScreenPasses(world);
  return view;
}

TextAlign LineAlign(TextAlign align, bool rightToLeft) {
  if (!rightToLeft || align == TextAlign::Center) return align;
  return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

int TextLineHeight(const DrawItem& item, const CameraView& view) {
  const float lineHeight = item.fontSize * std::fabs(item.scale.y) * view.pixelsPerUnit;
  return std::clamp(static_cast<int>(std::lround(lineHeight)), 1, 1024);
}

void LayOut(const DrawItem& item, const CameraView& view, const PictureSource& pictures, std::vector<Blit>& out,
            std::optional<TextBlockSize> textBlock) {
  const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
  const Vec2 at = view.ToPixels(item.position);
  switch (item.kind) {
    case DrawKind::Sprite: {
      const Picture* pic = pictures.FindPicture(item.picture);
      if (!pic) return;
      const Vec2 s = Abs(item.scale);
      const Vec2 size{pic->worldSize().x * s.x * view.pixelsPerUnit, pic->worldSize().y * s.y * view.pixelsPerUnit};
      // A flip mirrors the picture about its pivot, so the pivot moves to the mirrored spot of the rectangle.
      const Vec2 pivot{flipX ? 1 - pic->pivot.x : pic->pivot.x, flipY ? 1 - pic->pivot.y : pic->pivot.y};
      AddPicture(item.picture, pictures, at, size, pivot, item.rotation, flipX, flipY, item.color, item.flashColor,
                 item.flashMix, 1, out);
      return;
    }
    case DrawKind::Image: {
      const Vec2 pivot{flipX ? 1 - item.pivot.x : item.pivot.x, flipY ? 1 - item.pivot.y : item.pivot.y};
      AddPicture(item.picture, pictures, at, PixelSize(item, view), pivot, item.rotation, flipX, flipY, item.color,
                 item.flashColor, item.flashMix, item.fillAmount, out);
      return;
    }
    case DrawKind::Particles: {
      // Renderers that draw particles themselves (the desktop one batches them) skip this; the others get one
      // picture a particle.
      for (const ParticleQuad& q : item.particles) {
        if (q.color.a <= 0 || q.scale <= 0) continue;
        const std::string name = q.frame == 0 ? item.picture : item.picture + ":" + std::to_string(q.frame);
        const Picture* pic = pictures.FindPicture(name);
        if (!pic) continue;
        const float k = q.scale * view.pixelsPerUnit;
        const Vec2 size{pic->worldSize().x * k, pic->worldSize().y * k};
        const Color c{q.color.r * item.color.r, q.color.g * item.color.g, q.color.b * item.color.b,
                      q.color.a * item.color.a};
        AddPicture(name, pictures, view.ToPixels({q.position.x, q.position.y, 0}), size, pic->pivot, q.rotation, false,
                   false, c, {}, 0, 1, out);
      }
      return;
    }
    case DrawKind::Slider: {
      const Vec2 size = PixelSize(item, view);
      // Without pictures a slider is a faint track with a solid fill.
      const Color track = item.picture.empty() ? Color{1, 1, 1, 0.25f} : Color::White();
      AddPicture(item.picture, pictures, at, size, item.pivot, item.rotation, false, false, track, {}, 0, 1, out);
      AddPicture(item.fillPicture, pictures, at, size, item.pivot, item.rotation, false, false, item.fillColor, {}, 0,
                 item.fillAmount, out);
      return;
    }
    case DrawKind::Text: {
      const Vec2 s = Abs(item.scale);
      if (!textBlock || s.x <= 0 || s.y <= 0 || item.color.a <= 0) return;
      const float lineHeight = item.fontSize * s.y * view.pixelsPerUnit;
      // Drawn at a whole number of pixels per line and scaled the last bit.
      const float ry = lineHeight / static_cast<float>(TextLineHeight(item, view));
      const float rx = ry * s.x / s.y;
      const Vec2 rect = PixelSize(item, view);
      const float left = at.x - item.pivot.x * rect.x;
      const float top = at.y - (1 - item.pivot.y) * rect.y;
      const float bw = textBlock->width * rx, bh = textBlock->height * ry;
      const TextAlign align = LineAlign(item.align, item.rightToLeft);
      float bx = left;
      if (align == TextAlign::Center) bx = left + (rect.x - bw) * 0.5f;
      else if (align == TextAlign::Right) bx = left + rect.x - bw;
      const float by = top + (rect.y - bh) * 0.5f;
      auto add = [&](Vec2 offset, Color color) {
        Blit b;
        b.source = Blit::Source::Text;
        b.topLeft = {std::round(bx + offset.x), std::round(by + offset.y)};
        b.size = {bw, bh};
        b.center = {at.x - b.topLeft.x, at.y - b.topLeft.y};
        b.rotation = item.rotation;
        b.color = color;
        out.push_back(b);
      };
      if (item.shadowColor.a > 0) {
        Color shadow = item.shadowColor;
        shadow.a *= item.color.a;
        // World offsets in output pixels: y grows downwards on the output.
        add({item.shadowOffset.x * s.x * view.pixelsPerUnit, -item.shadowOffset.y * s.y * view.pixelsPerUnit}, shadow);
      }
      add({0, 0}, item.color);
      return;
    }
  }
}

namespace {

// The warp's diamond wipe: diamonds per screen height (big enough to read as a pattern, small enough to sweep
// smoothly), and how much of the sweep the distance from the middle takes (the middle starts at once, the corners
// at 0.6).
constexpr float kDiamondsPerHeight = 9;
constexpr float kDiamondSpread = 0.6f;

void LayOutDiamondWipe(const ImageEffect& effect, int width, int height, std::vector<Blit>& out) {
  const float cutoff = std::clamp(effect.GetFloat("_Cutoff"), 0.0f, 1.0f);
  const float fade = std::clamp(effect.GetFloat("_Fade"), 0.0f, 1.0f);
  Color colour = effect.color;
  colour.a *= fade;
  if (width <= 0 || height <= 0 || cutoff <= 0 || colour.a <= 0) return;
  const float cell = height / kDiamondsPerHeight;
  const float cx = width * 0.5f, cy = height * 0.5f;
  const float reach = std::sqrt(cx * cx + cy * cy);
  // Two interleaved grids of diamonds laid from the middle, so the pattern is the same on every screen shape: grown
  // to a half-diagonal of half a cell they tile the plane, with no gap and no overlap to show at half strength.
  const int cols = static_cast<int>(std::ceil(cx / cell)) + 1, rows = static_cast<int>(std::ceil(cy / cell)) + 1;
  for (int half = 0; half < 2; ++half)
    for (int j = -rows; j <= rows; ++j)
      for (int i = -cols; i <= cols; ++i) {
        const float x = cx + (i + 0.5f * half) * cell, y = cy + (j + 0.5f * half) * cell;
        const float d = std::min(1.0f, std::hypot(x - cx, y - cy) / reach);
        const float grow = std::clamp((cutoff - kDiamondSpread * d) / (1 - kDiamondSpread), 0.0f, 1.0f);
        if (grow <= 0) continue;
        // A square turned a quarter of a right angle: its half-diagonal is half a cell when grown.
        const float side = 0.5f * cell * grow * std::sqrt(2.0f);
        Blit b;
        b.source = Blit::Source::White;
        b.topLeft = {x - side * 0.5f, y - side * 0.5f};
        b.size = {side, side};
        b.center = {side * 0.5f, side * 0.5f};
        b.rotation = 45;
        b.color = colour;
        out.push_back(b);
      }
}

}  // namespace

bool LayOutPass(const ImageEffect& effect, int width, int height, std::vector<Blit>& out) {
  if (effect.shader == "diamondWipe") {
    LayOutDiamondWipe(effect, width, height, out);
    return true;
  }
  return false;
}

bool LayOutPassOrWarn(const ImageEffect& effect, int width, int height, std::vector<Blit>& out,
                      std::set<std::string>& warned) {
  if (LayOutPass(effect, width, height, out)) return true;
  if (warned.insert("pass " + effect.shader).second)
    Debug::LogWarning("No full-screen pass named '" + effect.shader + "'");
  return false;
}

}  // namespace sf
