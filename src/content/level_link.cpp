/*
 * Turns level text into a web address and back: the text is compressed, the bytes are spelled in
 * base64url, and the result follows the marker in the address. Make and Encode go outward; Decode
 * undoes the same steps in reverse order, and Read hands the decoded text to the level parser.
 * Both directions index the one alphabet, so they cannot drift apart. A link that fails at any
 * step yields an error in words instead of text.
 */
#include "content/level_link.h"

#include <array>
#include <cstdlib>

#include "platform/deflate.h"
#include "platform/system.h"

namespace sf {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverts the alphabet when the program is compiled: each character's place is its six-bit value,
// so 'A' gives 0 and '_' gives 63. All other bytes give -1, which Decode takes as damage.
constexpr std::array<int8_t, 256> DecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (size_t i = 0; i < kAlphabet.size(); ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}

std::string Base64Url(std::string_view bytes) {
  std::string out;
  // Four characters carry three bytes, rounded up: 1 byte needs (4 + 2) / 3 = 2 characters, 2
  // bytes need 3.
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    acc = (acc << 8) | c;
    bits += 8;
    // `bits` counts the low bits of `acc` not yet written. Older bits stay above them and are
    // masked off by 63, or fall off the top of the unsigned value.
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // The last 2 or 4 bits are filled up with zeros on the right. The single byte 'M' (01001101)
  // gives 'T' for 010011, then 01 becomes 010000, which is 'Q'.
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

}  // namespace

std::string LevelLink::Encode(std::string_view text) { return Base64Url(Deflate::Compress(text)); }

std::string LevelLink::Make(std::string_view text, std::string_view page) {
  // Without a '#', find gives npos and the whole page address is kept.
  std::string out(page.substr(0, page.find('#')));
  out += kMarker;
  out += Encode(text);
  return out;
}

bool LevelLink::IsLink(std::string_view word) { return word.find(kMarker) != std::string_view::npos; }

LevelLink::Decoded LevelLink::Decode(std::string_view link) {
  std::string_view payload = link;
  // The marker is looked for first, because a full link also holds '#' and "://". Text with none
  // of the three is taken as a bare payload.
  if (const size_t at = link.find(kMarker); at != std::string_view::npos) payload = link.substr(at + kMarker.size());
  else if (link.find('#') != std::string_view::npos || link.find("://") != std::string_view::npos)
    return {std::nullopt, "not a level link: it holds no '#level='"};
  payload = payload.substr(0, payload.find('&'));
  while (!payload.empty() && payload.back() == '=') payload.remove_suffix(1);
  if (payload.empty()) return {std::nullopt, "the level link holds no level after '#level='"};

  static constexpr std::array<int8_t, 256> kTable = DecodeTable();
  std::string bytes;
  bytes.reserve(payload.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < payload.size(); ++i) {
    const int8_t v = kTable[static_cast<unsigned char>(payload[i])];
    if (v < 0)
      return {std::nullopt, "the level link is damaged: character " + std::to_string(i + 1) +
                                " of its level is not one of base64url's (A-Z, a-z, 0-9, '-', '_')"};
    // The reverse of Base64Url: six bits come in per character, and a byte leaves as soon as eight
    // are waiting. Up to six bits can remain at the end, and they are dropped.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  // A single character beyond a multiple of four holds only six bits, too few for a byte, so no
  // whole encoding has that length. Remainders 2 and 3 stand for one and two final bytes.
  if (payload.size() % 4 == 1) return {std::nullopt, "the level link is cut short"};
  std::optional<std::string> text = Deflate::Decompress(bytes, kMaxTextBytes);
  if (!text)
    return {std::nullopt, "the level link is damaged or cut short: its level does not unpack (or would be larger "
                          "than 1 MB)"};
  return {std::move(text), {}};
}

LevelParseResult LevelLink::Read(std::string_view link, const std::string& name) {
  Decoded d = Decode(link);
  if (!d.ok()) {
    LevelParseResult r;
    // The parser is not run here, so `level` stays unset and ok() is false, just as for a file
    // with errors.
    r.errors.push_back({name, 0, 0, d.error});
    return r;
  }
  return ParseLevel(*d.text, name);
}

std::string LevelLink::SharePage() {
  if (std::string page = system::PageAddress(); !page.empty()) return page;
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("SPARKFIELD_SHARE_URL"); env && *env) return env;
  return "http://127.0.0.1:8000/";
}

}  // namespace sf
