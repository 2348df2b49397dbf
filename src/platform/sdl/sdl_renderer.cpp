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

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

}  // namespace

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

void FrameRenderer::ForgetTextures() {
  DropTargets();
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
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (!tex) {
    Debug::LogError(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  if (silhouette) {
    std::vector<uint8_t> white(picture.rgba.size());
    for (size_t i = 0; i + 3 < white.size(); i += 4) {
      white[i] = white[i + 1] = white[i + 2] = 255;
      white[i + 3] = picture.rgba[i + 3];
    }
    SDL_UpdateTexture(tex, nullptr, white.data(), picture.width * 4);
  } else {
    SDL_UpdateTexture(tex, nullptr, picture.rgba.data(), picture.width * 4);
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Pixel art stays crisp at any zoom.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  return tex;
}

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

void FrameRenderer::Blit(SDL_Texture* texture, const SDL_Rect* src, Vec2 pivotPx, Vec2 size, Vec2 pivot,
                         float rotation, bool flipX, bool flipY, Color color, float widthFraction) {
  if (!texture || color.a <= 0 || size.x <= 0 || size.y <= 0 || widthFraction <= 0) return;
  // Whole pixels keep pixel art from shimmering as it moves.
  const float left = std::round(pivotPx.x - pivot.x * size.x);
  const float top = std::round(pivotPx.y - (1 - pivot.y) * size.y);
  const SDL_FRect dst{left, top, std::round(size.x * widthFraction), std::round(size.y)};
  const SDL_FPoint center{pivotPx.x - left, pivotPx.y - top};
  SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(color.a));
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, texture, src, &dst, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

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
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(pic.width * fill))), pic.height};
  Blit(t->plain, &src, pivotPx, size, pivot, rotation, flipX, flipY, color, fill);
  // The flash overlay: the picture's silhouette in the flash colour, blended over it by the mix.
  if (flashMix > 0 && t->silhouette) {
    Color overlay = flashColor;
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
  const Vec2 s = Abs(item.scale);
  const Vec2 size{pic->worldSize().x * s.x * view.pixelsPerUnit, pic->worldSize().y * s.y * view.pixelsPerUnit};
  const bool flipX = item.scale.x < 0, flipY = item.scale.y < 0;
  // A flip mirrors the picture about its pivot, so the pivot moves to the mirrored spot of the rectangle.
  const Vec2 pivot{flipX ? 1 - pic->pivot.x : pic->pivot.x, flipY ? 1 - pic->pivot.y : pic->pivot.y};
  DrawPicture(item.picture, view.ToPixels(item.position), size, pivot, item.rotation, flipX, flipY, item.color,
              item.flashColor, item.flashMix, 1);
}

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
  DrawPicture(item.picture, at, size, item.pivot, item.rotation, false, false, track, {}, 0, 1);
  DrawPicture(item.fillPicture, at, size, item.pivot, item.rotation, false, false, item.fillColor, {}, 0,
              item.fillAmount);
}

void FrameRenderer::DrawText(const DrawItem& item, const CameraView& view) {
  const Vec2 s = Abs(item.scale);
  if (s.x <= 0 || s.y <= 0 || item.color.a <= 0) return;
  const float lineHeight = item.fontSize * s.y * view.pixelsPerUnit;
  const int rendered = std::max(1, static_cast<int>(std::lround(lineHeight)));
  const TextBlock* block = text_.Get(item.text, rendered, item.align, item.rightToLeft, item.layoutVersion);
  if (!block) return;
  // Rendered at whole-pixel sizes and scaled the last bit, so a scale tween does not re-render every frame.
  const float ry = lineHeight / rendered;
  const float rx = ry * s.x / s.y;
  const Vec2 rect{item.size.x * s.x * view.pixelsPerUnit, item.size.y * s.y * view.pixelsPerUnit};
  const Vec2 at = view.ToPixels(item.position);
  const float left = at.x - item.pivot.x * rect.x;
  const float top = at.y - (1 - item.pivot.y) * rect.y;
  const float bw = block->width * rx, bh = block->height * ry;
  const TextAlign align = TextRenderer::LineAlign(item.align, item.rightToLeft);
  float bx = left;
  if (align == TextAlign::Center) bx = left + (rect.x - bw) * 0.5f;
  else if (align == TextAlign::Right) bx = left + rect.x - bw;
  const float by = top + (rect.y - bh) * 0.5f;
  auto drawAt = [&](Vec2 offset, Color color) {
    for (const TextBlock::Piece& piece : block->pieces) {
      const SDL_FRect dst{std::round(bx + offset.x + piece.x * rx), std::round(by + offset.y + piece.y * ry),
                          piece.width * rx, piece.height * ry};
      const SDL_FPoint center{at.x - dst.x, at.y - dst.y};
      SDL_SetTextureColorMod(piece.texture, Byte(color.r), Byte(color.g), Byte(color.b));
      SDL_SetTextureAlphaMod(piece.texture, Byte(color.a));
      SDL_RenderCopyExF(renderer_, piece.texture, nullptr, &dst, -item.rotation, &center, SDL_FLIP_NONE);
    }
  };
  if (item.shadowColor.a > 0) {
    Color shadow = item.shadowColor;
    shadow.a *= item.color.a;
    // World offsets in screen pixels: y grows downwards on the screen.
    drawAt({item.shadowOffset.x * s.x * view.pixelsPerUnit, -item.shadowOffset.y * s.y * view.pixelsPerUnit}, shadow);
  }
  drawAt({0, 0}, item.color);
}

