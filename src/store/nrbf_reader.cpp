/*
 * Decodes a save from MS-NRBF bytes in two passes. The first walks the records through a
 * bounds-checked cursor and files objects, class layouts and libraries by id. The second starts at
 * the root id and follows references through those tables to fill a PlayerData. Objects written
 * inline in a member are filed too and replaced by a reference, so the second pass meets one form
 * only. Layouts and libraries must precede the record that uses them, while object references may
 * point forward. A refusal is thrown as a Failure from whatever depth and becomes nullopt with a
 * text in ReadPlayerData.
 */
#include "store/nrbf_reader.h"

#include "platform/storage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace sf {

namespace {

// Record type bytes.
enum : uint8_t {
  kHeader = 0x00,
  kClassWithId = 0x01,
  kSystemClassWithMembers = 0x02,
  kClassWithMembers = 0x03,
  kSystemClassWithMembersAndTypes = 0x04,
  kClassWithMembersAndTypes = 0x05,
  kBinaryObjectString = 0x06,
  kBinaryArray = 0x07,
  kMemberPrimitiveTyped = 0x08,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kBinaryLibrary = 0x0C,
  // The two null runs differ only in the width of their count: one byte here, a 32-bit integer in
  // the next.
  kObjectNullMultiple256 = 0x0D,
  kObjectNullMultiple = 0x0E,
  kArraySinglePrimitive = 0x0F,
};
// Binary types of members.
enum : uint8_t {
  kTypePrimitive = 0,
  kTypeString = 1,
  kTypeObject = 2,
  kTypeSystemClass = 3,
  kTypeClass = 4,
  kTypeObjectArray = 5,
  kTypeStringArray = 6,
  // Must stay the highest binary type, because ObjectRecord refuses any value above it as unknown.
  kTypePrimitiveArray = 7,
};
// Primitive types.
enum : uint8_t { kBoolean = 1, kInt32 = 8 };
// Array kinds of BinaryArray.
enum : uint8_t { kArraySingle = 0, kArraySingleOffset = 3 };

// Bounds no save comes near; past them the input is refused before anything is allocated for it.
constexpr int32_t kMaxMembers = 256;
constexpr int32_t kMaxItems = 1 << 16;
constexpr uint32_t kMaxString = 1024;
// Limits the recursion between ObjectRecord, ClassBody and MemberRecord, so that input cannot
// choose the stack depth.
constexpr int kMaxNesting = 8;

// Thrown by Fail and caught in ReadPlayerData, so it does not leave this translation unit.
struct Failure {
  std::string text;
};

// Being noreturn, it can end a function or a switch case that returns a value without a dummy
// return after it.
[[noreturn]] void Fail(std::string text) { throw Failure{std::move(text)}; }

std::string Hex(uint8_t b) {
  static const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Cursor over the input. pos_ stays at or below the size because every advance is checked first;
// the subtraction in remaining() relies on that not to wrap around.
class In {
 public:
  explicit In(std::string_view bytes) : bytes_(bytes) {}
  size_t pos() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Throws unless n more bytes are there, and moves nothing. It compares against what is left
  // instead of adding n to pos_, so a large n cannot overflow the test.
  void Need(size_t n, const char* what) const {
    if (remaining() < n)
      Fail("truncated input: " + std::string(what) + " at byte " + std::to_string(pos_) + " needs " +
           std::to_string(n) + " bytes, " + std::to_string(remaining()) + " left");
  }
  uint8_t U8(const char* what) {
    Need(1, what);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  // Little-endian: the bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300. The bytes are combined as
  // unsigned, since a char may be signed and would smear its sign bit over the higher bytes.
  int32_t I32(const char* what) {
    Need(4, what);
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  // The length comes first in 7-bit groups, lowest group first, with the high bit meaning that
  // another byte follows. AC 02 gives 0x2C | (2 << 7) = 44 + 256 = 300.
  std::string String(const char* what) {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // Shifts run 0, 7, 14, 21, 28, so a fifth byte is still accepted and a sixth is refused; a
      // shift of 35 would be undefined on a 32-bit value.
      if (shift > 28) Fail(std::string("malformed string length of ") + what + " at byte " + std::to_string(at));
      const uint8_t b = U8(what);
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Has to come before the copy: substr would silently shorten a length that runs past the end,
    // and pos_ would then move beyond the input.
    if (length > kMaxString || length > remaining())
      Fail(std::string("string length ") + std::to_string(length) + " of " + what + " at byte " + std::to_string(at) +
           (length > remaining() ? " runs past the end of the input" : " is absurd"));
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    return s;
  }

 private:
  // Not owned: the caller's bytes must outlive the cursor and the Parser that holds it.
  std::string_view bytes_;
  size_t pos_ = 0;
};

// `primitive` is filled in only for the primitive and primitive-array binary types; for the others
// it stays 0 and is not consulted.
struct MemberType {
  uint8_t binary = kTypeObject;
  uint8_t primitive = 0;
};

// What a class record says about its members. It is shared, because later ClassWithId records
// reuse it by id instead of repeating it.
struct ClassLayout {
  std::string name;
  std::vector<std::string> members;
  std::vector<MemberType> types;  // empty for the record kinds without member types
};

// One member's value. Default construction gives Null, which is how members covered by a run of
// nulls get their value without being written to.
struct Value {
  enum Kind : uint8_t { Null, Int32, Boolean, Reference } kind = Null;
  int32_t number = 0;  // the integer, the bool as 0/1, or the referenced id
};

// `values` runs parallel to `layout->members`: the same index means the same member.
struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;
};
struct IntArray {
  std::vector<int32_t> items;
};
// The text of a string is dropped, but its id is still filed, so that a reused id is noticed and a
// reference to it is reported as the wrong type, not as missing.
struct StringObject {};
using Object = std::variant<ClassObject, IntArray, StringObject>;

// Accepts the list type whichever core library qualifies the integer. "...[[System.Int32]]" leaves
// an empty middle and passes; "...[[System.Int32, mscorlib]]" leaves ", mscorlib" and passes;
// "...[[System.Int32Enum]]" leaves "Enum" and fails. The size test keeps the closing brackets from
// overlapping the prefix.
bool IsInt32ListName(std::string_view name) {
  constexpr std::string_view prefix = "System.Collections.Generic.List`1[[System.Int32";
  if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 2) return false;
  if (name.substr(name.size() - 2) != "]]") return false;
  const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 2);
  // Nothing, or an assembly qualification: ", mscorlib, Version=..." or another core library.
  if (middle.empty()) return true;
  // A bracket in the middle would mean that the name goes on after the first type argument, so it
  // is no plain list.
  return middle.substr(0, 2) == ", " && middle.find_first_of("[]") == std::string_view::npos;
}

// Serves one message: Run consumes the cursor and fills the id tables, and nothing resets them for
// a second call.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : in_(bytes) {}

