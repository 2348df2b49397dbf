// Text for the SDL renderers: fonts found through fontconfig, one per script (Noto Sans for Latin and Cyrillic,
// Noto Sans Arabic, Noto Sans Devanagari shaped by HarfBuzz, WenQuanYi Micro Hei for Chinese, Japanese and Korean),
// each line cut into runs of one font and rendered by SDL_ttf into cached white textures that are tinted as drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/math.h"
#include "platform/text_shaping.h"
#include "platform/ui.h"

namespace sf {

struct FontFace {
  std::string family;  // asked for
  std::string file;    // what fontconfig gave ("" when nothing was found)
  int index = 0;
  bool exact = false;  // the file's family is the one asked for
};

// The face for a script, looked up once per process (fontconfig answers do not change while the game runs).
const FontFace& FontFaceFor(Script script);

// One laid-out text: its pieces (a run of one font on one line), each a texture placed relative to the block's top
// left.
struct TextBlock {
  struct Piece {
    SDL_Texture* texture = nullptr;
    int row = 0;  // the line it is on
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::vector<Piece> pieces;
  int width = 0, height = 0;  // height = line count * line height
};

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The text laid out with `lineHeight` pixels per line (lines split at '\n', each aligned within the block), in the
  // order DisplayText gives for its direction; a right-to-left text's Left and Right alignments are mirrored (Left is
  // where its lines start). Cached by text, size, alignment, direction and layout version; nullptr when nothing could
  // be drawn.
  const TextBlock* Get(const std::string& text, int lineHeight, TextAlign align, bool rightToLeft, int layoutVersion);
  // The alignment a text's lines take within its block.
  static TextAlign LineAlign(TextAlign align, bool rightToLeft);
  // Frees the blocks not asked for in the last few frames; call once per frame.
  void EndFrame();
  // Drops every texture (the render device was reset).
  void Clear();

  // The font for a text at a size, with the script's shaping settings; nullptr when the face cannot be opened.
  TTF_Font* FontFor(Script script, int emPixels);
  // True when the fonts chosen for the text's runs have a glyph for every character but line breaks.
  bool ProvidesAllGlyphs(const std::string& text);
  // Whether the font of a script has a glyph for the character.
  bool Has(Script script, char32_t c);
  size_t cachedBlocks() const { return blocks_.size(); }

 private:
  using Key = std::tuple<std::string, int, int, bool, int>;
  struct Entry {
    TextBlock block;
    uint64_t lastUsed = 0;
  };
  void Free(TextBlock& block);

  SDL_Renderer* renderer_;
  bool ttfOk_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (script, em pixels)
  std::map<Key, Entry> blocks_;
  uint64_t frame_ = 0;
};

}  // namespace sf