void FrameRenderer::DrawParticles(const DrawItem& item, const CameraView& view) {
  // One copy a particle: the renderer batches copies of one texture into a single draw, and the software renderer
  // draws turned copies exactly as it draws turned sprites.
  int lastFrame = 0;
  for (const ParticleQuad& q : item.particles) lastFrame = std::max(lastFrame, q.frame);
  for (int frame = 0; frame <= lastFrame; ++frame) {
    const std::string name = frame == 0 ? item.picture : item.picture + ":" + std::to_string(frame);
    PictureTextures* t = nullptr;
    for (const ParticleQuad& q : item.particles) {
      if (q.frame != frame || q.color.a <= 0 || q.scale <= 0) continue;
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

void FrameRenderer::DrawPasses(const CameraView& view) {
  for (const ImageEffect& pass : view.passes) {
    passBlits_.clear();
    if (!LayOutPassOrWarn(pass, view.width, view.height, passBlits_, warned_)) continue;
    SDL_Texture* white = White();
    if (!white) return;
    for (const sf::Blit& b : passBlits_) {
      SDL_SetTextureColorMod(white, Byte(b.color.r), Byte(b.color.g), Byte(b.color.b));
      SDL_SetTextureAlphaMod(white, Byte(b.color.a));
      const SDL_FRect dst{b.topLeft.x, b.topLeft.y, b.size.x, b.size.y};
      const SDL_FPoint centre{b.center.x, b.center.y};
      SDL_RenderCopyExF(renderer_, white, nullptr, &dst, -b.rotation, &centre, SDL_FLIP_NONE);
    }
  }
}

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

SDL_Texture* FrameRenderer::Target(SDL_Texture*& texture, int width, int height) {
  int w = 0, h = 0;
  if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

void FrameRenderer::DropTargets() {
  if (art_) SDL_DestroyTexture(art_);
  if (composed_) SDL_DestroyTexture(composed_);
  art_ = composed_ = nullptr;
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

void FrameRenderer::Draw(const DrawList& list, const CameraView& view) {
  stats_ = {};
  // Text keeps the output's resolution, so the art target takes everything up to the first text.
  size_t split = 0;
  while (split < list.size() && list[split].kind != DrawKind::Text) ++split;
  const float artPpu = pictures_.artPixelsPerUnit();
  const float scale = artPpu > 0 ? view.pixelsPerUnit / artPpu : 0;
  CameraView art = view;
  art.pixelsPerUnit = artPpu;
  art.passes.clear();  // drawn over the output, not the art: a pass that changes leaves the composed art alone
  // The target reaches past the output's edges to whole pixels, with the camera on a pixel corner in its middle,
  // so a picture at a whole art pixel lands on the same output pixels as if it were drawn there directly.
  const int halfWidth = scale > 0 ? static_cast<int>(std::ceil(view.width * 0.5f / scale)) : 0;
  const int halfHeight = scale > 0 ? static_cast<int>(std::ceil(view.height * 0.5f / scale)) : 0;
  art.width = 2 * halfWidth;
  art.height = 2 * halfHeight;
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
  const bool composedFits = composed_ && !composedItems_.empty() && composedView_ == art &&
                            composedItems_.size() <= split &&
                            std::equal(composedItems_.begin(), composedItems_.end(), list.begin());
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

  const SDL_FRect dst{view.width * 0.5f - halfWidth * scale, view.height * 0.5f - halfHeight * scale,
                      art.width * scale, art.height * scale};
  SDL_RenderCopyF(renderer_, art_, nullptr, &dst);
  DrawItems(list, split, list.size(), view);
  DrawPasses(view);
  text_.EndFrame();

  previous_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(split));
  stats_.scaledUp = true;
  stats_.artItems = split;
  stats_.composedItems = from;
}

void FrameRenderer::Draw(const World& world) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Draw(BuildDrawList(world), CameraView::Of(world, w, h));
}

}  // namespace sf
