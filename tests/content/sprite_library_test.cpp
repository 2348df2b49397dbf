// Text pixel art: the palette and sprite file formats, what they turn into, and errors that point at the spot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "content/sprite_library.h"

namespace sf {
namespace {

// Feeds small palette and sprite texts to the parsers and compares the pixels, lookups and error
// positions that come out. A palette has to be parsed before sprites are added, since pixel
// characters are resolved through it. Parse and AddSprite return an optional error, whereas
// LoadDirectory returns a list and carries on past a bad sprite file. The last tests run the same
// path over real folders, one with the shipped art and one built on the spot.
constexpr const char* kPalette =
    "# test palette\n"
    "r ff0000\n"
    "g #00ff0080   # half-transparent green\n"
    "b 0000FF\n";

struct SpriteLibraryTest : ::testing::Test {
  SpriteLibrary lib;
  // An empty optional means success, which is why good input is asserted false here and in the
  // tests below.
  void SetUp() override { ASSERT_FALSE(lib.palette().Parse(kPalette, "palette.txt")); }
};

TEST_F(SpriteLibraryTest, ParsesFramesPivotAndPixelsPerUnit) {
  // Mixes what the parser must tolerate: a CRLF line end, a blank line before the first row and a
  // comment between rows. A blank line after a row is different, as it ends the frame; the error
  // table below has that case.
  const char* text =
      "# a two-frame arrow\r\n"
      "sprite arrow\n"
      "pivot 0 1\n"
      "ppu 10\n"
      "\n"
      "frame\n"
      "\n"
      "rg.\n"
      "..b   \n"  // trailing blanks are not pixels
      "frame\n"
      "# comments may sit between rows\n"
      "bbb\n"
      "rrr\n";
  ASSERT_FALSE(lib.AddSprite(text, "arrow.txt"));
  const SpriteSheet* sheet = lib.Find("arrow");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->frames.size(), 2u);
  const Picture& first = sheet->frames[0];
  // Dots count as pixels and trailing spaces do not, so "rg." and "..b   " are both three wide.
  EXPECT_EQ(first.width, 3);
  EXPECT_EQ(first.height, 2);
  EXPECT_EQ(first.pivot, (Vec2{0, 1}));
  EXPECT_FLOAT_EQ(first.pixelsPerUnit, 10);
  // Pixels divided by pixels per unit: 3 / 10 and 2 / 10.
  EXPECT_EQ(first.worldSize(), (Vec2{0.3f, 0.2f}));
  // Four bytes a pixel, left to right and top row first, so 3 * 2 * 4 = 24 bytes. Hex 80 gives the
  // green its alpha of 128, six-digit colours get 255, and a dot is four zeros.
  EXPECT_EQ(first.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0,  //
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}));
  // A bare name means frame 0. The addresses are compared, so the lookup must return the sheet's
  // own picture and not a copy.
  EXPECT_EQ(lib.FindPicture("arrow"), &sheet->frames[0]);
  EXPECT_EQ(lib.FindPicture("arrow:1"), &sheet->frames[1]);
  EXPECT_EQ(lib.FindPicture("arrow:1")->rgba[0], 0);  // 'b' first
  // A frame past the end, a suffix that is no number and an unknown name give null; none falls
  // back to frame 0.
  EXPECT_EQ(lib.FindPicture("arrow:2"), nullptr);
  EXPECT_EQ(lib.FindPicture("arrow:x"), nullptr);
  EXPECT_EQ(lib.FindPicture("nothing"), nullptr);
}

TEST_F(SpriteLibraryTest, DefaultsToCentrePivotAndTwentyPixelsPerUnit) {
  ASSERT_FALSE(lib.AddSprite("sprite dot\nframe\nr\n", "dot.txt"));
  const Picture* p = lib.FindPicture("dot");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(p->pixelsPerUnit, 20);
}

// Used for sprite and palette errors alike. Lines and columns count from 1, and words is searched
// for inside the message, so the text around it may change.
struct ErrorCase {
  const char* text;
  int line, column;
  const char* words;  // part of the message
};

