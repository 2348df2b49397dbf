// The save file codec: the writer's exact bytes, and what the reader accepts and refuses.
#include <gtest/gtest.h>

#include <array>

#include "store/nrbf_builder.h"
#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"

namespace sf {
namespace {

using test::Bytes;
using test::kListName;

// A message in the layout earlier installations wrote, with knobs for the variations other writers produce.
struct Layout {
  // The default ids are the ones the game's writer gives: root 1, library 2, lists 3 to 6, item
  // arrays 7 to 10. The writer tests compare bytes with this layout, so a changed default breaks
  // them.
  int32_t rootId = 1, libraryId = 2;
  std::array<int32_t, 4> listIds = {3, 4, 5, 6};
  std::array<int32_t, 4> itemIds = {7, 8, 9, 10};
  std::string className = "PlayerData";
  std::string libraryName = "Assembly-CSharp";
  std::string listName = std::string(kListName);
  // In member order: towersUsedToWin, strawberryGot, warpGot, easterGot. The other four-element
  // arrays here use the same index.
  std::array<std::vector<int32_t>, 4> lists = {{{1, 1, 1, -1}, {0, 1, -1, -1}, {-1, -1, 1, -1}, {-1, 0, -1, -1}}};
  // A true entry writes a null record where the member's reference would stand, and leaves out
  // both the list and its item array.
  std::array<bool, 4> null = {false, false, false, false};
  int32_t spare = 0;  // zero entries past _size in every item array
  int32_t language = 3, ancient = 1;
  bool warpSwitches = true;

  // Writes the root first, then the lists it refers to, then the item arrays those lists refer to,
  // so every reference here points forward.
  std::string Build() const {
    Bytes b;
    b.Header(rootId).Library(libraryId, libraryName).PlayerDataTyped(rootId, libraryId, className, listName);
    for (int i = 0; i < 4; ++i) null[i] ? b.Null() : b.Ref(listIds[i]);
    b.Primitives(language, ancient, warpSwitches);
    // Id of the list that carried the full class record; 0 means none has been written yet, so
    // list ids must not be 0. With null[0] set, list 4 becomes the carrier and the later ones name
    // 4 as their metadata.
    int32_t metadata = 0;
    for (int i = 0; i < 4; ++i) {
      if (null[i]) continue;
      const auto size = static_cast<int32_t>(lists[i].size());
      if (!metadata) {
        // The size goes in twice because the second one is _version, which the game's writer sets
        // to the number of entries.
        b.ListTyped(listIds[i], itemIds[i], size, size, listName);
        metadata = listIds[i];
      } else {
        b.ListWithId(listIds[i], metadata, itemIds[i], size, size);
      }
    }
    for (int i = 0; i < 4; ++i) {
      if (null[i]) continue;
      auto items = lists[i];
      // Only the array grows. _size was taken from the unpadded list above, so a reader has to cut
      // the array at _size to get the entries back.
      items.resize(items.size() + spare, 0);
      b.Items(itemIds[i], items);
    }
    return b.End();
  }

