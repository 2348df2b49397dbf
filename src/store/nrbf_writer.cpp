#include "store/nrbf_writer.h"

#include <array>
#include <cstdint>

namespace sf {

namespace {

// Record type bytes and enumerations of the format that this layout uses.
constexpr uint8_t kHeader = 0x00, kClassWithId = 0x01, kSystemClassWithMembersAndTypes = 0x04,
                  kClassWithMembersAndTypes = 0x05, kMemberReference = 0x09, kObjectNull = 0x0A, kMessageEnd = 0x0B,
                  kBinaryLibrary = 0x0C, kArraySinglePrimitive = 0x0F;
constexpr uint8_t kTypePrimitive = 0, kTypeSystemClass = 3, kTypePrimitiveArray = 7;
constexpr uint8_t kBoolean = 1, kInt32 = 8;

// Ids as earlier installations wrote them: the record is 1, its library 2, the lists 3 to 6, their items 7 to 10.
constexpr int32_t kRootId = 1, kLibraryId = 2, kFirstListId = 3, kFirstItemsId = 7;

class Out {
 public:
  void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
  }
  void String(std::string_view s) {
    // Length as 7-bit groups, lowest first, high bit set on all but the last.
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      U8(b);
    } while (n);
    bytes_.append(s);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

std::string WritePlayerData(const PlayerData& data) {
  const std::array<const std::vector<int32_t>*, 4> lists = {
      &data.towersUsedToWin, data.strawberryGot ? &*data.strawberryGot : nullptr,
      data.warpGot ? &*data.warpGot : nullptr, data.easterGot ? &*data.easterGot : nullptr};
  static constexpr std::array<std::string_view, 7> kMembers = {
      "towersUsedToWin", "strawberryGot", "warpGot", "easterGot",
      "languageChosen", "ancientUpdateCheck", "warpSwitchesUnlocked"};

  Out o;
  o.U8(kHeader);
  o.I32(kRootId);
  o.I32(-1);  // header id
  o.I32(1);   // major version
  o.I32(0);   // minor version

  o.U8(kBinaryLibrary);
  o.I32(kLibraryId);
  o.String(kPlayerDataLibraryName);

  o.U8(kClassWithMembersAndTypes);
  o.I32(kRootId);
  o.String(kPlayerDataClassName);
  o.I32(static_cast<int32_t>(kMembers.size()));
  for (auto m : kMembers) o.String(m);
  for (int i = 0; i < 4; ++i) o.U8(kTypeSystemClass);
  for (int i = 0; i < 3; ++i) o.U8(kTypePrimitive);
  for (int i = 0; i < 4; ++i) o.String(kInt32ListTypeName);
  o.U8(kInt32);
  o.U8(kInt32);
  o.U8(kBoolean);
  o.I32(kLibraryId);
  for (int i = 0; i < 4; ++i) {
    if (lists[i]) {
      o.U8(kMemberReference);
      o.I32(kFirstListId + i);
    } else {
      o.U8(kObjectNull);
    }
  }
  o.I32(data.languageChosen);
  o.I32(data.ancientUpdateCheck);
  o.U8(data.warpSwitchesUnlocked ? 1 : 0);

  // The first list carries the class metadata; the others point back to it. The metadata record is always the
  // won-levels list, which every record has.
  for (int i = 0; i < 4; ++i) {
    if (!lists[i]) continue;
    const auto size = static_cast<int32_t>(lists[i]->size());
    if (i == 0) {
      o.U8(kSystemClassWithMembersAndTypes);
      o.I32(kFirstListId);
      o.String(kInt32ListTypeName);
      o.I32(3);
      o.String("_items");
      o.String("_size");
      o.String("_version");
      o.U8(kTypePrimitiveArray);
      o.U8(kTypePrimitive);
      o.U8(kTypePrimitive);
      o.U8(kInt32);
      o.U8(kInt32);
      o.U8(kInt32);
    } else {
      o.U8(kClassWithId);
      o.I32(kFirstListId + i);
      o.I32(kFirstListId);
    }
    o.U8(kMemberReference);
    o.I32(kFirstItemsId + i);
    o.I32(size);
    // The change counter means nothing to readers; a list filled by appending would show its length.
    o.I32(size);
  }

  for (int i = 0; i < 4; ++i) {
    if (!lists[i]) continue;
    o.U8(kArraySinglePrimitive);
    o.I32(kFirstItemsId + i);
    o.I32(static_cast<int32_t>(lists[i]->size()));
    o.U8(kInt32);
    for (int32_t v : *lists[i]) o.I32(v);
  }

  o.U8(kMessageEnd);
  return o.Take();
}

}  // namespace sf