TEST_F(SpriteLibraryTest, SpriteErrorsNameFileLineAndColumn) {
  // The column marks the spot to mend. After a first row of three, a row of two is reported at
  // column 3, the first missing pixel, and a row of four at column 4, the first extra one. A frame
  // of the wrong size is reported at its "frame" line, and a bad value where it starts, as with
  // the 2 at column 11 of "pivot 0.5 2".
  const ErrorCase cases[] = {
      {"sprite a\nframe\nrgx\n", 3, 3, "'x' is not in the palette"},
      {"sprite a\nframe\nrgb\nrg\n", 4, 3, "row is 2 pixels wide"},
      {"sprite a\nframe\nrgb\nrgbb\n", 4, 4, "row is 4 pixels wide"},
      {"sprite a\nframe\n r\n", 3, 1, "a space is not in the palette"},
      {"sprite a\nframe\nr\tg\n", 3, 2, "a tab is not in the palette"},
      {"sprite a\nframe\nrg\nframe\nr\n", 4, 1, "this frame is 1x1 but the first frame is 2x1"},
      {"sprite a\nframe\n", 2, 1, "at least one row"},
      {"sprite a\nframe\nr\n\nr\n", 5, 1, "expected 'frame'"},
      {"sprite a\n", 1, 1, "has no frame"},
      {"frame\nr\n", 1, 1, "names no sprite"},
      {"sprite a\npivot 0.5 2\nframe\nr\n", 2, 11, "from 0 to 1"},
      {"sprite a\npivot 0.5\nframe\nr\n", 2, 1, "expected 'pivot X Y'"},
      {"sprite a\nppu 0\nframe\nr\n", 2, 5, "positive number"},
      {"sprite a\nppu twenty\nframe\nr\n", 2, 5, "'twenty'"},
      {"sprite a\n  size 3 3\nframe\nr\n", 2, 3, "unknown setting 'size'"},
      {"sprite a b\nframe\nr\n", 1, 1, "expected 'sprite NAME'"},
      {"sprite a!\nframe\nr\n", 1, 9, "letters, digits"},
      {"sprite a\nsprite b\nframe\nr\n", 2, 1, "named twice"},
      {"sprite a\nframe extra\nr\n", 2, 7, "stands alone"},
      {"sprite a\nframe\nr\n\nppu 4\n", 5, 1, "come before the first frame"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto e = lib.AddSprite(c.text, "assets/sprites/a.txt");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->file, "assets/sprites/a.txt");
    EXPECT_EQ(e->line, c.line);
    EXPECT_EQ(e->column, c.column);
    EXPECT_NE(e->message.find(c.words), std::string::npos) << e->message;
    // The cases share one library and nearly the same name, so a sprite kept from a failed text
    // could make later cases fail as duplicates.
    EXPECT_EQ(lib.Find("a"), nullptr);  // refused whole
  }
  auto e = lib.AddSprite("sprite a\nframe\nx\n", "a.txt");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ToString(), "a.txt:3:1: 'x' is not in the palette");
}

TEST_F(SpriteLibraryTest, ADuplicateNameIsRefusedAndNamesTheFirstFile) {
  ASSERT_FALSE(lib.AddSprite("sprite a\nframe\nr\n", "one.txt"));
  auto e = lib.AddSprite("# again\nsprite a\nframe\ng\n", "two.txt");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->line, 2);
  EXPECT_NE(e->message.find("already defined in one.txt"), std::string::npos);
  // Red 255 is the 'r' of one.txt; the 'g' of two.txt would give 0.
  EXPECT_EQ(lib.FindPicture("a")->rgba[0], 255);  // the first one stays
}

TEST(Palette, ErrorsNameLineAndColumnAndKeepTheOldPalette) {
  const ErrorCase cases[] = {
      {"r ff0000\nr 00ff00\n", 2, 1, "'r' is given a colour twice"},
      {". 000000\n", 1, 1, "always transparent"},
      {"rr ff0000\n", 1, 1, "one character"},
      {"r\n", 1, 2, "expected the colour of 'r'"},
      {"r ff00\n", 1, 3, "6 (RRGGBB) or 8 (RRGGBBAA) hex digits, not 4"},
      {"r #ff00zz\n", 1, 8, "'z' is not a hex digit"},
      {"r ff0000 00\n", 1, 10, "unexpected text"},
  };
  Palette palette;
  // Loaded once and then looked up after each failed parse. In the first case a valid line comes
  // before the bad one, so finding q shows that a half-read text does not replace the old table.
  ASSERT_FALSE(palette.Parse("q 123456\n", "palette.txt"));
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto e = palette.Parse(c.text, "palette.txt");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->line, c.line);
    EXPECT_EQ(e->column, c.column);
    EXPECT_NE(e->message.find(c.words), std::string::npos) << e->message;
    EXPECT_EQ(palette.Find('q'), (Rgba{0x12, 0x34, 0x56, 255}));
  }
}

TEST(SpriteFiles, TheShippedSpritesLoadAndTheTileFillsOneBoardCell) {
  SpriteLibrary lib;
  const auto errors = lib.LoadDirectory(std::filesystem::path(SF_SOURCE_DIR) / "assets" / "sprites");
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  const Picture* tile = lib.FindPicture("tile");
  ASSERT_NE(tile, nullptr);
  // 1.2 has no exact float value, hence the tolerance. At the default 20 pixels per unit it would
  // be 24 pixels.
  EXPECT_NEAR(tile->worldSize().x, 1.2f, 1e-5);
  EXPECT_NEAR(tile->worldSize().y, 1.2f, 1e-5);
}

TEST(SpriteFiles, AMissingPaletteOrBadFileIsReportedWithItsPath) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("sf_sprites_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SpriteLibrary lib;
  auto errors = lib.LoadDirectory(dir);
  ASSERT_EQ(errors.size(), 1u);
  // An error about a whole file has no line and column in its text, unlike the one for bad.txt
  // below.
  EXPECT_EQ(errors[0].ToString(), (dir / "palette.txt").string() + ": cannot read the palette");

  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // folder is read again.
  std::ofstream(dir / "palette.txt") << "r ff0000\n";
  std::ofstream(dir / "good.txt") << "sprite good\nframe\nr\n";
  std::ofstream(dir / "bad.txt") << "sprite bad\nframe\nz\n";
  errors = lib.LoadDirectory(dir);
  // The palette error is gone on the second load, and the bad sprite does not keep its good
  // neighbour from loading.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), (dir / "bad.txt").string() + ":3:1: 'z' is not in the palette");
  EXPECT_NE(lib.FindPicture("good"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sf