  PlayerData Run() {
    if (in_.AtEnd()) Fail("empty input");
    const size_t at = in_.pos();
    if (const uint8_t t = in_.U8("record type"); t != kHeader)
      Fail("the message does not start with a stream header (record type " + Hex(t) + " at byte " +
           std::to_string(at) + ")");
    rootId_ = in_.I32("root id");
    // Read only to move past it; its value does not matter to the result.
    in_.I32("header id");
    const int32_t major = in_.I32("major version");
    const int32_t minor = in_.I32("minor version");
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      const size_t recordAt = in_.pos();
      if (in_.AtEnd()) Fail("truncated input: the message ends at byte " + std::to_string(recordAt) +
                            " without a MessageEnd record");
      const uint8_t type = in_.U8("record type");
      if (type == kMessageEnd) break;  // whatever follows is left over from an older, longer file
      if (type == kBinaryLibrary) Library();
      else ObjectRecord(type, recordAt, 0);
    }
    // Waits for MessageEnd because the root and its lists may refer to objects that come later in
    // the stream.
    return Resolve();
  }

 private:
  // Reached from the top level and from within a member value. Only the id is looked up later; the
  // name is kept but not compared with anything.
  void Library() {
    const size_t at = in_.pos();
    const int32_t id = in_.I32("library id");
    std::string name = in_.String("library name");
    if (id == 0 || !libraries_.emplace(id, std::move(name)).second)
      Fail("library id " + std::to_string(id) + " at byte " + std::to_string(at) + " is zero or used twice");
  }

  void RequireLibrary(int32_t id, const std::string& className, size_t at) {
    if (!libraries_.count(id))
      Fail("class '" + className + "' at byte " + std::to_string(at) + " names library " + std::to_string(id) +
           ", which has not appeared");
  }

  // emplace leaves an existing entry alone and reports false, so a repeated id is refused and
  // cannot replace the object already filed. Id 0 is kept out because references to it are refused
  // as well.
  void Register(int32_t id, Object object, size_t at) {
    if (id == 0 || !objects_.emplace(id, std::move(object)).second)
      Fail("object id " + std::to_string(id) + " at byte " + std::to_string(at) + " is zero or used twice");
  }

  // Reads a record that makes an object (at `at`, its type byte already read) and returns the object's id.
  int32_t ObjectRecord(uint8_t type, size_t at, int nesting) {
    // Each case reads its fields in stream order, so reordering the reads changes the meaning of
    // the bytes. Class records go on into ClassBody, which may come back here for objects written
    // inline.
    switch (type) {
      case kClassWithId: {
        const int32_t id = in_.I32("object id");
        const int32_t metadataId = in_.I32("metadata id");
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end())
          Fail("ClassWithId at byte " + std::to_string(at) + " refers to class metadata " +
               std::to_string(metadataId) + ", which has not appeared");
        return ClassBody(id, it->second, at, nesting);
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        auto layout = std::make_shared<ClassLayout>();
        const int32_t id = in_.I32("object id");
        layout->name = in_.String("class name");
        const int32_t count = in_.I32("member count");
        // Each name takes at least its one length byte, so a count above the bytes left cannot be
        // genuine. The sign is tested first, as a negative count would turn huge in the cast to
        // size_t.
        if (count < 0 || count > kMaxMembers || static_cast<size_t>(count) > in_.remaining())
          Fail("member count " + std::to_string(count) + " of class '" + layout->name + "' at byte " +
               std::to_string(at) + " is absurd");
        for (int32_t i = 0; i < count; ++i) layout->members.push_back(in_.String("member name"));
        if (type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes) {
          layout->types.resize(layout->members.size());
          // Two loops are needed: the stream holds the binary types of all members first, and only
          // then the extra information for those that have some.
          for (auto& t : layout->types) {
            t.binary = in_.U8("binary type");
            if (t.binary > kTypePrimitiveArray)
              Fail("unknown binary type " + std::to_string(t.binary) + " in class '" + layout->name + "'");
          }
          // Strings, plain objects and their arrays carry nothing extra, so they consume no bytes
          // here. The class names and library ids are skipped, since the objects themselves show
          // what they are.
          for (auto& t : layout->types) {
            if (t.binary == kTypePrimitive || t.binary == kTypePrimitiveArray) t.primitive = in_.U8("primitive type");
            else if (t.binary == kTypeSystemClass) in_.String("member class name");
            else if (t.binary == kTypeClass) {
              in_.String("member class name");
              in_.I32("member class library id");
            }
          }
        }
        // The library id comes last, after any type information. System classes have none, so
        // reading one for them would eat the first member's bytes.
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes)
          RequireLibrary(in_.I32("library id"), layout->name, at);
        // Filed before the body is read, so that an object nested in it can already name this
        // layout. If the id was used before, Register refuses the message once the body is done.
        metadata_[id] = layout;
        return ClassBody(id, std::move(layout), at, nesting);
      }
      case kBinaryObjectString: {
        const int32_t id = in_.I32("object id");
        in_.String("string value");
        Register(id, StringObject{}, at);
        return id;
      }
      case kArraySinglePrimitive: {
        const int32_t id = in_.I32("object id");
        const int32_t length = in_.I32("array length");
        const uint8_t primitive = in_.U8("primitive type");
        return Int32Array(id, length, primitive, at);
      }
      case kBinaryArray: {
        const int32_t id = in_.I32("object id");
        const uint8_t kind = in_.U8("array kind");
        const int32_t rank = in_.I32("array rank");
        if ((kind != kArraySingle && kind != kArraySingleOffset) || rank != 1)
          Fail("array at byte " + std::to_string(at) + " is not a single-dimensional array (kind " +
               std::to_string(kind) + ", rank " + std::to_string(rank) + ")");
        const int32_t length = in_.I32("array length");
        // Consumed so that the next field lines up; the items are taken by position from the first
        // one, whatever the bound.
        if (kind == kArraySingleOffset) in_.I32("array lower bound");
        if (const uint8_t binary = in_.U8("binary type"); binary != kTypePrimitive)
          Fail("array at byte " + std::to_string(at) + " does not hold primitive values");
        const uint8_t primitive = in_.U8("primitive type");
        return Int32Array(id, length, primitive, at);
      }
      default:
        // Also catches records that make sense only as a member value, such as a null or a
        // reference at the top level, and a second stream header.
        Fail("unexpected record type " + Hex(type) + " at byte " + std::to_string(at));
    }
  }

  int32_t Int32Array(int32_t id, int32_t length, uint8_t primitive, size_t at) {
    if (primitive != kInt32)
      Fail("array at byte " + std::to_string(at) + " holds primitive type " + std::to_string(primitive) +
           ", not 32-bit integers");
    // Checked before the reserve. Dividing the bytes left by 4 avoids multiplying the length: with
    // 403 bytes left, 403 / 4 = 100 items are the most that can follow.
    if (length < 0 || length > kMaxItems || static_cast<size_t>(length) > in_.remaining() / 4)
      Fail("array length " + std::to_string(length) + " at byte " + std::to_string(at) +
           (length >= 0 && length <= kMaxItems ? " runs past the end of the input" : " is absurd"));
    IntArray array;
    array.items.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) array.items.push_back(in_.I32("array item"));
    Register(id, std::move(array), at);
    return id;
  }

  // Reads one value per member in layout order and files the object last, so objects nested in it
  // are registered before it is. The layout is held by value and stays alive even if a nested
  // record replaces its metadata entry.
  int32_t ClassBody(int32_t id, std::shared_ptr<const ClassLayout> layout, size_t at, int nesting) {
    ClassObject object;
    object.layout = layout;
    object.values.resize(layout->members.size());
    int32_t nulls = 0;  // left of a run of nulls that one record stands for
    for (size_t i = 0; i < layout->members.size(); ++i) {
      // Without member types there is no telling a raw primitive, so each member is then read as a
      // record of its own.
      const MemberType* type = layout->types.empty() ? nullptr : &layout->types[i];
      // A primitive is stored as bare bytes without a record type byte. It cannot be null, hence a
      // run of nulls reaching it is an error.
      if (type && type->binary == kTypePrimitive) {
        if (nulls > 0) Fail("a run of nulls in class '" + layout->name + "' covers a primitive member");
        object.values[i] = Primitive(type->primitive, layout->members[i]);
      } else if (nulls > 0) {
        --nulls;
      } else {
        object.values[i] = MemberRecord(layout->members[i], nesting, nulls);
        // With 4 members and a run of 3 starting at index 1, nulls is 2 and 4 - 1 - 1 = 2 members
        // remain, which fits; a run of 4 would leave 3 and is refused.
        if (nulls > static_cast<int32_t>(layout->members.size() - i - 1))
          Fail("a run of nulls in class '" + layout->name + "' is longer than its members");
      }
    }
    Register(id, std::move(object), at);
    return id;
  }

  // Any nonzero boolean byte becomes 1. Other primitive types are refused, not skipped, because
  // their width is not known here and the following reads would be misaligned.
  Value Primitive(uint8_t primitive, const std::string& member) {
    if (primitive == kInt32) return {Value::Int32, in_.I32("32-bit integer")};
    if (primitive == kBoolean) return {Value::Boolean, in_.U8("boolean") != 0 ? 1 : 0};
    Fail("member '" + member + "' has primitive type " + std::to_string(primitive) + ", which a save does not use");
  }

  // A member value written as a record of its own; `nulls` receives the further nulls a null run stands for.
  Value MemberRecord(const std::string& member, int nesting, int32_t& nulls) {
    // Goes round again only after a library record, which is not itself a value; the other cases
    // return or throw.
    for (;;) {
      const size_t at = in_.pos();
      const uint8_t type = in_.U8("member value");
      switch (type) {
        case kBinaryLibrary:
          Library();  // a writer puts a library just before the first record that needs it
          continue;
        case kMemberReference: {
          const int32_t id = in_.I32("referenced id");
          // Whether the object exists is not checked here, since it may come later; the second
          // pass looks it up.
          if (id == 0) Fail("reference to object id 0 at byte " + std::to_string(at));
          return {Value::Reference, id};
        }
        case kObjectNull:
          return {};
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          const int32_t count = type == kObjectNullMultiple256 ? in_.U8("null count") : in_.I32("null count");
          if (count < 1) Fail("null count " + std::to_string(count) + " at byte " + std::to_string(at));
          // The count includes the current member, so a run of 3 leaves 2. A count of 0 would
          // leave -1, which is why it is refused above.
          nulls = count - 1;
          return {};
        }
        case kMemberPrimitiveTyped:
          return Primitive(in_.U8("primitive type"), member);
        default:
          // A top-level object has nesting 0 and inline ones 1 to 8; an object at 8 may still hold
          // references and nulls, but no further inline object.
          if (nesting >= kMaxNesting) Fail("objects nested too deeply at byte " + std::to_string(at));
          return {Value::Reference, ObjectRecord(type, at, nesting + 1)};
      }
    }
  }

  // Members by name; a name used twice or one the class does not have is refused.
  std::map<std::string, Value> Members(const ClassObject& object, std::initializer_list<std::string_view> known) {
    // A missing member is not an error here; callers decide which ones they need.
    std::map<std::string, Value> out;
    for (size_t i = 0; i < object.values.size(); ++i) {
      const std::string& name = object.layout->members[i];
      if (std::find(known.begin(), known.end(), name) == known.end())
        Fail("'" + object.layout->name + "' has an unknown member '" + name + "'");
      if (!out.emplace(name, object.values[i]).second)
        Fail("'" + object.layout->name + "' has the member '" + name + "' twice");
    }
    return out;
  }

  // The pointer refers into the map, which is no longer changed once the second pass has begun.
  const Object* Find(int32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
  }

  // Returns nullopt for a member that is absent or null, and an empty vector for a list that
  // exists with no entries. Callers rely on the difference: the first means that nothing was
  // recorded.
  std::optional<std::vector<int32_t>> List(const std::map<std::string, Value>& members, const std::string& name) {
    auto it = members.find(name);
    if (it == members.end() || it->second.kind == Value::Null) return std::nullopt;
    if (it->second.kind != Value::Reference) Fail("member '" + name + "' is not a list");
    const Object* object = Find(it->second.number);
    if (!object)
      Fail("member '" + name + "' refers to object " + std::to_string(it->second.number) +
           ", which the message does not hold");
    const auto* list = std::get_if<ClassObject>(object);
    if (!list || !IsInt32ListName(list->layout->name))
      Fail("member '" + name + "' is not a list of 32-bit integers" +
           (list ? " (it is a '" + list->layout->name + "')" : std::string()));
    // _version is accepted as a known member, but its value is not used.
    const auto fields = Members(*list, {"_items", "_size", "_version"});
    auto size = fields.find("_size");
    if (size == fields.end() || size->second.kind != Value::Int32 || size->second.number < 0)
      Fail("list '" + name + "' has no valid _size");
    auto items = fields.find("_items");
    if (items == fields.end()) Fail("list '" + name + "' has no _items");
    const size_t count = static_cast<size_t>(size->second.number);
    // A null item array is fine only for an empty list; with a positive _size the entries would be
    // lost without notice.
    if (items->second.kind == Value::Null) {
      if (count != 0) Fail("list '" + name + "' holds " + std::to_string(count) + " entries but no item array");
      return std::vector<int32_t>{};
    }
    const IntArray* array = nullptr;
    if (items->second.kind == Value::Reference)
      if (const Object* o = Find(items->second.number)) array = std::get_if<IntArray>(o);
    // One test covers a value that is no reference, an id that was not found and an object of
    // another kind.
    if (!array) Fail("the _items of list '" + name + "' is not an array of 32-bit integers");
    // _size may be below the array length: an array of 8 with _size 5 yields the first 5 items.
    // The reverse would read beyond the array.
    if (count > array->items.size())
      Fail("list '" + name + "' says it holds " + std::to_string(count) + " entries but its array has " +
           std::to_string(array->items.size()));
    // Entries past _size are spare capacity.
    return std::vector<int32_t>(array->items.begin(), array->items.begin() + static_cast<std::ptrdiff_t>(count));
  }

  PlayerData Resolve() {
    const Object* rootObject = Find(rootId_);
    if (!rootObject) Fail("the root object " + std::to_string(rootId_) + " is missing");
    const auto* root = std::get_if<ClassObject>(rootObject);
    if (!root) Fail("the root object is not a PlayerData");
    if (root->layout->name != kPlayerDataClassName)
      Fail("the root object is a '" + root->layout->name + "', not a PlayerData");
    const auto members = Members(*root, {"towersUsedToWin", "strawberryGot", "warpGot", "easterGot", "languageChosen",
                                         "ancientUpdateCheck", "warpSwitchesUnlocked"});
    PlayerData data;
    // The only mandatory member. The three lists after it keep nullopt when the record lacks them.
    auto towers = List(members, "towersUsedToWin");
    if (!towers) Fail("the record has no towersUsedToWin list");
    data.towersUsedToWin = std::move(*towers);
    data.strawberryGot = List(members, "strawberryGot");
    data.warpGot = List(members, "warpGot");
    data.easterGot = List(members, "easterGot");
    // A member the record lacks gets the value the game's original runtime gives a missing field: zero.
    auto number = [&](const char* name, Value::Kind kind, const char* what) -> int32_t {
      auto it = members.find(name);
      if (it == members.end()) return 0;
      // A member that is present but null fails here too; only absence gives zero, unlike the
      // lists, where both mean no list.
      if (it->second.kind != kind) Fail(std::string("member '") + name + "' is not " + what);
      return it->second.number;
    };
    // Replaces the struct's default of -1, so a record without this member yields 0.
    data.languageChosen = number("languageChosen", Value::Int32, "a 32-bit integer");
    data.ancientUpdateCheck = number("ancientUpdateCheck", Value::Int32, "a 32-bit integer");
    data.warpSwitchesUnlocked = number("warpSwitchesUnlocked", Value::Boolean, "a boolean") != 0;
    return data;
  }

  In in_;
  int32_t rootId_ = 0;
  std::map<int32_t, Object> objects_;
  std::map<int32_t, std::shared_ptr<const ClassLayout>> metadata_;  // by the id of the object that carried it
  std::map<int32_t, std::string> libraries_;
};

}  // namespace

// `error` may be null and is written only on failure. Running out of memory is reported like a
// refusal; other exception types pass through.
std::optional<PlayerData> ReadPlayerData(std::string_view bytes, std::string* error) {
  try {
    return Parser(bytes).Run();
  } catch (const Failure& f) {
    if (error) *error = f.text;
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
  }
  return std::nullopt;
}

// When the result is nullopt and both flags are false, the bytes were read but did not decode,
// which is how a caller recognises a corrupt save.
std::optional<PlayerData> ReadSaveFile(const std::filesystem::path& path, std::string* error, bool* missing,
                                       bool* unreadable) {
  std::string why;
  bool absent = false;
  const auto bytes = Storage::ReadFile(path, kMaxSaveFileBytes, &why, &absent);
  // Both flags are set before the early return, so they are valid on every outcome and need no
  // initialising by the caller.
  if (missing) *missing = absent;
  if (unreadable) *unreadable = !bytes && !absent;
  if (!bytes) {
    if (error) *error = "cannot read " + path.string() + ": " + why;
    return std::nullopt;
  }
  return ReadPlayerData(*bytes, error);
}

}  // namespace sf
