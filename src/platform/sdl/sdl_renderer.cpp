/*
 * Paints a frame's list of items with an SDL renderer. When the art is to be enlarged, items ahead
 * of the first text go into art_, a target at the art's own resolution that is then scaled up; the
 * rest is drawn on top at output resolution, and the passes come last. Draw repaints whole frames
 * but reuses composed_ for unchanged leading items, while DrawPartial compares the list with the
 * one it kept and repaints changed areas. Textures belong to the SDL renderer, so this object has
 * to go, or forget them, before that renderer is destroyed.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/sdl/png_writer.h"
#include "platform/world.h"

namespace sf {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Pictures and the art targets are kept as ARGB8888: the software renderer blends that onto itself through its
// generated blitters, about twice as fast as RGBA byte order at partial opacity (a fade), with the same result; the
// window's own format is its opaque cousin, so reading the art back is a plain copy.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

}  // namespace

// WritePngFile wants the bytes in the order R, G, B, A, which is what RGBA32 means on any machine.
// A surface in another format is converted into a copy that is freed here; the caller keeps its
// own surface.
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    if (error) *error = "cannot write " + path.string() + ": " + SDL_GetError();
    return false;
  }
  const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
  const bool ok = WritePngFile(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, path, error);
  if (locked) SDL_UnlockSurface(rgba);
  if (rgba != surface) SDL_FreeSurface(rgba);
  return ok;
}

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const PictureSource& pictures)
    : renderer_(renderer), pictures_(pictures), text_(renderer) {}

FrameRenderer::~FrameRenderer() { ForgetTextures(); }

// Everything is emptied as well as destroyed, so the next draw makes its textures again and the
// next partial update starts from a whole frame. The record of warnings given stays, and a missing
// picture is not reported a second time.
void FrameRenderer::ForgetTextures() {
  DropTargets();
  for (auto& [key, entry] : prescaled_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  prescaled_.clear();
  for (auto& [name, t] : textures_) {
    if (t.plain) SDL_DestroyTexture(t.plain);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
  }
  textures_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
  text_.Clear();
}

SDL_Texture* FrameRenderer::MakeTexture(const Picture& picture, bool silhouette) {
  if (picture.width <= 0 || picture.height <= 0) return nullptr;
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (!tex) {
    Debug::LogError(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Four bytes a pixel with no padding between rows: picture.rgba has to hold width * height * 4
  // bytes, since SDL reads that many from it and from the converted copy.
  const int pitch = picture.width * 4;
  std::vector<uint8_t> pixels(picture.rgba.size());
  if (silhouette) {
    // White with the picture's opacity: the same bytes in either order.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      pixels[i + 3] = picture.rgba[i + 3];
    }
  } else {
    SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGBA32, picture.rgba.data(), pitch,
                      kTextureFormat, pixels.data(), pitch);
  }
  SDL_UpdateTexture(tex, nullptr, pixels.data(), pitch);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Pixel art stays crisp at any zoom.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return tex;
}

// Textures are cached by name together with the Picture they were made from; when the source hands
// out another Picture for the name, both are thrown away and made again. The silhouette is made
// the first time a flash asks for it. A plain texture that could not be made is not tried again
// while the Picture stays the same, and the result is then null.
FrameRenderer::PictureTextures* FrameRenderer::TexturesFor(const std::string& name, bool withSilhouette) {
  const Picture* picture = pictures_.FindPicture(name);
  if (!picture) {
    WarnMissing(name);
    return nullptr;
  }
  PictureTextures& t = textures_[name];
  if (t.picture != picture) {
    if (t.plain) SDL_DestroyTexture(t.plain);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    t = {MakeTexture(*picture, false), nullptr, picture};
  }
  if (withSilhouette && !t.silhouette) t.silhouette = MakeTexture(*picture, true);
  return t.plain ? &t : nullptr;
}

SDL_Texture* FrameRenderer::White() {
  if (!white_) {
    Picture dot;
    dot.width = dot.height = 1;
    dot.rgba = {255, 255, 255, 255};
    white_ = MakeTexture(dot, false);
  }
  return white_;
}

void FrameRenderer::WarnMissing(const std::string& name) {
  if (warned_.insert(name).second) Debug::LogWarning("No picture named '" + name + "'");
}

// The pivot is a fraction of the size counted from the bottom left, while pivotPx and the
// rectangle count downwards from the top left. A 40 x 20 picture with pivot (0.5, 0) at (100, 100)
// gets its corner at (80, 80). widthFraction narrows the rectangle from the right and leaves the
// left edge where it is.
void FrameRenderer::Blit(SDL_Texture* texture, const SDL_Rect* src, Vec2 pivotPx, Vec2 size, Vec2 pivot,
                         float rotation, bool flipX, bool flipY, Color color, float widthFraction) {
  if (!texture || color.a <= 0 || size.x <= 0 || size.y <= 0 || widthFraction <= 0) return;
  // Whole pixels keep pixel art from shimmering as it moves.
  const float left = std::round(pivotPx.x - pivot.x * size.x);
  const float top = std::round(pivotPx.y - (1 - pivot.y) * size.y);
  const SDL_FRect dst{left, top, std::round(size.x * widthFraction), std::round(size.y)};
  // SDL wants the turning point relative to the rectangle's corner; measured from the rounded
  // corner, it still falls exactly on pivotPx.
  const SDL_FPoint center{pivotPx.x - left, pivotPx.y - top};
  SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(color.a));
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise for a positive angle, the opposite of the rotation passed in, hence the
  // minus.
  SDL_RenderCopyExF(renderer_, texture, src, &dst, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

// Returns the picture scaled to w x h, made on first use and then found by name, kind and size.
// The frame number stamped on it at each use lets DrawPartial drop sizes that are no longer drawn.
// On null, DrawPicture scales as it draws instead.
SDL_Texture* FrameRenderer::Prescaled(const std::string& name, SDL_Texture* source, bool silhouette, int w, int h) {
  ScaledPicture& entry = prescaled_[{name, silhouette, w, h}];
  entry.used = frameNumber_;
  if (entry.texture) return entry.texture;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture) return nullptr;
  // This runs in the middle of drawing an area, so the target and the clip in use are noted here
  // and put back afterwards.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Copied without blending, the source's opacity lands in the new texture unchanged and is
  // applied once, when that texture is drawn. The tint left by the last Blit has to be reset too,
  // or it would be baked in.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  // The target goes back before the clip, because SDL changes the clip along with the target.
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  entry.texture = texture;
  return texture;
}

// An empty name means a plain rectangle in the given colour, made by stretching the white pixel;
// flips and flash do not apply to it. A named picture is drawn first and its flash silhouette goes
// over it with the same geometry.
void FrameRenderer::DrawPicture(const std::string& name, Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation,
                                bool flipX, bool flipY, Color color, Color flashColor, float flashMix, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (name.empty()) {
    Blit(White(), nullptr, pivotPx, size, pivot, rotation, false, false, color, fill);
    return;
  }
  PictureTextures* t = TexturesFor(name, flashMix > 0);
  if (!t) return;
  const Picture& pic = *t->picture;
  // Drawn in parts (partial updates), a picture is scaled once to the size it is drawn at and then copied pixel for
  // pixel, which comes out the same whatever part of it is drawn.
  const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  // Only an upright, whole picture that is not already at its own size is scaled beforehand, and
  // only up to 4096 pixels a side. Anything else takes the direct way below.
  if (prescale_ && rotation == 0 && fill >= 1 && w > 0 && h > 0 && w <= 4096 && h <= 4096 &&
      (w != pic.width || h != pic.height)) {
    if (SDL_Texture* plain = Prescaled(name, t->plain, false, w, h)) {
      const Vec2 whole{static_cast<float>(w), static_cast<float>(h)};
      Blit(plain, nullptr, pivotPx, whole, pivot, 0, flipX, flipY, color);
      if (flashMix > 0 && t->silhouette)
        if (SDL_Texture* white = Prescaled(name, t->silhouette, true, w, h)) {
          Color overlay = flashColor;
          overlay.a = std::clamp(flashMix, 0.0f, 1.0f) * flashColor.a * color.a;
          Blit(white, nullptr, pivotPx, whole, pivot, 0, flipX, flipY, overlay);
        }
      return;
    }
  }
  // The source is cut by the same fraction as the rectangle in Blit, so a partly filled picture is
  // cropped and not squeezed: with fill 0.25, 16 columns of a 64-pixel picture are drawn at a
  // quarter of the width. At least one column is taken.
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(pic.width * fill))), pic.height};
  Blit(t->plain, &src, pivotPx, size, pivot, rotation, flipX, flipY, color, fill);
  // The flash overlay: the picture's silhouette in the flash colour, blended over it by the mix.
  if (flashMix > 0 && t->silhouette) {
    Color overlay = flashColor;
    // The picture's own opacity takes part, so the flash fades with it: mix 0.5, an opaque flash
    // colour and a picture at 0.8 give 0.4.
    overlay.a = std::clamp(flashMix, 0.0f, 1.0f) * flashColor.a * color.a;
    Blit(t->silhouette, &src, pivotPx, size, pivot, rotation, flipX, flipY, overlay, fill);
  }
}

void FrameRenderer::DrawSprite(const DrawItem& item, const CameraView& view) {
  const Picture* pic = pictures_.FindPicture(item.picture);
  if (!pic) {
    WarnMissing(item.picture);
    return;
  }
  // Blit draws nothing for a size of zero or less, so the sign is taken off the scale here and
  // carried on as a flip.
  const Vec2 s = Abs(item.scale);
  const Vec2 size{pic->worldSize().x * s.x * view.pixelsPerUnit, pic->worldSize().y * s.y * view.pixelsPerUnit};
  const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
  // A flip mirrors the picture about its pivot, so the pivot moves to the mirrored spot of the rectangle.
  const Vec2 pivot{flipX ? 1 - pic->pivot.x : pic->pivot.x, flipY ? 1 - pic->pivot.y : pic->pivot.y};
  DrawPicture(item.picture, view.ToPixels(item.position), size, pivot, item.rotation, flipX, flipY, item.color,
              item.flashColor, item.flashMix, 1);
}

// Unlike a sprite, an image takes its size and pivot from the item, so its picture is stretched to
// that rectangle, and fillAmount can cut it off on the right.
void FrameRenderer::DrawImage(const DrawItem& item, const CameraView& view) {
  const Vec2 s = Abs(item.scale);
  const Vec2 size{item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
  const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
  const Vec2 pivot{flipX ? 1 - item.pivot.x : item.pivot.x, flipY ? 1 - item.pivot.y : item.pivot.y};
  DrawPicture(item.picture, view.ToPixels(item.position), size, pivot, item.rotation, flipX, flipY, item.color,
              item.flashColor, item.flashMix, item.fillAmount);
}

void FrameRenderer::DrawSlider(const DrawItem& item, const CameraView& view) {
  const Vec2 s = Abs(item.scale);
  const Vec2 size{item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
  const Vec2 at = view.ToPixels(item.position);
  // Without pictures a slider is a faint track with a solid fill.
  const Color track = item.picture.empty() ? Color{1, 1, 1, 0.25f} : Color::White();
  // The track is drawn whole and the fill over it, cut to fillAmount. The sign of the scale is
  // dropped and nothing flips, which Bounds relies on when it uses the slider's pivot unmirrored.
  DrawPicture(item.picture, at, size, item.pivot, item.rotation, false, false, track, {}, 0, 1);
  DrawPicture(item.fillPicture, at, size, item.pivot, item.rotation, false, false, item.fillColor, {}, 0,
              item.fillAmount);
}

// Finds where a text's block goes and how far it is stretched; DrawText and Bounds share it, so
// the area computed for a text matches what is drawn. The height scale s.y must not be zero, since
// it is divided by, and both callers return before that. Without a block the other fields mean
// nothing.
FrameRenderer::TextPlacement FrameRenderer::PlaceText(const DrawItem& item, const CameraView& view, Vec2 s) {
  TextPlacement p;
  const float lineHeight = item.fontSize * s.y * view.pixelsPerUnit;
  // A line height of 24.3 pixels is rendered at 24 and stretched by 1.0125; heights that round to
  // 0 are rendered at 1.
  const int rendered = std::max(1, static_cast<int>(std::lround(lineHeight)));
  p.block = text_.Get(item.text, rendered, item.align, item.rightToLeft, item.layoutVersion);
  if (!p.block) return p;
  // Rendered at whole-pixel sizes and scaled the last bit, so a scale tween does not re-render every frame.
  p.ry = lineHeight / rendered;
  // The block is rendered for the vertical scale alone, so a different horizontal scale is made up
  // for here.
  p.rx = p.ry * s.x / s.y;
  const Vec2 rect{item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
  const Vec2 at = view.ToPixels(item.position);
  const float left = at.x - item.pivot.x * rect.x;
  const float top = at.y - (1 - item.pivot.y) * rect.y;
  p.w = p.block->width * p.rx;
  p.h = p.block->height * p.ry;
  const TextAlign align = TextRenderer::LineAlign(item.align, item.rightToLeft);
  p.x = left;
  if (align == TextAlign::Center) p.x = left + (rect.x - p.w) * 0.5f;
  else if (align == TextAlign::Right) p.x = left + rect.x - p.w;
  p.y = top + (rect.y - p.h) * 0.5f;
  return p;
}

void FrameRenderer::DrawText(const DrawItem& item, const CameraView& view) {
  const Vec2 s = Abs(item.scale);
  if (s.x <= 0 || s.y <= 0 || item.color.a <= 0) return;
  const TextPlacement place = PlaceText(item, view, s);
  const TextBlock* block = place.block;
  if (!block) return;
  const float rx = place.rx, ry = place.ry, bx = place.x, by = place.y;
  const Vec2 at = view.ToPixels(item.position);  // the pivot it turns about
  auto drawAt = [&](Vec2 offset, Color color) {
    for (const TextBlock::Piece& piece : block->pieces) {
      const SDL_FRect dst{std::round(bx + offset.x + piece.x * rx), std::round(by + offset.y + piece.y * ry),
                          piece.width * rx, piece.height * ry};
      // The turning point is the item's pivot seen from this piece's corner, so all pieces turn
      // together as one block.
      const SDL_FPoint center{at.x - dst.x, at.y - dst.y};
      SDL_SetTextureColorMod(piece.texture, Byte(color.r), Byte(color.g), Byte(color.b));
      SDL_SetTextureAlphaMod(piece.texture, Byte(color.a));
      SDL_RenderCopyExF(renderer_, piece.texture, nullptr, &dst, -item.rotation, &center, SDL_FLIP_NONE);
    }
  };
  // The shadow goes first so that the text covers it, and its opacity is multiplied by the text's
  // so that both fade together.
  if (item.shadowColor.a > 0) {
    Color shadow = item.shadowColor;
    shadow.a *= item.color.a;
    // World offsets in screen pixels: y grows downwards on the screen.
    drawAt({item.shadowOffset.x * s.x * view.pixelsPerUnit, -item.shadowOffset.y * s.y * view.pixelsPerUnit}, shadow);
  }
  drawAt({0, 0}, item.color);
}

// Goes through the particles once per animation frame, so those sharing a texture are drawn one
// after another. Overlapping particles are therefore stacked by frame first and by their order in
// the list second.
void FrameRenderer::DrawParticles(const DrawItem& item, const CameraView& view) {
  // One copy a particle: the renderer batches copies of one texture into a single draw, and the software renderer
  // draws turned copies exactly as it draws turned sprites.
  int lastFrame = 0;
  for (const ParticleQuad& q : item.particles) lastFrame = std::max(lastFrame, q.frame);
  for (int frame = 0; frame <= lastFrame; ++frame) {
    // Frame 0 uses the picture's plain name and later ones add their number, as in "spark:2" for
    // frame 2 of "spark". Bounds builds the same names and has to stay in step.
    const std::string name = frame == 0 ? item.picture : item.picture + ":" + std::to_string(frame);
    PictureTextures* t = nullptr;
    for (const ParticleQuad& q : item.particles) {
      if (q.frame != frame || q.color.a <= 0 || q.scale <= 0) continue;
      // The texture is looked up at the first visible particle, so a frame that shows none causes
      // no warning; a missing picture skips the rest of that frame.
      if (!t && !(t = TexturesFor(name, false))) break;
      const Picture& pic = *t->picture;
      const Vec2 size{pic.worldSize().x * q.scale * view.pixelsPerUnit, pic.worldSize().y * q.scale * view.pixelsPerUnit};
      const Color c{q.color.r * item.color.r, q.color.g * item.color.g, q.color.b * item.color.b,
                    q.color.a * item.color.a};
      Blit(t->plain, nullptr, view.ToPixels({q.position.x, q.position.y, 0}), size, pic.pivot, q.rotation, false,
           false, c);
    }
  }
}

// Draws the camera's passes in order, as tinted and turned copies of the white pixel. A pass that
// cannot be laid out is skipped and the following ones are still drawn.
void FrameRenderer::DrawPasses(const CameraView& view) {
  for (const ImageEffect& pass : view.passes) {
    passBlits_.clear();
    if (!LayOutPassOrWarn(pass, view.width, view.height, passBlits_, warned_)) continue;
    SDL_Texture* white = White();
    if (!white) return;
    // The type needs its namespace here, because inside the class the plain name finds the method
    // Blit.
    for (const sf::Blit& b : passBlits_) {
      SDL_SetTextureColorMod(white, Byte(b.color.r), Byte(b.color.g), Byte(b.color.b));
      SDL_SetTextureAlphaMod(white, Byte(b.color.a));
      const SDL_FRect dst{b.topLeft.x, b.topLeft.y, b.size.x, b.size.y};
      const SDL_FPoint centre{b.center.x, b.center.y};
      SDL_RenderCopyExF(renderer_, white, nullptr, &dst, -b.rotation, &centre, SDL_FLIP_NONE);
    }
  }
}

// Draws the items from `from` up to but not including `to`, in list order, so later ones lie over
// earlier ones.
void FrameRenderer::DrawItems(const DrawList& list, size_t from, size_t to, const CameraView& view) {
  for (size_t i = from; i < to; ++i) {
    const DrawItem& item = list[i];
    switch (item.kind) {
      case DrawKind::Sprite: DrawSprite(item, view); break;
      case DrawKind::Image: DrawImage(item, view); break;
      case DrawKind::Slider: DrawSlider(item, view); break;
      case DrawKind::Text: DrawText(item, view); break;
      case DrawKind::Particles: DrawParticles(item, view); break;
    }
  }
}

// Gives back the texture when it already has the size asked for and otherwise replaces it, through
// the reference, with a new one whose pixels are not set. Blending is off, so copying a target
// replaces what lies under it.
SDL_Texture* FrameRenderer::Target(SDL_Texture*& texture, int width, int height) {
  int w = 0, h = 0;
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

// The kept lists describe what these textures show, so they go together; a list left behind would
// vouch for pixels that no longer exist.
void FrameRenderer::DropTargets() {
  if (art_) SDL_DestroyTexture(art_);
  if (composed_) SDL_DestroyTexture(composed_);
  if (output_) SDL_DestroyTexture(output_);
  if (scaled_) SDL_DestroyTexture(scaled_);
  art_ = composed_ = output_ = scaled_ = nullptr;
  kept_ = false;
  keptList_.clear();
  composedItems_.clear();
  previous_.clear();
}

namespace {

void Clear(SDL_Renderer* renderer, Color background) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, Byte(background.r), Byte(background.g), Byte(background.b), 255);
  SDL_RenderClear(renderer);
}

}  // namespace

FrameRenderer::ArtLayout FrameRenderer::LayOutArt(const DrawList& list, const CameraView& view) const {
  ArtLayout a;
  // Text keeps the output's resolution, so the art target takes everything up to the first text.
  while (a.split < list.size() && list[a.split].kind != DrawKind::Text) ++a.split;
  const float artPpu = pictures_.artPixelsPerUnit();
  // Output pixels per art pixel. A source without an art resolution gives 0, which makes Draw and
  // DrawPartial paint straight to the output.
  a.scale = artPpu > 0 ? view.pixelsPerUnit / artPpu : 0;
  a.art = view;
  a.art.pixelsPerUnit = artPpu;
  a.art.passes.clear();  // drawn over the output, not the art: a pass that changes leaves the composed art alone
  // The target reaches past the output's edges to whole pixels, with the camera on a pixel corner in its middle,
  // so a picture at a whole art pixel lands on the same output pixels as if it were drawn there directly.
  a.halfWidth = a.scale > 0 ? static_cast<int>(std::ceil(view.width * 0.5f / a.scale)) : 0;
  a.halfHeight = a.scale > 0 ? static_cast<int>(std::ceil(view.height * 0.5f / a.scale)) : 0;
  // With an output 1000 wide and scale 3, half the width needs 166.7 art pixels and gets 167. The
  // target is then 334 wide and covers 1002 output pixels, one beyond each side.
  a.art.width = 2 * a.halfWidth;
  a.art.height = 2 * a.halfHeight;
  return a;
}

void FrameRenderer::Draw(const DrawList& list, const CameraView& view) {
  if (partial_) {
    DrawPartial(list, view);
    return;
  }
  stats_ = {};
  changed_ = {{0, 0, view.width, view.height}};
  const ArtLayout layout = LayOutArt(list, view);
  const size_t split = layout.split;
  const float scale = layout.scale;
  const CameraView& art = layout.art;
  // The art target pays off only when the art is enlarged and something comes before the first
  // text. Failing that, or when targets are not available, all items are drawn directly at output
  // resolution.
  const bool scaleUp = scale > 1 && split > 0 && SDL_RenderTargetSupported(renderer_) &&
                       Target(art_, art.width, art.height);
  if (!scaleUp) {
    Clear(renderer_, view.background);
    DrawItems(list, 0, list.size(), view);
    DrawPasses(view);
    previous_.clear();
    text_.EndFrame();
    return;
  }

  // The leading items that stayed as they were in the frame before are composed once and copied from then on.
  size_t stable = 0;
  while (stable < split && stable < previous_.size() && list[stable] == previous_[stable]) ++stable;
  // The composed picture can be used only while the art view is the same and the list still begins
  // with exactly the items painted into it, all of them ahead of the first text.
  const bool composedFits = composed_ && !composedItems_.empty() && composedView_ == art &&
                            composedItems_.size() <= split &&
                            std::equal(composedItems_.begin(), composedItems_.end(), list.begin());
  // Composed again when the old picture no longer fits or when more items have settled: with 6
  // composed and 10 unchanged since the last frame, all 10 are painted into it. When it does not
  // fit and nothing can be composed, its list is emptied so that the copy below is skipped.
  if ((!composedFits || stable > composedItems_.size()) && stable > 0 &&
      Target(composed_, art.width, art.height)) {
    SDL_SetRenderTarget(renderer_, composed_);
    Clear(renderer_, view.background);
    DrawItems(list, 0, stable, art);
    composedItems_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(stable));
    composedView_ = art;
  } else if (!composedFits) {
    composedItems_.clear();
  }

  SDL_SetRenderTarget(renderer_, art_);
  size_t from = 0;
  if (!composedItems_.empty()) {
    SDL_RenderCopy(renderer_, composed_, nullptr, nullptr);
    from = composedItems_.size();
  } else {
    Clear(renderer_, view.background);
  }
  DrawItems(list, from, split, art);
  SDL_SetRenderTarget(renderer_, nullptr);

  // The enlarged art is centred on the output, so what reaches past the edges is cut off evenly:
  // 167 art pixels at scale 3 on an output 1000 wide start at 500 - 501 = -1.
  const SDL_FRect dst{view.width * 0.5f - layout.halfWidth * scale, view.height * 0.5f - layout.halfHeight * scale,
                      art.width * scale, art.height * scale};
  SDL_RenderCopyF(renderer_, art_, nullptr, &dst);
  DrawItems(list, split, list.size(), view);
  DrawPasses(view);
  text_.EndFrame();

  // Only items that go into the art are remembered; text and what follows it is drawn anew each
  // time.
  previous_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(split));
  stats_.scaledUp = true;
  stats_.artItems = split;
  stats_.composedItems = from;
}

void FrameRenderer::SetPartialUpdates(bool on) {
  partial_ = on;
  // Draw repaints art_ without updating the kept list, so after a switch the first partial update
  // has to paint the whole frame.
  kept_ = false;
}

namespace {

constexpr int kBand = 32;  // output rows the software renderer scales at a time

// Whole pixels around a picture drawn as Blit draws it, turned about its pivot, with a pixel to spare for rounding.
PixelRect PictureBounds(Vec2 pivotPx, Vec2 size, Vec2 pivot, float rotation) {
  const float left = std::round(pivotPx.x - pivot.x * size.x);
  const float top = std::round(pivotPx.y - (1 - pivot.y) * size.y);
  float x0 = left, y0 = top, x1 = left + std::round(size.x), y1 = top + std::round(size.y);
  if (rotation != 0) {
    // The distance from the pivot to the farthest corner, so the square around it holds the
    // picture at any angle. A 40 x 20 picture turned about its middle gets sqrt(400 + 100), about
    // 22.4.
    const float r = std::sqrt(std::max(std::pow(pivotPx.x - x0, 2.0f), std::pow(x1 - pivotPx.x, 2.0f)) +
                              std::max(std::pow(pivotPx.y - y0, 2.0f), std::pow(y1 - pivotPx.y, 2.0f)));
    x0 = pivotPx.x - r;
    x1 = pivotPx.x + r;
    y0 = pivotPx.y - r;
    y1 = pivotPx.y + r;
  }
  // An unturned picture from x 10 to x 50 gives the left edge 9 and the width 42, one pixel more
  // on either side.
  const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The format of the window's pixels, so that the scaled art goes onto them as a plain copy instead of a conversion
// of every output pixel; RGBA32 where the output is a surface of its own (headless), which is made in that format.
Uint32 OutputFormat(SDL_Renderer* renderer) {
  if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    // The pixels are read into 32-bit values with a pitch of four bytes each, so a window format
    // of another pixel size cannot be used directly.
    if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format))
      return format;
  }
  return SDL_PIXELFORMAT_RGBA32;
}

}  // namespace

// Finds the pixels an item may touch and, in exact, whether drawing just a part of it gives the
// same pixels as drawing it whole. It has to follow the size, pivot and flip rules of the draw
// methods: a rectangle that is too small would leave old pixels behind. The result is empty when
// nothing is drawn, for example for a missing picture.
PixelRect FrameRenderer::Bounds(const DrawItem& item, const CameraView& view, bool* exact) {
  *exact = item.rotation == 0;
  const Vec2 s = Abs(item.scale);
  const Vec2 at = view.ToPixels(item.position);
  switch (item.kind) {
    case DrawKind::Sprite: {
      const Picture* pic = pictures_.FindPicture(item.picture);
      if (!pic) return {};
      const Vec2 size{pic->worldSize().x * s.x * view.pixelsPerUnit, pic->worldSize().y * s.y * view.pixelsPerUnit};
      // Copied pixel for pixel (scaled beforehand when it is drawn in parts), a picture comes out the same whatever
      // part of it is drawn; scaled as it is drawn, not always.
      *exact = *exact && (prescale_ || (Near(size.x, static_cast<float>(pic->width)) &&
                                        Near(size.y, static_cast<float>(pic->height))));
      const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
      const Vec2 pivot{flipX ? 1 - pic->pivot.x : pic->pivot.x, flipY ? 1 - pic->pivot.y : pic->pivot.y};
      return PictureBounds(at, size, pivot, item.rotation);
    }
    case DrawKind::Image:
    case DrawKind::Slider: {
      const Vec2 size{item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
      const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
      const Vec2 pivot = item.kind == DrawKind::Slider
                             ? item.pivot
                             : Vec2{flipX ? 1 - item.pivot.x : item.pivot.x, flipY ? 1 - item.pivot.y : item.pivot.y};
      // A plain rectangle is one colour however it is cut; a picture is scaled beforehand unless only part of it
      // shows.
      const bool whole = item.kind == DrawKind::Image ? item.fillAmount >= 1 : true;
      const bool fillWhole = item.kind == DrawKind::Slider ? item.fillAmount >= 1 || item.fillPicture.empty() : true;
      *exact = *exact && (item.picture.empty() || (prescale_ && whole)) && (item.fillPicture.empty() || (prescale_ && fillWhole));
      // A partly filled image or slider still reports its full rectangle, which is larger than
      // needed but covers any fill amount.
      return PictureBounds(at, size, pivot, item.rotation);
    }
    case DrawKind::Text: {
      if (s.x <= 0 || s.y <= 0 || item.color.a <= 0) return {};
      const TextPlacement place = PlaceText(item, view, s);
      if (!place.block) return {};
      *exact = *exact && Near(place.rx, 1) && Near(place.ry, 1);
      // The pivot (0, 1) used below is the top left corner, so PictureBounds takes bx and by as
      // that corner directly.
      const float bx = place.x, by = place.y, bw = place.w, bh = place.h;
      // Every piece and its shadow: the block, and the block moved by the shadow's offset.
      PixelRect r = PictureBounds({bx, by}, {bw, bh}, {0, 1}, 0);
      if (item.shadowColor.a > 0)
        r = r.Union(PictureBounds({bx + item.shadowOffset.x * s.x * view.pixelsPerUnit,
                                   by - item.shadowOffset.y * s.y * view.pixelsPerUnit},
                                  {bw, bh}, {0, 1}, 0));
      if (item.rotation != 0) {
        // Turned about the element's pivot: everything within reach of it.
        const float reach = std::hypot(std::max(std::fabs(r.x - at.x), std::fabs(r.x + r.w - at.x)),
                                       std::max(std::fabs(r.y - at.y), std::fabs(r.y + r.h - at.y)));
        const int l = static_cast<int>(std::floor(at.x - reach)) - 1, t = static_cast<int>(std::floor(at.y - reach)) - 1;
        r = {l, t, static_cast<int>(std::ceil(2 * reach)) + 3, static_cast<int>(std::ceil(2 * reach)) + 3};
      }
      return r;
    }
    case DrawKind::Particles: {
      PixelRect r;
      for (const ParticleQuad& q : item.particles) {
        const std::string name = q.frame == 0 ? item.picture : item.picture + ":" + std::to_string(q.frame);
        const Picture* pic = pictures_.FindPicture(name);
        if (!pic) continue;
        // Particles go to Blit without being scaled beforehand, so unlike a sprite they count as
        // exact only at the picture's own size, even while prescale_ is on.
        const Vec2 size{pic->worldSize().x * q.scale * view.pixelsPerUnit, pic->worldSize().y * q.scale * view.pixelsPerUnit};
        *exact = *exact && q.rotation == 0 && Near(size.x, static_cast<float>(pic->width)) &&
                 Near(size.y, static_cast<float>(pic->height));
        r = r.Union(PictureBounds(view.ToPixels({q.position.x, q.position.y, 0}), size, pic->pivot, q.rotation));
      }
      return r;
    }
  }
  return {};
}

// Works out the reach of each item, asks ChangedAreas what differs from the kept frame, and for
// each area repaints the art, scales that part to the output and redraws the items above it. The
// software renderer puts the areas straight onto the window through a small band texture; a GPU
// collects them in output_, which is copied whole at the end.
void FrameRenderer::DrawPartial(const DrawList& list, const CameraView& view) {
  stats_ = {};
  changed_.clear();
  const ArtLayout layout = LayOutArt(list, view);
  const size_t split = layout.split;
  const float scale = layout.scale;
  const CameraView& art = layout.art;
  const bool software = IsSoftware(renderer_);
  const Uint32 format = software ? OutputFormat(renderer_) : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
  const bool ready = scale > 1 && split > 0 && SDL_RenderTargetSupported(renderer_) &&
                     Target(art_, art.width, art.height) &&
                     (software ? scaled_ || (scaled_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                                                         view.width, kBand))
                               : Target(output_, view.width, view.height) != nullptr);
  if (scaled_) {
    int w = 0, h = 0;
    Uint32 made = 0;
    SDL_QueryTexture(scaled_, &made, nullptr, &w, &h);
    // The band texture is as wide as the output and in its pixel format. When either changes it is
    // dropped and the method starts over once; the new texture then matches.
    if (w != view.width || made != format) {
      SDL_DestroyTexture(scaled_);
      scaled_ = nullptr;
      kept_ = false;
      DrawPartial(list, view);
      return;
    }
    SDL_SetTextureBlendMode(scaled_, SDL_BLENDMODE_NONE);
  }
  if (!ready) {
    // Nothing to keep: the frame is drawn whole, as without partial updates.
    kept_ = false;
    // Switched off for this one call, because Draw would otherwise come straight back here.
    partial_ = false;
    Draw(list, view);
    partial_ = true;
    return;
  }
  SDL_Texture* out = software ? nullptr : output_;
  const float dstX = view.width * 0.5f - layout.halfWidth * scale;
  const float dstY = view.height * 0.5f - layout.halfHeight * scale;
  const SDL_FRect dst{dstX, dstY, art.width * scale, art.height * scale};
  // Rounds outwards and adds a pixel on each side: at scale 3 with origin 0, output columns 10 to
  // 29 become art columns 2 to 10.
  auto toArt = [&](const PixelRect& o) {
    if (o.empty()) return PixelRect{};
    const int l = static_cast<int>(std::floor((o.x - dstX) / scale)) - 1;
    const int t = static_cast<int>(std::floor((o.y - dstY) / scale)) - 1;
    return PixelRect{l, t, static_cast<int>(std::ceil((o.x + o.w - dstX) / scale)) + 1 - l,
                     static_cast<int>(std::ceil((o.y + o.h - dstY) / scale)) + 1 - t};
  };
  const PixelRect wholeOutput{0, 0, view.width, view.height};
  // Rounded outwards as well, then clipped, because the art target reaches past the edges of the
  // output.
  auto toOutput = [&](const PixelRect& a) {
    const int l = static_cast<int>(std::floor(dstX + a.x * scale));
    const int t = static_cast<int>(std::floor(dstY + a.y * scale));
    return PixelRect{l, t, static_cast<int>(std::ceil(dstX + (a.x + a.w) * scale)) - l,
                     static_cast<int>(std::ceil(dstY + (a.y + a.h) * scale)) - t}
        .Clip(wholeOutput);
  };

  // Set before the bounds are computed, since both Bounds and DrawPicture read it, and cleared
  // again at the end so that Draw scales pictures as it draws them.
  prescale_ = software;
  ++frameNumber_;
  // Every item's reach, in art pixels; items over the art in output pixels too.
  std::vector<PixelRect> bounds(list.size()), outputBounds(list.size());
  std::vector<bool> partly(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    bool exact = true;
    if (i < split) {
      bounds[i] = Bounds(list[i], art, &exact);
    } else {
      // Items over the art get a rectangle in art pixels too: when a text moves, the art it
      // uncovered has to be painted again.
      outputBounds[i] = Bounds(list[i], view, &exact);
      bounds[i] = toArt(outputBounds[i]);
    }
    partly[i] = software && !exact;  // the GPU draws every pixel alike, whatever is cut away
  }
  const PixelRect whole{0, 0, art.width, art.height};
  std::vector<PixelRect> areas{whole};
  // The kept frame is of use only with the same view and the same split between art and what lies
  // over it. Any pass covers the finished picture, so while there is one the whole frame is
  // painted.
  if (kept_ && keptView_ == view && view.passes.empty() && split == keptSplit_)
    if (auto changed = ChangedAreas({&keptList_, &keptBounds_}, {&list, &bounds}, &partly, whole)) {
      // The areas are used while they add up to less than three fifths of the target: for 334 x
      // 200 art pixels, 66800 in all, that is at most 40079.
      long long pixels = 0;
      for (const PixelRect& r : *changed) pixels += r.area();
      // Most of the frame changed: one pass over all of it is cheaper.
      if (pixels * 5 < whole.area() * 3) areas = std::move(*changed);
    }
  // When nothing changed, areas is empty and the loop does not run.
  const bool all = areas.size() == 1 && areas[0] == whole;

  for (const PixelRect& r : areas) {
    const SDL_Rect clip{r.x, r.y, r.w, r.h};
    SDL_SetRenderTarget(renderer_, art_);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(view.background.r), Byte(view.background.g), Byte(view.background.b), 255);
    // Filled and not cleared, because SDL_RenderClear ignores the clip and would wipe the rest of
    // the kept art.
    SDL_RenderFillRect(renderer_, &clip);
    for (size_t i = 0; i < split; ++i)
      if (bounds[i].Overlaps(r)) DrawItems(list, i, i + 1, art);
    SDL_RenderSetClipRect(renderer_, nullptr);
    stats_.artPixels += r.area();
    const PixelRect o = toOutput(r);
    // An area wholly in the margin beyond the output's edge is kept up to date in the art but has
    // nothing to show.
    if (o.empty()) continue;
    const SDL_Rect oclip{o.x, o.y, o.w, o.h};
    if (software) {
      // Scaled pixel by pixel, a band of rows at a time: an output pixel shows the art pixel under its centre,
      // however the area is cut.
      auto artAt = [&](int p, float origin) { return static_cast<int>(std::floor((p + 0.5f - origin) / scale)); };
      // The half pixel picks the centre. With scale 3 and origin -1, output column 0 gives 1.5 / 3
      // and shows art column 0, and column 2 gives 3.5 / 3 and shows column 1. Clamping keeps the
      // columns at the edge within the target.
      const int ax0 = std::clamp(artAt(o.x, dstX), 0, art.width - 1), ax1 = std::clamp(artAt(o.x + o.w - 1, dstX), 0, art.width - 1);
      std::vector<int> column(static_cast<size_t>(o.w));
      for (int x = 0; x < o.w; ++x) column[static_cast<size_t>(x)] = std::clamp(artAt(o.x + x, dstX), ax0, ax1) - ax0;
      for (int band = o.y; band < o.y + o.h; band += kBand) {
        const int rows = std::min(kBand, o.y + o.h - band);
        const int ay0 = std::clamp(artAt(band, dstY), 0, art.height - 1);
        const int ay1 = std::clamp(artAt(band + rows - 1, dstY), 0, art.height - 1);
        const SDL_Rect source{ax0, ay0, ax1 - ax0 + 1, ay1 - ay0 + 1};
        readBack_.resize(static_cast<size_t>(source.w) * static_cast<size_t>(source.h));
        // SDL reads from the current target, and the band before this one left the output
        // selected, so the art has to be selected again for each band.
        SDL_SetRenderTarget(renderer_, art_);
        SDL_RenderReadPixels(renderer_, &source, format, readBack_.data(), source.w * 4);
        scaledPixels_.resize(static_cast<size_t>(o.w) * static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) {
          const int sy = std::clamp(artAt(band + y, dstY), ay0, ay1) - ay0;
          const uint32_t* from = readBack_.data() + static_cast<size_t>(sy) * static_cast<size_t>(source.w);
          uint32_t* to = scaledPixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(o.w);
          for (int x = 0; x < o.w; ++x) to[x] = from[column[static_cast<size_t>(x)]];
        }
        const SDL_Rect part{0, 0, o.w, rows}, onto{o.x, band, o.w, rows};
        SDL_UpdateTexture(scaled_, &part, scaledPixels_.data(), o.w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, &oclip);
        SDL_RenderCopy(renderer_, scaled_, &part, &onto);
      }
    } else {
      // The whole art is copied to the same place whatever the area, and the clip limits what is
      // written, so the sampling does not shift with the area's edges.
      SDL_SetRenderTarget(renderer_, out);
      SDL_RenderSetClipRect(renderer_, &oclip);
      SDL_RenderCopyF(renderer_, art_, nullptr, &dst);
    }
    // The target and clip of the step above are still in force, so items that reach beyond this
    // area change nothing outside it.
    for (size_t i = split; i < list.size(); ++i)
      if (outputBounds[i].Overlaps(o)) DrawItems(list, i, i + 1, view);
    SDL_RenderSetClipRect(renderer_, nullptr);
    changed_.push_back(oclip);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  // What a GPU's back buffer holds after a frame is shown is not defined, so the kept output is
  // copied over all of it, and changed_ below reports the whole output.
  if (out) {
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, out, nullptr, nullptr);
  }
  // Drawn after that copy, so a pass does not end up in the kept output.
  DrawPasses(view);
  prescale_ = false;
  if (all || out) changed_ = {{0, 0, view.width, view.height}};
  text_.EndFrame();
  // Scaled pictures not drawn for a while go; a moving scale would otherwise keep every size it passed.
  for (auto it = prescaled_.begin(); it != prescaled_.end();)
    if (frameNumber_ - it->second.used > 30) {
      // At frame 100 a size last drawn in frame 69 goes, and one drawn in frame 70 stays.
      SDL_DestroyTexture(it->second.texture);
      it = prescaled_.erase(it);
    } else {
      ++it;
    }

  // The list, bounds, view and split have to be stored together, since the next frame compares
  // against all of them. The bounds are moved away here and must not be read afterwards.
  keptList_ = list;
  keptBounds_ = std::move(bounds);
  keptView_ = view;
  keptSplit_ = split;
  kept_ = true;
  stats_.scaledUp = true;
  stats_.artItems = split;
  stats_.areas = all ? 0 : areas.size();
  stats_.wholeFrame = all;
}

// The output size is asked for on each call, so a resized window is picked up with the next frame.
void FrameRenderer::Draw(const World& world) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Draw(BuildDrawList(world), CameraView::Of(world, w, h));
}

}  // namespace sf
