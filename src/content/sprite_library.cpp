/*
 * Turns palette and sprite text into RGBA pictures and looks them up by name. Palette::Parse maps
 * single ASCII characters to colours, and AddSprite resolves a grid's characters against that
 * table while it parses, so the palette must be in place first, and changing it later does not
 * recolour sprites already stored. Both parsers work on locals and commit at the end, which is why
 * an error leaves the object as it was. Lookups return pointers into the sheet map, whose elements
 * stay put when more sprites are added.
 */
#include "content/sprite_library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/storage.h"
#include "platform/text_reader.h"

namespace sf {

namespace {

// A '#' at the start of a line, or alone after a setting, begins a comment; "#ff0000" is a colour.
const TokenRules kRules = TokenRules::Words(TokenRules::Comments::Alone);

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Quoted(char c) {
  if (c == '\t') return "a tab";
  if (c == ' ') return "a space";
  if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return "a non-ASCII byte";
  return std::string("'") + c + "'";
}

}  // namespace

std::optional<ContentError> Palette::Parse(const std::string& text, const std::string& fileName) {
  std::array<std::optional<Rgba>, 128> colors{};
  TextReader reader(text, fileName);
  auto error = [&](int line, int col, std::string msg) { return reader.At(line, col, std::move(msg)); };
  for (const TextLine& line : reader.lines()) {
    const auto tokens = reader.Tokens(line, kRules);
    if (tokens.empty()) continue;
    const TextToken& key = tokens[0];
    if (key.text.size() != 1)
      return error(line.number, key.column,
                   "expected one character for the colour, then its colour as RRGGBB or RRGGBBAA hex");
    const char c = key.text[0];
    if (c == '.') return error(line.number, key.column, "'.' is always transparent and cannot be given a colour");
    // Has to come before the table is indexed below: the table has 128 entries, so a byte of 0x80
    // or more would read past its end.
    if (static_cast<unsigned char>(c) >= 0x80)
      return error(line.number, key.column, "colour characters must be plain ASCII");
    if (colors[static_cast<unsigned char>(c)])
      return error(line.number, key.column, std::string("'") + c + "' is given a colour twice");
    // Nothing stands where the colour should be, so the column is the one just after the line's
    // last character: a line of only 'k' reports column 2.
    if (tokens.size() < 2)
      return error(line.number, static_cast<int>(TextReader::TrimEnd(line.text).size()) + 1,
                   std::string("expected the colour of '") + c + "' as RRGGBB or RRGGBBAA hex");
    if (tokens.size() > 2) return error(line.number, tokens[2].column, "unexpected text after the colour");
    std::string hex = tokens[1].text;
    int col = tokens[1].column;
    // The '#' is optional. Dropping it moves col along, so that a bad digit is still reported at
    // its own place: in 'k #12x456' the digits begin at column 4 and the 'x' is reported at 4 + 2
    // = 6.
    if (hex[0] == '#') {
      hex.erase(0, 1);
      ++col;
    }
    if (hex.size() != 6 && hex.size() != 8)
      return error(line.number, col, "a colour is 6 (RRGGBB) or 8 (RRGGBBAA) hex digits, not " +
                                         std::to_string(hex.size()));
    // Alpha starts at 255, so a six-digit colour is opaque: 1b1f2a becomes 27, 31, 42, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); ++i)
      if (HexDigit(hex[i]) < 0)
        return error(line.number, col + static_cast<int>(i), Quoted(hex[i]) + " is not a hex digit");
    for (size_t k = 0; k < hex.size() / 2; ++k)
      bytes[k] = static_cast<uint8_t>(HexDigit(hex[2 * k]) * 16 + HexDigit(hex[2 * k + 1]));
    colors[static_cast<unsigned char>(c)] = Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
  }
  colors_ = colors;
  return std::nullopt;
}

// An empty result covers both a byte outside ASCII and a character the palette gives no colour;
// AddSprite reports either as an error. '.' needs no entry, and Parse refuses one.
std::optional<Rgba> Palette::Find(char c) const {
  if (c == '.') return Rgba{0, 0, 0, 0};
  const auto u = static_cast<unsigned char>(c);
  if (u >= colors_.size()) return std::nullopt;
  return colors_[u];
}

// Works in two passes: the first sorts lines into settings and raw grids, the second turns the
// grids into pictures. Pixel characters are therefore checked only after the settings have been
// read, and the first error ends the parse.
std::optional<ContentError> SpriteLibrary::AddSprite(const std::string& text, const std::string& fileName) {
  TextReader reader(text, fileName);
  auto error = [&](int line, int col, std::string msg) { return reader.At(line, col, std::move(msg)); };
  SpriteSheet sheet;
  sheet.file = fileName;
  Vec2 pivot{0.5f, 0.5f};
  float ppu = 20;
  int nameLine = 0;

  struct Grid {
    int line;  // of the `frame` keyword
    std::vector<std::string> rows;
    std::vector<int> rowLines;
  };
  std::vector<Grid> grids;
  bool inGrid = false;

  for (const TextLine& line : reader.lines()) {
    const std::string_view trimmed = TextReader::TrimEnd(line.text);
    const auto tokens = reader.Tokens(line, kRules);
    // A comment leaves inGrid alone, unlike a blank line, so it may sit between the rows of a
    // frame. That is why a grid keeps a line number for each row.
    if (tokens.empty() && !trimmed.empty()) continue;  // a comment
    if (trimmed.empty()) {
      // Blank lines between `frame` and its first row are only spacing.
      if (!inGrid || !grids.back().rows.empty()) inGrid = false;
      continue;
    }
    const std::string& word = tokens[0].text;
    if (word == "frame") {
      if (tokens.size() > 1) return error(line.number, tokens[1].column, "'frame' stands alone on its line");
      grids.push_back({line.number, {}, {}});
      inGrid = true;
      continue;
    }
    // Tested before the settings, so inside a frame a line such as 'ppu 20' counts as pixels.
    if (inGrid) {
      // Rows are taken as they stand: leading blanks are pixels too, and wrong.
      grids.back().rows.emplace_back(trimmed);
      grids.back().rowLines.push_back(line.number);
      continue;
    }
    if (!grids.empty())
      return error(line.number, tokens[0].column,
                   "expected 'frame' (settings such as '" + word + "' come before the first frame)");
    if (word == "sprite") {
      if (tokens.size() != 2) return error(line.number, tokens[0].column, "expected 'sprite NAME'");
      const std::string& name = tokens[1].text;
      // Leaving out ':' matters to FindPicture, which splits a name at its last ':' to find the
      // frame number. The cast is needed because std::isalnum is undefined for negative values,
      // which a plain char can hold.
      const auto bad = std::find_if(name.begin(), name.end(), [](char c) {
        return !(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/');
      });
      if (bad != name.end())
        return error(line.number, tokens[1].column + static_cast<int>(bad - name.begin()),
                     "a sprite name uses letters, digits, '_', '-' and '/' only");
      if (!sheet.name.empty()) return error(line.number, tokens[0].column, "the sprite is named twice");
      sheet.name = name;
      nameLine = line.number;
    } else if (word == "pivot") {
      if (tokens.size() != 3) return error(line.number, tokens[0].column, "expected 'pivot X Y' (0..1 each)");
      for (int k = 1; k <= 2; ++k) {
        auto v = TextReader::Number(tokens[k].text);
        if (!v || *v < 0 || *v > 1)
          return error(line.number, tokens[k].column, "a pivot coordinate is a number from 0 to 1, not '" +
                                                          tokens[k].text + "'");
        (k == 1 ? pivot.x : pivot.y) = static_cast<float>(*v);
      }
    } else if (word == "ppu") {
      if (tokens.size() != 2) return error(line.number, tokens[0].column, "expected 'ppu N' (pixels per unit)");
      auto v = TextReader::Number(tokens[1].text);
      if (!v || *v <= 0 || *v > 10000)
        return error(line.number, tokens[1].column, "pixels per unit is a positive number, not '" +
                                                        tokens[1].text + "'");
      ppu = static_cast<float>(*v);
    } else {
      return error(line.number, tokens[0].column,
                   "unknown setting '" + word + "' (expected sprite, pivot, ppu or frame)");
    }
  }

  if (sheet.name.empty()) return error(1, 1, "the file names no sprite (expected 'sprite NAME' first)");
  if (grids.empty()) return error(nameLine, 1, "sprite '" + sheet.name + "' has no frame");

  for (const Grid& g : grids) {
    if (g.rows.empty()) return error(g.line, 1, "a frame needs at least one row of pixels after 'frame'");
    const int width = static_cast<int>(g.rows[0].size());
    const int height = static_cast<int>(g.rows.size());
    if (!sheet.frames.empty() && (width != sheet.frames[0].width || height != sheet.frames[0].height))
      return error(g.line, 1,
                   "this frame is " + std::to_string(width) + "x" + std::to_string(height) +
                       " but the first frame is " + std::to_string(sheet.frames[0].width) + "x" +
                       std::to_string(sheet.frames[0].height));
    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.pivot = pivot;
    pic.pixelsPerUnit = ppu;
    pic.rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (size_t r = 0; r < g.rows.size(); ++r) {
      const std::string& row = g.rows[r];
      // The column is that of the first pixel too many or the first one lacking: with a width of
      // 6, a row of 8 gives 7 and a row of 4 gives 5.
      if (static_cast<int>(row.size()) != width)
        return error(g.rowLines[r], std::min<int>(static_cast<int>(row.size()), width) + 1,
                     "row is " + std::to_string(row.size()) + " pixels wide, the frame's first row " +
                         std::to_string(width));
      for (size_t x = 0; x < row.size(); ++x) {
        auto c = palette_.Find(row[x]);
        if (!c) return error(g.rowLines[r], static_cast<int>(x) + 1, Quoted(row[x]) + " is not in the palette");
        pic.rgba.insert(pic.rgba.end(), {c->r, c->g, c->b, c->a});
      }
    }
    sheet.frames.push_back(std::move(pic));
  }

  if (auto it = sheets_.find(sheet.name); it != sheets_.end())
    return error(nameLine, 1, "sprite '" + sheet.name + "' is already defined in " + it->second.file);
  // Copied out first, because the emplace below takes the name as its key and moves the whole
  // sheet, name included, in the same call.
  const std::string name = sheet.name;
  // Reads the sheet, so it has to stay above the move. There is a front frame because a file
  // without frames was turned away earlier.
  finestPixelsPerUnit_ = std::max(finestPixelsPerUnit_, sheet.frames.front().pixelsPerUnit);
  sheets_.emplace(name, std::move(sheet));
  return std::nullopt;
}

// Sprites need the palette's colours, so a palette failure ends the load at once, while a bad
// sprite file only adds its error and the rest go on. Line and column 0 mark errors that belong to
// a whole file or folder.
std::vector<ContentError> SpriteLibrary::LoadDirectory(const std::filesystem::path& dir) {
  std::vector<ContentError> errors;
  const std::filesystem::path palettePath = dir / "palette.txt";
  const auto paletteText = Storage::ReadFile(palettePath);
  if (!paletteText) {
    errors.push_back({palettePath.string(), 0, 0, "cannot read the palette"});
    return errors;
  }
  if (auto e = palette_.Parse(*paletteText, palettePath.string())) {
    errors.push_back(*e);
    return errors;
  }
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt" && entry.path().filename() != "palette.txt")
      files.push_back(entry.path());
  if (ec) errors.push_back({dir.string(), 0, 0, "cannot list the sprite directory: " + ec.message()});
  // Directory order is unspecified; sorting makes the error order repeatable, and also which file
  // wins when two define the same sprite.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const auto text = Storage::ReadFile(f);
    if (!text) {
      errors.push_back({f.string(), 0, 0, "cannot read the file"});
      continue;
    }
    if (auto e = AddSprite(*text, f.string())) errors.push_back(*e);
  }
  return errors;
}

const SpriteSheet* SpriteLibrary::Find(const std::string& name) const {
  auto it = sheets_.find(name);
  return it == sheets_.end() ? nullptr : &it->second;
}

// Splits at the last ':', so 'tile:2' asks for frame 2 of 'tile' and plain 'tile' for frame 0.
// Gives null for an unknown sprite or a frame past the last.
const Picture* SpriteLibrary::FindPicture(const std::string& name) const {
  size_t frame = 0;
  std::string base = name;
  if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
    const std::string digits = name.substr(colon + 1);
    unsigned long long n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The suffix must be a whole number that fits: 'tile:', 'tile:x', 'tile:1x' and 'tile:-1' give
    // null rather than falling back to the first frame.
    if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) return nullptr;
    frame = static_cast<size_t>(n);
    base = name.substr(0, colon);
  }
  const SpriteSheet* sheet = Find(base);
  if (!sheet || frame >= sheet->frames.size()) return nullptr;
  return &sheet->frames[frame];
}

// Sorted by name, since std::map iterates in key order.
std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, sheet] : sheets_) out.push_back(name);
  return out;
}

}  // namespace sf
