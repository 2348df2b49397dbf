// Where the draw list lands on an output, renderer by renderer alike: the camera's view of the world in pixels, and
// for each item the rectangles a renderer fills (picture part, size, pivot, turn, flip, tint, flash), already snapped
// to whole pixels so pixel art does not shimmer as it moves. The browser's renderer draws from these; so can any other.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/picture.h"
#include "platform/screen_pass.h"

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

// One filled rectangle of the output (top-left origin, y down).
struct Blit {
  enum class Source { Picture, White, Text };
  Source source = Source::Picture;
  const Picture* picture = nullptr;  // Source::Picture
  int srcWidth = 0;                  // texels of the picture from its left edge (a fill shows part of it)
  Vec2 topLeft, size;                // whole pixels
  Vec2 center;                       // the turning point, from topLeft
  float rotation = 0;                // degrees counter-clockwise on screen, about `center`
  bool flipX = false, flipY = false;
  Color color = Color::White();  // multiplies the source; its alpha is the opacity
  Color flash{1, 1, 1, 0};       // drawn over the source's shape; its alpha is the overlay's opacity
};

// The size of a laid-out text block in pixels (what the renderer's text drawer made of it).
struct TextBlockSize {
  float width = 0, height = 0;
};

// The blits of one item, back to front (a slider gives its track then its fill, a text its shadow then its glyphs).
// Missing pictures give no blit (the caller warns). Text items need `textBlock`: the size of the item's text drawn at
// TextLineHeight(item, view) pixels per line, its lines aligned by LineAlign.
void LayOut(const DrawItem& item, const CameraView& view, const PictureSource& pictures, std::vector<Blit>& out,
            std::optional<TextBlockSize> textBlock = std::nullopt);
// Where a text's lines are aligned in its block: a right-to-left text's Left and Right are mirrored (Left is where its
// lines start).
TextAlign LineAlign(TextAlign align, bool rightToLeft);
// The rectangles a full-screen pass fills over an output of width x height (platform/screen_pass.h), back to front;
// false when there is no pass of the effect's name.
bool LayOutPass(const ImageEffect& effect, int width, int height, std::vector<Blit>& out);
// LayOutPass for a backend drawing the frame: an unknown pass is warned about once per name in `warned`.
bool LayOutPassOrWarn(const ImageEffect& effect, int width, int height, std::vector<Blit>& out,
                      std::set<std::string>& warned);
// Pixels per line a text item is drawn at: whole pixels, so a scale tween does not draw the text anew every frame.
int TextLineHeight(const DrawItem& item, const CameraView& view);

}  // namespace sf
