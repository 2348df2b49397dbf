/*
 * Turns the JSON text of the tower kinds into a TowerKinds table or a list of errors.
 * ParseTowerKinds walks the document with a JsonReader that gathers the failures, hands the offset
 * lists to ReadOffsets and goes on after a bad entry, so one run can report several mistakes. The
 * table is handed out only when the reader has no failure. An index in kTowerKindNames is the
 * kind's id, for the name lookups and for the places in the file alike.
 */
#include "content/tower_kinds.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/json_reader.h"

namespace sf {

const std::array<const char*, kTowerKindCount> kTowerKindNames = {"arc",        "up",       "side",
                                                                  "horizontal", "vertical", "bomb"};

int TowerKindId(std::string_view name) {
  for (int i = 0; i < kTowerKindCount; ++i)
    if (name == kTowerKindNames[static_cast<size_t>(i)]) return i;
  return -1;
}

std::string TowerKindList() {
  std::string s;
  for (int i = 0; i < kTowerKindCount; ++i) {
    // With six names, i = 1 to 4 put ", " before the name and i = 5 puts " or ".
    if (i > 0) s += i + 1 == kTowerKindCount ? " or " : ", ";
    s += kTowerKindNames[static_cast<size_t>(i)];
  }
  return s;
}

// The pointer leads into this object's own array, so it is good only while this TowerKinds lives.
// An unknown name gives null.
const TowerKind* TowerKinds::Find(std::string_view name) const {
  const int id = TowerKindId(name);
  return id < 0 ? nullptr : &kinds[static_cast<size_t>(id)];
}

namespace {

// Offsets beyond these never name a cell the board does not already reach with a smaller one.
constexpr int kMaxDx = 4, kMaxDy = 3;

// Appends the good offsets to `out` in file order, which matters because a power pattern is in
// cascade order; the set serves only to spot duplicates. A bad entry is reported under its own
// path, such as kinds[2].power[1], and skipped. The callers here ignore the result and ask
// r.failed() at the end.
bool ReadOffsets(JsonReader& r, const nlohmann::json& j, const std::string& path, std::vector<TowerOffset>& out) {
  if (!j.is_array()) return r.Fail(path, "expected a list of [x, y] offsets");
  std::set<std::pair<int, int>> seen;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    const auto& o = j[i];
    if (!o.is_array() || o.size() != 2 || !o[0].is_number_integer() || !o[1].is_number_integer()) {
      ok = r.Fail(at, "expected an offset [x, y] of two whole numbers");
      continue;
    }
    // The range is checked on the wide values, before the casts: 4294967297 cast to int first
    // would become 1 and pass.
    const auto x = o[0].get<long long>(), y = o[1].get<long long>();
    if (x < -kMaxDx || x > kMaxDx || y < -kMaxDy || y > kMaxDy) {
      ok = r.Fail(at, "an offset's x is -4 to 4 and its y -3 to 3");
      continue;
    }
    if (!seen.emplace(static_cast<int>(x), static_cast<int>(y)).second) {
      ok = r.Fail(at, fmt::format("[{}, {}] is listed twice", x, y));
      continue;
    }
    out.push_back({static_cast<int>(x), static_cast<int>(y)});
  }
  return ok;
}

}  // namespace

TowerKindsResult ParseTowerKinds(std::string_view text, const std::string& file) {
  TowerKindsResult result;
  JsonReader r(file);
  const nlohmann::json root = r.Parse(text);
  // Text that does not parse has no shape to check, so returning here keeps follow-up errors out
  // of the list.
  if (r.failed()) {
    result.errors = r.TakeErrors();
    return result;
  }
  TowerKinds kinds;
  if (!root.is_object()) {
    r.Fail("", "expected an object with \"kinds\" and \"mine\"");
  } else {
    r.OnlyKeys(root, "", {"kinds", "mine"});
    const auto k = root.find("kinds");
    if (k == root.end() || !k->is_array() || k->size() != kTowerKindCount) {
      r.Fail("kinds", "expected a list of the six tower kinds, ids 0 to 5: " + TowerKindList());
    } else {
      for (size_t i = 0; i < k->size(); ++i) {
        const auto& e = (*k)[i];
        const std::string path = "kinds[" + std::to_string(i) + "]";
        if (!e.is_object()) {
          r.Fail(path, "expected an object");
          continue;
        }
        r.OnlyKeys(e, path, {"id", "name", "power", "shiftX", "shiftY", "bomb"});
        TowerKind& kind = kinds.kinds[i];
        // Id and name come from the place in the list; the file's own values are only compared
        // with them.
        kind.id = static_cast<int>(i);
        kind.name = kTowerKindNames[i];
        // The wide range lets a misplaced id such as 7 reach the comparison below and get the
        // message about the order.
        const auto id = r.Int(e, path, "id", -1, 1000);
        if (id && *id != static_cast<int>(i))
          r.Fail(path + ".id", "the kinds are listed in id order; this place holds id " + std::to_string(i));
        const auto name = r.String(e, path, "name");
        if (name && *name != kind.name)
          r.Fail(path + ".name", "kind " + std::to_string(i) + " is \"" + kind.name + "\", not \"" + *name + "\"");
        if (auto p = e.find("power"); p == e.end())
          r.Fail(path, "expected \"power\", the power pattern in cascade order");
        else
          ReadOffsets(r, *p, path + ".power", kind.powerOffsets);
        // A missing shift is 0. value_or(0) also covers a read that gives no value, so the check
        // below has two numbers to compare.
        kind.shiftX = r.Int(e, path, "shiftX", -4, 4, 0).value_or(0);
        kind.shiftY = r.Int(e, path, "shiftY", -3, 3, 0).value_or(0);
        if (kind.shiftX != 0 && kind.shiftY != 0)
          r.Fail(path, "a tower shifts its row or its column, not both: one of shiftX and shiftY is 0");
        // Unlike "power", a missing "bomb" is no error and leaves bombOffsets empty.
        if (auto b = e.find("bomb"); b != e.end()) ReadOffsets(r, *b, path + ".bomb", kind.bombOffsets);
      }
    }
    const auto m = root.find("mine");
    if (m == root.end() || !m->is_object()) {
      r.Fail("mine", "expected {\"power\": [...]}, the pattern a mine spreads");
    } else {
      r.OnlyKeys(*m, "mine", {"power"});
      if (auto p = m->find("power"); p == m->end())
        r.Fail("mine", "expected \"power\", the pattern a mine spreads");
      else
        ReadOffsets(r, *p, "mine.power", kinds.minePowerOffsets);
    }
  }
  if (r.failed())
    result.errors = r.TakeErrors();
  else
    result.kinds = std::move(kinds);
  return result;
}

TowerKindsResult LoadTowerKinds(const std::filesystem::path& path) {
  return LoadContentFile<TowerKindsResult>(path, ParseTowerKinds);
}

}  // namespace sf