  // The record a correct reader returns for Build(). Padding from spare does not show up here, and
  // a null collectible list stays unset. The first list is filled in even when null[0] is set,
  // because such a message is refused and has no expected record.
  PlayerData Expected() const {
    PlayerData d;
    d.towersUsedToWin = lists[0];
    if (!null[1]) d.strawberryGot = lists[1];
    if (!null[2]) d.warpGot = lists[2];
    if (!null[3]) d.easterGot = lists[3];
    d.languageChosen = language;
    d.ancientUpdateCheck = ancient;
    d.warpSwitchesUnlocked = warpSwitches;
    return d;
  }
};

// Lets a test leave out the error text; ReadPlayerData still gets a string to write to.
std::optional<PlayerData> Read(const std::string& bytes, std::string* error = nullptr) {
  std::string ignored;
  return ReadPlayerData(bytes, error ? error : &ignored);
}

TEST(NrbfWriter, WritesTheRecordsOfEarlierInstallationsByteForByte) {
  PlayerData d;
  d.towersUsedToWin = {1, 1, -1};
  d.strawberryGot = std::vector<int32_t>{0, 1};
  d.warpGot = std::vector<int32_t>{-1};
  d.easterGot = std::vector<int32_t>{};
  d.languageChosen = 4;
  d.ancientUpdateCheck = 1;
  d.warpSwitchesUnlocked = true;

  // Spelled out with raw bytes and literal lengths instead of the record helpers, so a mistake in
  // a helper cannot hide the same mistake in the writer.
  Bytes want;
  want.U8(0x00).I32(1).I32(-1).I32(1).I32(0);
  want.U8(0x0C).I32(2).U8(15).Raw("Assembly-CSharp");
  want.U8(0x05).I32(1).U8(10).Raw("PlayerData").I32(7);
  want.U8(15).Raw("towersUsedToWin").U8(13).Raw("strawberryGot").U8(7).Raw("warpGot").U8(9).Raw("easterGot");
  want.U8(14).Raw("languageChosen").U8(18).Raw("ancientUpdateCheck").U8(20).Raw("warpSwitchesUnlocked");
  // Seven member kinds: 3 for the four lists, whose class names follow, and 0 for the three
  // primitives, whose primitive types 8, 8 and 1 come after those names.
  want.U8(3).U8(3).U8(3).U8(3).U8(0).U8(0).U8(0);
  // 126 is the length of kListName. It is below 128, so the prefix still fits in one byte.
  for (int i = 0; i < 4; ++i) want.U8(126).Raw(kListName);
  want.U8(8).U8(8).U8(1).I32(2);
  want.U8(0x09).I32(3).U8(0x09).I32(4).U8(0x09).I32(5).U8(0x09).I32(6);
  want.I32(4).I32(1).U8(1);
  want.U8(0x04).I32(3).U8(126).Raw(kListName).I32(3);
  want.U8(6).Raw("_items").U8(5).Raw("_size").U8(8).Raw("_version");
  want.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
  want.U8(0x09).I32(7).I32(3).I32(3);
  // From the second list on, the record names list 3 for its class layout instead of repeating the
  // member names and types.
  want.U8(0x01).I32(4).I32(3).U8(0x09).I32(8).I32(2).I32(2);
  want.U8(0x01).I32(5).I32(3).U8(0x09).I32(9).I32(1).I32(1);
  want.U8(0x01).I32(6).I32(3).U8(0x09).I32(10).I32(0).I32(0);
  want.U8(0x0F).I32(7).I32(3).U8(8).I32(1).I32(1).I32(-1);
  want.U8(0x0F).I32(8).I32(2).U8(8).I32(0).I32(1);
  want.U8(0x0F).I32(9).I32(1).U8(8).I32(-1);
  // An empty list still has its own item array, of length 0. That is what tells it apart from a
  // missing list, which is a null in the root.
  want.U8(0x0F).I32(10).I32(0).U8(8);
  want.U8(0x0B);

  EXPECT_EQ(WritePlayerData(d), want.str());
  EXPECT_EQ(Read(want.str()), d);
}

// Full-length lists of 100 entries. Comparing with Build() works because Layout's default ids,
// record order and _version match what the writer produces.
TEST(NrbfWriter, FullRecordRoundTripsAndMatchesTheReferenceLayout) {
  Layout l;
  for (auto& list : l.lists) list.assign(100, -1);
  // One entry at a different index in each list, so lists swapped between members or shifted
  // entries would show.
  l.lists[0][0] = l.lists[1][3] = l.lists[2][13] = l.lists[3][26] = 1;
  l.language = 12;
  l.warpSwitches = false;
  EXPECT_EQ(WritePlayerData(l.Expected()), l.Build());
  EXPECT_EQ(Read(l.Build()), l.Expected());
}

// Ids are tied to the member, not handed out in sequence: without warpGot the lists are still 3, 4
// and 6 and the arrays 7, 8 and 10, with 5 and 9 unused.
TEST(NrbfWriter, WritesAMissingListAsNull) {
  Layout l;
  l.null[2] = true;
  EXPECT_EQ(WritePlayerData(l.Expected()), l.Build());
}

struct Accepted {
  const char* name;
  std::string bytes;
  PlayerData expected;
};

// Messages the game's writer would not produce but the reader must take, each with the record it
// has to yield.
std::vector<Accepted> AcceptedCases() {
  std::vector<Accepted> cases;
  const Layout base;
  const PlayerData want = base.Expected();
  {
    Layout l;
    l.rootId = 500;
    l.libraryId = 77;
    // Ids need only be unique within the message: they may be negative, out of order, or, like
    // item array 3 here, a number that the default layout gives to a list.
    l.listIds = {900, 901, -902, 903};
    l.itemIds = {1900, 41, 1902, 3};
    cases.push_back({"other object and library ids", l.Build(), l.Expected()});
  }
  {
    // Items first, then the lists in reverse with the metadata on the last one, the root last of all.
    Bytes b;
    b.Header(1);
    for (int i = 3; i >= 0; --i) b.Items(base.itemIds[i], base.lists[i]);
    b.Library(2);
    // Its _version of 9 differs from its _size of 4, and the lists below have 0, so the reader may
    // not demand that the two agree.
    b.ListTyped(6, 10, 4, 9);
    b.ListWithId(5, 6, 9, 4).ListWithId(4, 6, 8, 4).ListWithId(3, 6, 7, 4);
    // The header named object 1 long before this record appears, so the root can be looked up only
    // after the whole message is read.
    b.PlayerDataTyped(1, 2).Ref(3).Ref(4).Ref(5).Ref(6).Primitives(3, 1, true);
    cases.push_back({"another order of the records", b.End(), want});
  }
  {
    Layout l;
    l.null[1] = true;
    cases.push_back({"a null list", l.Build(), l.Expected()});
  }
  {
    Layout l;
    for (auto& list : l.lists) list.assign(100, -1);
    // With 28 spare zeros the array holds 128 entries while _size says 100; the expected list ends
    // at 100.
    l.lists[0].assign(100, 1);
    l.spare = 28;  // a list grown to 100 one by one has room for 128
    cases.push_back({"128-element item arrays", l.Build(), l.Expected()});
  }
  // The length 7 is given because the text holds zero bytes, which would otherwise end it after
  // one character. The 0x05 would start a class record if the reader went on past MessageEnd.
  cases.push_back({"bytes after MessageEnd", base.Build() + std::string("\x05\x00\x00junk", 7), want});
  {
    Layout l;
    l.libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    l.listName =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    cases.push_back({"qualified library name, other mscorlib version", l.Build(), l.Expected()});
    // The qualified library name from the case above is still set. This list name has no culture
    // or key token, so what must match is the list type and its Int32 element, not the whole
    // string.
    l.listName = "System.Collections.Generic.List`1[[System.Int32, System.Private.CoreLib, Version=8.0.0.0]]";
    cases.push_back({"list from another core library", l.Build(), l.Expected()});
  }
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Ref(4).Ref(5).Ref(6).Primitives(3, 1, true);
    for (int i = 0; i < 4; ++i) b.ListTyped(base.listIds[i], base.itemIds[i], 4, 17);
    for (int i = 0; i < 4; ++i) b.Items(base.itemIds[i], base.lists[i]);
    cases.push_back({"each list with its own class record", b.End(), want});
  }
  {
    // Records without member types: every value is a record of its own, primitives as MemberPrimitiveTyped.
    Bytes b;
    b.Header(1).Library(2).U8(0x03).I32(1).Str("PlayerData").I32(7);
    for (const auto& m : test::kPlayerDataMembers) b.Str(m);
    // The 2 is the library id that closes this kind of class record. The list records below are of
    // the system class kind and carry none.
    b.I32(2).Ref(3).Ref(4).Ref(5).Ref(6);
    // Without declared types a bare number could not be told from a record, so each value brings
    // its own: 0x08, then the primitive type, then the value.
    b.U8(0x08).U8(8).I32(3).U8(0x08).U8(8).I32(1).U8(0x08).U8(1).U8(1);
    for (int i = 0; i < 4; ++i) {
      b.U8(0x02).I32(base.listIds[i]).Str(kListName).I32(3).Str("_items").Str("_size").Str("_version");
      b.Ref(base.itemIds[i]).U8(0x08).U8(8).I32(4).U8(0x08).U8(8).I32(0);
    }
    for (int i = 0; i < 4; ++i) b.Items(base.itemIds[i], base.lists[i]);
    cases.push_back({"class records without member types", b.End(), want});
  }
  {
    // Lists written in place of their references, items as a BinaryArray in place too.
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2);
    for (int i = 0; i < 4; ++i) {
      b.U8(0x04).I32(base.listIds[i]).Str(kListName).I32(3).Str("_items").Str("_size").Str("_version");
      b.U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
      // The array is a single-dimension one: id, array kind 0, rank 1, length 4, element kind 0
      // (primitive), primitive type 8 (Int32). Its four values follow directly.
      b.U8(0x07).I32(base.itemIds[i]).U8(0).I32(1).I32(4).U8(0).U8(8);
      for (int32_t v : base.lists[i]) b.I32(v);
      // _size and _version come only after the array written inside the list, so the reader must
      // return to the half-read list once the array is done.
      b.I32(4).I32(0);
    }
    b.Primitives(3, 1, true);
    cases.push_back({"objects in place of references, BinaryArray items", b.End(), want});
  }
  {
    Bytes b;
    // 0x0D with a count of 3 is a single record that fills three members: strawberryGot, warpGot
    // and easterGot. Reading must then resume at languageChosen.
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).U8(0x0D).U8(3).Primitives(3, 1, true);
    b.ListTyped(3, 7, 4).Items(7, base.lists[0]);
    PlayerData d = want;
    d.strawberryGot.reset();
    d.warpGot.reset();
    d.easterGot.reset();
    cases.push_back({"three null lists in one record", b.End(), d});
  }
  {
    // A record from before the flags existed: the runtime gives missing fields zero.
    Bytes b;
    b.Header(1).Library(2).U8(0x05).I32(1).Str("PlayerData").I32(1).Str("towersUsedToWin").U8(3).Str(kListName);
    b.I32(2).Ref(3).ListTyped(3, 7, 4).Items(7, base.lists[0]);
    PlayerData d;
    d.towersUsedToWin = base.lists[0];
    // An ancientUpdateCheck of 0 matters beyond this test: the store runs its migration on records
    // that have it.
    d.languageChosen = 0;
    d.ancientUpdateCheck = 0;
    cases.push_back({"a record with the won levels only", b.End(), d});
  }
  {
    Bytes b;
    // warpGot names list 4 and easterGot list 3, so two members resolve to the same object and
    // each must get its full contents.
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Ref(4).Ref(4).Ref(3).Primitives(3, 1, true);
    b.ListTyped(3, 7, 4).ListWithId(4, 3, 8, 4).Items(7, base.lists[0]).Items(8, base.lists[1]);
    PlayerData d = want;
    d.warpGot = base.lists[1];
    d.easterGot = base.lists[0];
    cases.push_back({"lists shared between members", b.End(), d});
  }
  return cases;
}

