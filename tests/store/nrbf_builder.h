// Builds MS-NRBF messages byte by byte for the save file tests, independently of the game's writer, so a test can
// lay a record out the way another writer of the format would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

inline constexpr std::string_view kListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline const std::vector<std::string> kPlayerDataMembers = {
    "towersUsedToWin", "strawberryGot", "warpGot", "easterGot",
    "languageChosen", "ancientUpdateCheck", "warpSwitchesUnlocked"};

class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    b_.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // A length-prefixed string; lengths of 128 and more take more than one byte.
  Bytes& Str(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t byte = n & 0x7F;
      n >>= 7;
      if (n) byte |= 0x80;
      U8(byte);
    } while (n);
    b_.append(s);
    return *this;
  }
  Bytes& Raw(std::string_view s) {
    b_.append(s);
    return *this;
  }

  // Records.
  Bytes& Header(int32_t rootId = 1) { return U8(0x00).I32(rootId).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id, std::string_view name = "Assembly-CSharp") { return U8(0x0C).I32(id).Str(name); }
  Bytes& End() { return U8(0x0B); }
  Bytes& Ref(int32_t id) { return U8(0x09).I32(id); }
  Bytes& Null() { return U8(0x0A); }

  // ClassWithMembersAndTypes of PlayerData with its member types, up to (not including) the member values.
  Bytes& PlayerDataTyped(int32_t id, int32_t libraryId, std::string_view className = "PlayerData",
                         std::string_view listName = kListName) {
    U8(0x05).I32(id).Str(className).I32(7);
    for (const auto& m : kPlayerDataMembers) Str(m);
    U8(3).U8(3).U8(3).U8(3).U8(0).U8(0).U8(0);
    for (int i = 0; i < 4; ++i) Str(listName);
    return U8(8).U8(8).U8(1).I32(libraryId);
  }
  // The three primitive member values.
  Bytes& Primitives(int32_t language, int32_t ancient, bool warpSwitches) {
    return I32(language).I32(ancient).U8(warpSwitches ? 1 : 0);
  }
  // SystemClassWithMembersAndTypes of a list, with its values.
  Bytes& ListTyped(int32_t id, int32_t itemsId, int32_t size, int32_t version = 0,
                   std::string_view listName = kListName) {
    U8(0x04).I32(id).Str(listName).I32(3).Str("_items").Str("_size").Str("_version");
    U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
    return Ref(itemsId).I32(size).I32(version);
  }
  Bytes& ListWithId(int32_t id, int32_t metadataId, int32_t itemsId, int32_t size, int32_t version = 0) {
    return U8(0x01).I32(id).I32(metadataId).Ref(itemsId).I32(size).I32(version);
  }
  Bytes& Items(int32_t id, const std::vector<int32_t>& values) {
    U8(0x0F).I32(id).I32(static_cast<int32_t>(values.size())).U8(8);
    for (int32_t v : values) I32(v);
    return *this;
  }

  const std::string& str() const { return b_; }
  operator std::string() const { return b_; }

 private:
  std::string b_;
};

}  // namespace sf::test
