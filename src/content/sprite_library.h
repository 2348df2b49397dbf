// Pixel art kept as text: one palette (assets/sprites/palette.txt) and one file per sprite, turned into RGBA
// pictures at start-up. The formats are plain so a sprite can be drawn and fixed in a text editor:
//
//   palette.txt                          tile.txt
//     # comment                            # comment
//     k 1b1f2a        (RRGGBB)             sprite tile
//     h 62708cff      (RRGGBBAA)           pivot 0.5 0.5     (optional, 0..1 from the bottom left)
//                                          ppu 20            (optional, pixels per world unit)
//                                          frame
//                                          .kkkk.
//                                          kmmmmk            (rows top to bottom; '.' is transparent)
//                                          frame             (more frames: "tile:1", "tile:2", ...)
//                                          ...
//
// A frame's rows end at a blank line, the next `frame` or the end of the file. Lines starting with '#' are comments
// anywhere, so '#' is never a colour; so is what follows a lone '#' after a setting or colour. Every error names the
// file, line and column.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content_error.h"
#include "platform/picture.h"

namespace sf {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

class Palette {
 public:
  // Replaces the palette with the one in `text`; on error the palette is left as it was.
  std::optional<ContentError> Parse(const std::string& text, const std::string& fileName);
  // The colour of a grid character; '.' is always transparent.
  std::optional<Rgba> Find(char c) const;

 private:
  std::array<std::optional<Rgba>, 128> colors_{};
};

struct SpriteSheet {
  std::string name;
  std::string file;
  std::vector<Picture> frames;  // all the same size, pivot and pixels per unit
};

class SpriteLibrary : public PictureSource {
 public:
  // Reads palette.txt, then every other .txt file in the directory, in name order. Returns every error found; the
  // sprites that parsed are kept.
  std::vector<ContentError> LoadDirectory(const std::filesystem::path& dir);
  // Parses one sprite file against the current palette and adds it; refused (and nothing added) on error.
  std::optional<ContentError> AddSprite(const std::string& text, const std::string& fileName);

  Palette& palette() { return palette_; }
  const SpriteSheet* Find(const std::string& name) const;
  // "name" is the first frame, "name:N" frame N.
  const Picture* FindPicture(const std::string& name) const override;
  float artPixelsPerUnit() const override { return finestPixelsPerUnit_; }
  std::vector<std::string> Names() const;

 private:
  Palette palette_;
  std::map<std::string, SpriteSheet> sheets_;
  float finestPixelsPerUnit_ = 0;
};

}  // namespace sf
