// Level links: every shipped level goes into a link and comes back byte for byte; a link made by another zlib reads;
// a link that is not one, is damaged, cut short or would unpack too far says so; a level with errors names them.
#include "content/level_link.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/deflate.h"

namespace sf {
namespace {

// Sends level text into a link and back, and checks the reason given when a link cannot be read.
// LevelLink::Make and Encode pack the text, Decode returns the text or one error, and Read goes on
// to parse the text as a level, so its errors can come from either step. kLevel is the small level
// that several tests share. The payloads written out below hold this very text, so changing it
// means making them anew.
const std::string kLevel =
    "level 5\ntowers up\nboard\n  H. .. .. .. ..\n  .. .. .. .. ..\n  .. .. .. .. ..\n  .+ .. .. .. ..\nend\n"
    "(0,3): house needs=E size=1\n";

TEST(LevelLink, EveryShippedLevelComesBackFromItsLink) {
  size_t levels = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SF_SOURCE_DIR) / "levels")) {
    if (e.path().extension() != ".lvl") continue;
    std::string text;
    ASSERT_FALSE(ReadContentFile(e.path(), text));
    // The base address already has a query and a fragment: the query has to stay, and the old
    // fragment gives way to '#level='.
    const std::string link = LevelLink::Make(text, "https://example.org/sparkfield/?seed=3#old");
    SCOPED_TRACE(e.path().filename().string());
    ASSERT_EQ(link.rfind("https://example.org/sparkfield/?seed=3#level=", 0), 0u) << link;
    // The search for '=' starts at the '#', because the query `?seed=3` holds an earlier one.
    const std::string payload = link.substr(link.find('=', link.find('#')) + 1);
    EXPECT_EQ(payload.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_LT(payload.size(), text.size()) << "compressed";
    const LevelLink::Decoded d = LevelLink::Decode(link);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(*d.text, text);
    EXPECT_TRUE(LevelLink::Read(link).ok());
    ++levels;
  }
  // Without this, a folder with no .lvl file in it would pass.
  EXPECT_GT(levels, 0u);
}

TEST(LevelLink, ReadsWhatAnotherZlibWrote) {
  // Python's zlib.compress at level 6, and the browser's pako.deflate at level 9, then base64url without padding.
  const std::string payload =
      "eJzLSS1LzVEw5SrJL08tKlYoLeBKyk8sSuFSUPDQU9BDIKCAHmEBbRSB1LwULg0DHWNNK4WM_NLiVIW81NSUYltXheLMqlRbQy4A-GMcTw";
  const std::string pako =
      "eNrLSS1LzVEw5SrJL08tKlYoLeBKyk8sSuFSUPDQU9BDIKCAHmEBbRSB1LwULg0DHWNNK4WM_NLiVIW81NSUYltXheLMqlRbQy4A-GMcTw";
  // One payload has to decode bare, with padding, as a fragment alone, in a full address and with
  // another parameter behind it, where the payload ends at the '&'.
  for (const std::string& link : {payload, payload + "==", "#level=" + payload, "http://127.0.0.1:8000/#level=" + payload,
                                  "http://127.0.0.1:8000/#level=" + payload + "&edit", pako}) {
    const LevelLink::Decoded d = LevelLink::Decode(link);
    ASSERT_TRUE(d.ok()) << link << ": " << d.error;
    EXPECT_EQ(*d.text, kLevel);
  }
}

TEST(LevelLink, ALinkThatDoesNotDecodeSaysWhy) {
  const std::string good = LevelLink::Encode(kLevel);
  std::string flipped = good;
  // Swaps the middle character for another one of base64url's, so the character check lets it
  // through and only unpacking can find the damage.
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  // Two megabytes of one byte pack into a couple of kilobytes: past the limit, refused however small the link.
  const std::string big(2 * 1024 * 1024, '#');
  const std::string bomb = LevelLink::Encode(big);
  ASSERT_LT(bomb.size(), 4000u);
  struct Case {
    std::string link, error;
  };
  // Characters count from 1, so the '%' in `abc%20def` is character 4. Four base64 characters
  // carry three bytes, and a single one left over carries only six bits, so a length of 4n + 1 is
  // never whole: a payload of 160 would be cut to 1 + 4 * 20 = 81 and recognised as cut short by
  // its length. The later cases fail only at unpacking and share one message; they include extra
  // characters after a whole payload.
  const std::vector<Case> cases = {
      {"https://example.org/#edit", "not a level link: it holds no '#level='"},
      {"https://example.org/sparkfield/", "not a level link: it holds no '#level='"},
      {"https://example.org/#level=", "the level link holds no level after '#level='"},
      {"#level=abc%20def", "the level link is damaged: character 4 of its level is not one of base64url's (A-Z, a-z, "
                           "0-9, '-', '_')"},
      {"#level=" + good.substr(0, 1 + 4 * (good.size() / 8)), "the level link is cut short"},
      {"#level=" + good.substr(0, good.size() - 6),
       "the level link is damaged or cut short: its level does not unpack (or would be larger than 1 MB)"},
      {"#level=" + flipped,
       "the level link is damaged or cut short: its level does not unpack (or would be larger than 1 MB)"},
      {"#level=" + good + "AAAA",
       "the level link is damaged or cut short: its level does not unpack (or would be larger than 1 MB)"},
      {"#level=" + bomb, "the level link is damaged or cut short: its level does not unpack (or would be larger than 1 MB)"},
  };
  for (const Case& c : cases) {
    const LevelLink::Decoded d = LevelLink::Decode(c.link);
    EXPECT_FALSE(d.ok()) << c.link;
    EXPECT_EQ(d.error, c.error) << c.link;
    // Read passes the decoding error on under the name 'level link', with no line or column, since
    // there is no text to point into.
    const LevelParseResult r = LevelLink::Read(c.link);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].ToString(), "level link: " + c.error);
  }
  EXPECT_TRUE(Deflate::Decompress(Deflate::Compress(big), big.size()).has_value()) << "the limit is the caller's";
}

TEST(LevelLink, ALevelWithErrorsNamesThemAsCheckDoes) {
  std::string broken = kLevel;
  broken.replace(broken.find("needs=E"), 7, "needs=X");
  const LevelParseResult r = LevelLink::Read("#level=" + LevelLink::Encode(broken));
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].ToString(), "level link:9:20: a requirement is E (energy) or W (water), not 'X'");
}

// IsLink goes by the marker alone: three base64url characters make only two whole bytes, too few
// for a level, yet the first two still count as links.
TEST(LevelLink, OnlyWordsWithTheMarkerAreLinks) {
  EXPECT_TRUE(LevelLink::IsLink("http://127.0.0.1:8000/#level=eJz"));
  EXPECT_TRUE(LevelLink::IsLink("#level=eJz"));
  EXPECT_FALSE(LevelLink::IsLink("levels/LVL3.lvl"));
  EXPECT_FALSE(LevelLink::IsLink("http://127.0.0.1:8000/"));
}

}  // namespace
}  // namespace sf
