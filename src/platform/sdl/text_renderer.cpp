/*
 * Turns text into cached SDL textures. Get puts the text in display order, splits it into lines
 * and then into runs of one font, draws each run as a white texture, and aligns the lines once the
 * widest is known. Fonts are opened on first use from faces looked up once per process, while
 * blocks are kept by key and stamped with the frame that last asked for them. EndFrame advances
 * that frame count and frees blocks left unused, so a pointer from Get should be fetched anew each
 * frame.
 */
#include "platform/sdl/text_renderer.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/debug.h"

namespace sf {

namespace {

// Indexed by the numeric value of Script, so the order here must match that enum.
constexpr const char* kFamilies[] = {"Noto Sans", "Noto Sans Arabic", "Noto Sans Devanagari", "WenQuanYi Micro Hei"};
// Glyphs fill about this much of a line; the rest is the gap between lines.
constexpr float kEmPerLine = 0.72f;
// Frames a block may go unused before its textures are freed.
constexpr uint64_t kKeepFrames = 90;
// Limit in pixels for the summed run widths of one line.
constexpr int kMaxLineWidth = 8192;

// Without a fontconfig configuration each face keeps its family name and an empty file, which
// FontFor treats as having no font.
std::array<FontFace, 4> LookUpFaces() {
  std::array<FontFace, 4> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  for (int i = 0; i < 4; ++i) {
    faces[i].family = kFamilies[i];
    if (!config) continue;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamilies[i]));
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      int index = 0;
      // The strings belong to the matched pattern, so they are copied into the face before it is
      // destroyed.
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

// Gives one line more than there are breaks: "a\n" yields "a" and "", and an empty text yields one
// empty line.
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

}  // namespace

const FontFace& FontFaceFor(Script script) {
  static const std::array<FontFace, 4> faces = LookUpFaces();
  return faces[static_cast<int>(script)];
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfOk_ = TTF_Init() == 0;
  if (!ttfOk_) Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

// Textures go first and need the SDL renderer still alive; fonts must be closed before TTF_Quit.
TextRenderer::~TextRenderer() {
  Clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfOk_) TTF_Quit();
}

void TextRenderer::Free(TextBlock& block) {
  for (auto& piece : block.pieces)
    if (piece.texture) SDL_DestroyTexture(piece.texture);
  block.pieces.clear();
}

// Pointers handed out by Get dangle after this. Fonts stay open, since they do not depend on the
// render device.
void TextRenderer::Clear() {
  for (auto& [key, entry] : blocks_) Free(entry.block);
  blocks_.clear();
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    // A block last used at frame 10 survives frame 100 (difference 90) and is freed at frame 101.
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

bool TextRenderer::Has(Script script, char32_t c) {
  // Glyph coverage does not depend on size, so one small font per script answers for every size.
  TTF_Font* font = FontFor(script, 16);
  return font && TTF_GlyphIsProvided32(font, c);
}

bool TextRenderer::ProvidesAllGlyphs(const std::string& text) {
  auto has = [this](Script s, char32_t c) { return Has(s, c); };
  for (const std::string& line : SplitLines(DisplayText(text, false)))
    for (const TextRun& run : SplitIntoFontRuns(DecodeUtf8(line), has))
      for (char32_t c : DecodeUtf8(run.utf8))
        if (!Has(run.script, c)) return false;
  return true;
}

TextAlign TextRenderer::LineAlign(TextAlign align, bool rightToLeft) {
  if (!rightToLeft || align == TextAlign::Center) return align;
  return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

const TextBlock* TextRenderer::Get(const std::string& text, int lineHeight, TextAlign align, bool rightToLeft,
                                   int layoutVersion) {
  if (text.empty() || lineHeight < 1 || !renderer_) return nullptr;
  // Clamped before the key is built, so heights of 1024 and 1500 share one entry.
  lineHeight = std::min(lineHeight, 1024);
  Key key{text, lineHeight, static_cast<int>(align), rightToLeft, layoutVersion};
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.block;
  }

  // For a line height of 20, em is 14 (from 14.4) and the baseline is 15 (10 + 4.998, rounded).
  const int em = std::max(1, static_cast<int>(std::lround(lineHeight * kEmPerLine)));
  // Baselines sit so that a capital letter is centred in its line whatever the font's own metrics are.
  const int baseline = static_cast<int>(std::lround(lineHeight * 0.5f + em * 0.357f));
  // White, tinted when drawn: one texture serves every colour and the shadow.
  const SDL_Color white{255, 255, 255, 255};
  auto has = [this](Script s, char32_t c) { return Has(s, c); };

  Entry entry;
  entry.lastUsed = frame_;
  // A block does not free its textures itself, so Free must run before an entry is erased.
  TextBlock& block = entry.block;
  const auto lines = SplitLines(DisplayText(text, rightToLeft));
  block.height = static_cast<int>(lines.size()) * lineHeight;
  std::vector<int> lineWidths(lines.size(), 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but still counts in the block's height.
    if (lines[i].empty()) continue;
    // Held apart from the block until the whole line fits, so a line that proves too wide leaves
    // no pieces behind.
    std::vector<TextBlock::Piece> row;
    int x = 0;
    bool tooWide = false;
    for (const TextRun& run : SplitIntoFontRuns(DecodeUtf8(lines[i]), has)) {
      TTF_Font* font = FontFor(run.script, em);
      if (!font) continue;
      // A line wider than any texture can be is cut from the picture rather than taking the frame down with it.
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0 || x + w > kMaxLineWidth) {
        Debug::LogWarning("A line of text is too wide to draw (" + std::to_string(x + w) + " pixels): " +
                          lines[i].substr(0, 40));
        tooWide = true;
        break;
      }
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
      if (!surface) continue;
      TextBlock::Piece piece;
      piece.row = static_cast<int>(i);
      piece.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      piece.x = x;
      piece.width = surface->w;
      piece.height = surface->h;
      // Puts the font's ascent on the shared baseline, so runs of different fonts line up. With
      // baseline 15 and ascent 17, the first row's y is -2: a piece may start above the block.
      piece.y = static_cast<int>(i) * lineHeight + baseline - TTF_FontAscent(font);
      SDL_FreeSurface(surface);
      // Advances even when the texture failed, so later runs keep their places.
      x += w;
      if (!piece.texture) continue;
      SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(piece.texture, SDL_ScaleModeLinear);
      row.push_back(piece);
    }
    if (tooWide) {
      for (auto& piece : row) SDL_DestroyTexture(piece.texture);
      continue;
    }
    lineWidths[i] = x;
    block.width = std::max(block.width, x);
    block.pieces.insert(block.pieces.end(), row.begin(), row.end());
  }
  const TextAlign lineAlign = LineAlign(align, rightToLeft);
  // Needs the final block width, hence a second pass. In a block 100 wide, a line of 60 has 40
  // free: centred it moves 20, right-aligned 40.
  for (auto& piece : block.pieces) {
    const int free = block.width - lineWidths[static_cast<size_t>(piece.row)];
    if (lineAlign == TextAlign::Center) piece.x += free / 2;
    else if (lineAlign == TextAlign::Right) piece.x += free;
  }
  auto [it, inserted] = blocks_.emplace(std::move(key), std::move(entry));
  // Map nodes do not move when others are added, so this pointer holds until EndFrame or Clear
  // erases the entry.
  return &it->second.block;
}

}  // namespace sf