TEST(NrbfReader, AcceptsWhatStandardWritersProduceForThisGraph) {
  for (const auto& c : AcceptedCases()) {
    std::string error;
    const auto got = Read(c.bytes, &error);
    // Asserted, not expected, because the next line dereferences the result; a refused case
    // therefore ends the loop.
    ASSERT_TRUE(got) << c.name << ": " << error;
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

struct Refused {
  const char* name;
  std::string bytes;
  const char* error;  // a part of the error text
};

// Each message is broken in one chosen way and paired with the text of the check that should catch
// it, so a refusal for some other reason also fails the test.
std::vector<Refused> RefusedCases() {
  std::vector<Refused> cases;
  const std::string good = Layout().Build();
  auto with = [](auto change) {
    Layout l;
    change(l);
    return l.Build();
  };

  cases.push_back({"empty input", "", "empty input"});
  // Replaces the leading 0x00 of the header record with the type byte of a library record.
  cases.push_back({"not a header", "\x0C" + good.substr(1), "does not start with a stream header"});
  // The third and fourth numbers of the header are the major and minor version, here 2 and 0.
  cases.push_back({"another format version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "version 2.0"});
  cases.push_back({"no MessageEnd", good.substr(0, good.size() - 1), "without a MessageEnd"});
  cases.push_back({"a method call record", Bytes().Header().U8(0x15).I32(0).End(), "record type 0x15"});
  cases.push_back({"a string array record", Bytes().Header().U8(0x11).I32(5).I32(0).End(), "record type 0x11"});
  // A reference is valid as a member value, as in the other cases, but not as a record standing on
  // its own.
  cases.push_back({"a reference at top level", Bytes().Header().Ref(1).End(), "record type 0x09"});
  cases.push_back({"root of another class", with([](Layout& l) { l.className = "GameSettings"; }), "'GameSettings'"});
  {
    std::string s = good;
    // Byte 0 is the record type and the id follows with its lowest byte first, so changing s[1]
    // alone turns root id 1 into 7.
    s[1] = 7;  // the header's root id now names the won levels' item array
    cases.push_back({"root names an array", s, "root object is not a PlayerData"});
    s[1] = 99;
    cases.push_back({"root missing", s, "root object 99 is missing"});
  }
  {
    Bytes b;
    b.Header(1).Library(2).U8(0x05).I32(1).Str("PlayerData").I32(1).Str("strawberryGot").U8(3).Str(kListName);
    b.I32(2).Ref(3).ListTyped(3, 7, 1).Items(7, {1});
    cases.push_back({"no towersUsedToWin member", b.End(), "no towersUsedToWin"});
  }
  cases.push_back({"null towersUsedToWin", with([](Layout& l) { l.null[0] = true; }), "no towersUsedToWin"});
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Null().Null().Null().Primitives(0, 1, false);
    // The length must be refused from its value alone, before memory for two billion entries is
    // asked for. The 5000 in the next case gets past that limit and fails because the input ends
    // first.
    b.ListTyped(3, 7, 1).U8(0x0F).I32(7).I32(0x7FFFFFFF).U8(8).End();
    cases.push_back({"absurd array length", b, "absurd"});
    Bytes c;
    c.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Null().Null().Null().Primitives(0, 1, false);
    c.ListTyped(3, 7, 1).U8(0x0F).I32(7).I32(5000).U8(8).I32(1).End();
    cases.push_back({"array longer than the input", c, "runs past the end"});
  }
  // Four bytes of seven bits each, lowest first: FF FF FF 7F gives 2^28 - 1, or 268435455, a
  // well-formed length far beyond the input.
  cases.push_back({"absurd string length", Bytes().Header().Library(2).U8(0x05).I32(1).U8(0xFF).U8(0xFF).U8(0xFF)
                                               .U8(0x7F).Raw("PlayerData").End(),
                   "string length"});
  // All six bytes say that another follows, while a 32-bit length needs five at most.
  cases.push_back({"unterminated string length", Bytes().Header().U8(0x0C).I32(2).Raw("\xFF\xFF\xFF\xFF\xFF\xFF").End(),
                   "malformed string length"});
  cases.push_back({"absurd member count", Bytes().Header().Library(2).U8(0x05).I32(1).Str("PlayerData").I32(1 << 30)
                                              .End(),
                   "member count"});
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Null().Null().Null().Primitives(0, 1, false);
    b.ListTyped(3, 7, 10).Items(7, {1, 1, 1, 1}).End();
    cases.push_back({"_size past the items", b, "says it holds 10 entries but its array has 4"});
    Bytes c;
    c.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Null().Null().Null().Primitives(0, 1, false);
    c.ListTyped(3, 7, -1).Items(7, {1}).End();
    cases.push_back({"negative _size", c, "no valid _size"});
  }
  cases.push_back({"list of another element type",
                   with([](Layout& l) {
                     l.listName = "System.Collections.Generic.List`1[[System.Int64, mscorlib, Version=2.0.0.0]]";
                   }),
                   "not a list of 32-bit integers"});
  cases.push_back({"a dictionary as list",
                   with([](Layout& l) {
                     l.listName =
                         "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.Int32, mscorlib]]";
                   }),
                   "not a list of 32-bit integers"});
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Null().Null().Null().Primitives(0, 1, false);
    // The list's class name is right here, so the element type has to be checked on the array as
    // well. The type byte 9 is Int64, and the two numbers after it form one 64-bit value.
    b.ListTyped(3, 7, 1).U8(0x0F).I32(7).I32(1).U8(9).I32(1).I32(0).End();
    cases.push_back({"items of 64-bit integers", b, "not 32-bit integers"});
  }
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Ref(42).Null().Null().Primitives(0, 1, false);
    b.ListTyped(3, 7, 1).Items(7, {1}).End();
    cases.push_back({"dangling reference", b, "refers to object 42, which the message does not hold"});
  }
  // The second item array takes id 7, which the first one already has.
  cases.push_back({"duplicate object id", with([](Layout& l) { l.itemIds[1] = 7; }), "object id 7"});
  cases.push_back({"duplicate library id", Bytes().Header().Library(2).Library(2).End(), "library id 2"});
  {
    std::string s = good;
    const auto at = s.find("warpSwitchesUnlocked");
    // The new name is also 20 characters long, so the length byte in front of it stays correct and
    // only the name is wrong.
    s.replace(at, 20, "warpSwitchesUnlockeX");
    cases.push_back({"unknown member", s, "unknown member 'warpSwitchesUnlockeX'"});
  }
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).Ref(4).Null().Null().Primitives(0, 1, false);
    b.ListTyped(3, 7, 1).ListWithId(4, 99, 8, 1).Items(7, {1}).Items(8, {1}).End();
    cases.push_back({"class metadata not seen", b, "class metadata 99"});
  }
  {
    std::string s = good;
    // The primitive type of languageChosen: 8 (Int32) becomes 9 (Int64).
    const auto at = s.find(std::string("\x08\x08\x01\x02\x00\x00\x00", 7));
    // Were the pattern not found, the message would stay valid and the case would fail as
    // accepted, instead of writing out of bounds here.
    if (at != std::string::npos) s[at] = 9;
    cases.push_back({"languageChosen of another type", s, "primitive type 9"});
  }
  {
    Bytes b;
    b.Header(1).Library(2).PlayerDataTyped(1, 5).End();
    cases.push_back({"library not seen", b, "names library 5"});
  }
  {
    Bytes c;
    // Needs a record without member types: there any record can stand where a number belongs, so
    // the mismatch shows only when the member is converted.
    c.Header(1).Library(2).U8(0x03).I32(1).Str("PlayerData").I32(2).Str("towersUsedToWin").Str("languageChosen");
    c.I32(2).Ref(3).Ref(3).ListTyped(3, 7, 1).Items(7, {1}).End();
    cases.push_back({"a list in place of a number", c, "member 'languageChosen' is not a 32-bit integer"});
  }
  {
    // Each untyped class holds the next one in place of its single member.
    Bytes b;
    b.Header(1);
    // Twelve levels, closed by one null in the innermost. The depth limit must trip while reading,
    // before the root's class is looked at.
    for (int i = 1; i <= 12; ++i) b.U8(0x02).I32(i).Str("Nest").I32(1).Str("inner");
    b.Null().End();
    cases.push_back({"objects nested too deeply", b, "nested too deeply"});
  }
  {
    Bytes b;
    // Six members are left after the first one, three lists and three primitives, so a run of 9
    // cannot fit.
    b.Header(1).Library(2).PlayerDataTyped(1, 2).Ref(3).U8(0x0D).U8(9).Primitives(0, 1, false);
    b.ListTyped(3, 7, 1).Items(7, {1}).End();
    cases.push_back({"a null run longer than the members", b, "run of nulls"});
  }
  return cases;
}

TEST(NrbfReader, RefusesEverythingElseWithAnErrorText) {
  for (const auto& c : RefusedCases()) {
    std::string error;
    const auto got = Read(c.bytes, &error);
    // Expected, not asserted, so one wrongly accepted message does not hide the cases after it.
    EXPECT_FALSE(got) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": the error was: " << error;
  }
}

TEST(NrbfReader, RefusesEveryTruncationOfAValidMessage) {
  Layout l;
  // Padding makes some of the cuts fall inside array entries past _size, which must still be
  // present in the input even though they are dropped.
  l.spare = 3;
  const std::string good = l.Build();
  // Stops one short of the full size: the longest prefix lacks just the MessageEnd byte, and must
  // be refused too.
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    // A copy of exactly n bytes, so the sanitizer catches any read past them.
    const std::vector<char> prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ReadPlayerData(std::string_view(prefix.data(), prefix.size()), &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

}  // namespace
}  // namespace sf
