#include "platform/sdl/text_renderer.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/debug.h"

namespace sf {

namespace {

constexpr const char* kFamilies[] = {"Noto Sans", "Noto Sans Arabic", "Noto Sans Devanagari", "WenQuanYi Micro Hei"};
// Glyphs fill about this much of a line; the rest is the gap between lines.
constexpr float kEmPerLine = 0.72f;
// Frames a block may go unused before its textures are freed.
constexpr uint64_t kKeepFrames = 90;
constexpr int kMaxLineWidth = 8192;

std::array<FontFace, 4> LookUpFaces() {
  std::array<FontFace, 4> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  for (int i = 0; i < 4; ++i) {
    faces[i].family = kFamilies[i];
    if (!config) continue;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamilies[i]));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) faces[i].file = reinterpret_cast<char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) faces[i].index = index;
      if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        faces[i].exact = faces[i].family == reinterpret_cast<char*>(family);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (!faces[i].exact)
      Debug::LogWarning("Font '" + faces[i].family + "' is not installed; using " +
                        (faces[i].file.empty() ? std::string("nothing") : faces[i].file) + " instead");
  }
  if (config) FcConfigDestroy(config);
  return faces;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

const FontFace& FontFaceFor(Script script) {
  static const std::array<FontFace, 4> faces = LookUpFaces();
  return faces[static_cast<int>(script)];
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfOk_ = TTF_Init() == 0;
  if (!ttfOk_) Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
  Clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfOk_) TTF_Quit();
}

void TextRenderer::Free(TextBlock& block) {
  for (auto& line : block.lines)
    if (line.texture) SDL_DestroyTexture(line.texture);
  block.lines.clear();
}

void TextRenderer::Clear() {
  for (auto& [key, entry] : blocks_) Free(entry.block);
  blocks_.clear();
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      Free(it->second.block);
      it = blocks_.erase(it);
    } else {
      ++it;
    }
  }
}

TTF_Font* TextRenderer::FontFor(Script script, int emPixels) {
  if (!ttfOk_) return nullptr;
  const auto key = std::make_pair(static_cast<int>(script), emPixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const FontFace& face = FontFaceFor(script);
  TTF_Font* font = face.file.empty() ? nullptr : TTF_OpenFontIndex(face.file.c_str(), emPixels, face.index);
  if (!font) {
    Debug::LogError("Cannot open the font for " + face.family + " (" + face.file + "): " + TTF_GetError());
  } else {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);  // right-to-left text arrives already in display order
    // Devanagari needs its script's shaping rules (conjuncts, vowel signs placed before their consonant).
    if (script == Script::Devanagari) TTF_SetFontScriptName(font, "Deva");
  }
  fonts_[key] = font;  // a failure is remembered too, so it is reported once
  return font;
}

bool TextRenderer::ProvidesAllGlyphs(const std::string& text) {
  const std::string shown = NeedsArabicShaping(text) ? ShapeArabic(text) : text;
  TTF_Font* font = FontFor(ScriptOfText(shown), 16);
  if (!font) return false;
  for (char32_t c : DecodeUtf8(shown))
    if (c != U'\n' && !TTF_GlyphIsProvided32(font, c)) return false;
  return true;
}

const TextBlock* TextRenderer::Get(const std::string& text, int lineHeight, Color color, TextAlign align,
                                   int layoutVersion) {
  if (text.empty() || lineHeight < 1 || !renderer_) return nullptr;
  lineHeight = std::min(lineHeight, 1024);
  const uint32_t rgb = (uint32_t{Byte(color.r)} << 16) | (uint32_t{Byte(color.g)} << 8) | Byte(color.b);
  Key key{text, lineHeight, rgb, static_cast<int>(align), layoutVersion};
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.block;
  }

  const std::string shown = NeedsArabicShaping(text) ? ShapeArabic(text) : text;
  const int em = std::max(1, static_cast<int>(std::lround(lineHeight * kEmPerLine)));
  // Baselines sit so that a capital letter is centred in its line whatever the font's own metrics are.
  const int baseline = static_cast<int>(std::lround(lineHeight * 0.5f + em * 0.357f));
  const SDL_Color fg{Byte(color.r), Byte(color.g), Byte(color.b), 255};

  Entry entry;
  entry.lastUsed = frame_;
  TextBlock& block = entry.block;
  const auto lines = SplitLines(shown);
  block.height = static_cast<int>(lines.size()) * lineHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    TTF_Font* font = FontFor(ScriptOfText(lines[i]), em);
    if (!font) continue;
    // A line wider than any texture can be is cut from the picture rather than taking the frame down with it.
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, lines[i].c_str(), &w, &h) != 0 || w > kMaxLineWidth) {
      Debug::LogWarning("A line of text is too wide to draw (" + std::to_string(w) + " pixels): " +
                        lines[i].substr(0, 40));
      continue;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, lines[i].c_str(), fg);
    if (!surface) continue;
    TextBlock::Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    line.width = surface->w;
    line.height = surface->h;
    line.y = static_cast<int>(i) * lineHeight + baseline - TTF_FontAscent(font);
    SDL_FreeSurface(surface);
    if (!line.texture) continue;
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
    block.width = std::max(block.width, line.width);
    block.lines.push_back(line);
  }
  for (auto& line : block.lines) {
    if (align == TextAlign::Center) line.x = (block.width - line.width) / 2;
    else if (align == TextAlign::Right) line.x = block.width - line.width;
  }
  auto [it, inserted] = blocks_.emplace(std::move(key), std::move(entry));
  return &it->second.block;
}

}  // namespace sf
