/*
 * Keeps a progress record in step with its stamps and turns both into text and back. Normalize
 * gives every list entry a stamp beside it, so stamping, resetting and file reading call it before
 * the two are used by index. New stamps come from NextStamp, which moves the record's own clock
 * forward. Writing puts the binary save as base64 next to the stamps in one JSON document; reading
 * unwraps the same layers in turn and stops with an error text at the first one it refuses.
 */
#include "store/progress_record.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"

namespace sf {

namespace {

// A least length, not a limit: longer lists keep their extra entries.
constexpr size_t kLevels = 100;
// The order must match List(i). The names are also the JSON keys, so changing either alone would
// pair stamps with the wrong list.
constexpr const char* kListNames[ProgressStamps::kLists] = {"towersUsedToWin", "strawberryGot", "warpGot",
                                                            "easterGot"};
constexpr const char* kFileKind = "sparkfield-progress";
constexpr int kFileFormat = 1;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become 24 bits, then four characters of 6 bits. The single byte "A" (0x41) gives n =
// 0x410000, indexes 16 and 16, and so "QQ==".
std::string Base64Encode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  for (size_t i = 0; i < in.size(); i += 3) {
    // Through uint8_t first: a char of 0x80 or above may be negative, and its sign bits would
    // overwrite the other bytes.
    uint32_t n = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<uint8_t>(in[i + 2]);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < in.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Strict: whitespace, a length that is no multiple of 4, or '=' anywhere but the last two places
// gives nothing. Empty input gives an empty string.
std::optional<std::string> Base64Decode(const std::string& in) {
  if (in.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(in.size() / 4 * 3);
  for (size_t i = 0; i < in.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = in[i + k];
      int v;
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        // A zero keeps the other bits in place, and pad says how many bytes to drop: "QQ==" gives
        // n = 0x410000 and pad 2, so only 0x41 is written.
        v = 0;
        ++pad;
      } else if (pad > 0) {
        return std::nullopt;
      } else if (const char* p = std::char_traits<char>::find(kBase64, 64, c)) {
        v = static_cast<int>(p - kBase64);
      } else {
        return std::nullopt;
      }
      n = (n << 6) | static_cast<uint32_t>(v);
    }
    out += static_cast<char>((n >> 16) & 255);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return out;
}

// A missing key counts as success and leaves `out` at the default it came with.
bool ReadStamp(const nlohmann::json& j, const char* key, int64_t& out, std::string* error) {
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  if (!v.is_number_integer() || v.get<int64_t>() < 0) {
    *error = std::string("\"") + key + "\" must be a whole number of 0 or more";
    return false;
  }
  out = v.get<int64_t>();
  return true;
}

}  // namespace

// The system clock, because stamps are compared between devices and between runs. It can jump
// back; NextStamp makes up for that.
int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ProgressRecord ProgressRecord::Empty() {
  ProgressRecord r;
  r.Normalize();
  return r;
}

// Lists 1 to 3 are optionals dereferenced unchecked, so Normalize must have run on this record
// before.
std::vector<int32_t>& ProgressRecord::List(int i) {
  switch (i) {
    case 0: return data.towersUsedToWin;
    case 1: return *data.strawberryGot;
    case 2: return *data.warpGot;
    default: return *data.easterGot;
  }
}

const std::vector<int32_t>& ProgressRecord::List(int i) const { return const_cast<ProgressRecord*>(this)->List(i); }

// Running it again changes nothing, so callers need not know whether it has already run.
void ProgressRecord::Normalize() {
  for (auto* list : {&data.strawberryGot, &data.warpGot, &data.easterGot})
    if (!*list) *list = std::vector<int32_t>();
  for (int i = 0; i < ProgressStamps::kLists; ++i) {
    std::vector<int32_t>& list = List(i);
    if (list.size() < kLevels) list.resize(kLevels, -1);
    // The data decides the length: new entries get stamp 0, and stamps past the end of the list
    // are cut off.
    stamps.lists[i].resize(list.size(), 0);
  }
}

// Strictly rising even if the wall clock is behind: with clock 5000, a time of 4000 gives 5001 and
// a time of 9000 gives 9000.
int64_t ProgressRecord::NextStamp(int64_t nowMs) {
  stamps.clock = std::max(nowMs, stamps.clock + 1);
  return stamps.clock;
}

void ProgressRecord::StampChangesSince(const ProgressRecord& before, int64_t nowMs) {
  Normalize();
  int64_t stamp = 0;
  // Drawn at the first difference and shared by all the others, so one save has one stamp, and a
  // call that finds no change leaves the clock alone.
  auto next = [&] { return stamp ? stamp : (stamp = NextStamp(nowMs)); };
  ProgressRecord old = before;
  old.Normalize();
  for (int i = 0; i < ProgressStamps::kLists; ++i) {
    const std::vector<int32_t>& now = List(i);
    const std::vector<int32_t>& then = old.List(i);
    for (size_t level = 0; level < now.size(); ++level) {
      // An entry `before` did not have counts as -1, so a list that only grew by empty entries is
      // not stamped.
      if (now[level] != (level < then.size() ? then[level] : -1)) stamps.lists[i][level] = next();
    }
  }
  if (data.languageChosen != before.data.languageChosen) stamps.languageChosenAt = next();
  if (data.warpSwitchesUnlocked != before.data.warpSwitchesUnlocked) stamps.warpSwitchesUnlockedAt = next();
}

void ProgressRecord::ResetAll(int64_t nowMs) {
  Normalize();
  const int64_t at = NextStamp(nowMs);
  for (int i = 0; i < ProgressStamps::kLists; ++i) {
    std::fill(List(i).begin(), List(i).end(), -1);
    // Emptied entries carry the same stamp as resetAt and so belong to the reset; whatever is
    // recorded next gets at least at + 1 and outlives it.
    std::fill(stamps.lists[i].begin(), stamps.lists[i].end(), at);
  }
  stamps.resetAt = at;
  ++stamps.resetGeneration;
}

std::string WriteStamps(const ProgressStamps& s) {
  nlohmann::ordered_json j = {{"resetGeneration", s.resetGeneration},
                              {"resetAt", s.resetAt},
                              {"clock", s.clock},
                              {"languageChosenAt", s.languageChosenAt},
                              {"warpSwitchesUnlockedAt", s.warpSwitchesUnlockedAt}};
  for (int i = 0; i < ProgressStamps::kLists; ++i) j[kListNames[i]] = s.lists[i];
  return j.dump();
}

namespace {

// List lengths are taken as found and may not fit the data; Normalize on the whole record evens
// them out.
std::optional<ProgressStamps> StampsFromJson(const nlohmann::json& j, std::string* error) {
  if (!j.is_object()) {
    *error = "the stamps are not a JSON object";
    return std::nullopt;
  }
  ProgressStamps s;
  if (!ReadStamp(j, "resetGeneration", s.resetGeneration, error) || !ReadStamp(j, "resetAt", s.resetAt, error) ||
      !ReadStamp(j, "clock", s.clock, error) || !ReadStamp(j, "languageChosenAt", s.languageChosenAt, error) ||
      !ReadStamp(j, "warpSwitchesUnlockedAt", s.warpSwitchesUnlockedAt, error))
    return std::nullopt;
  for (int i = 0; i < ProgressStamps::kLists; ++i) {
    if (!j.contains(kListNames[i])) continue;
    const auto& list = j[kListNames[i]];
    // At most 65536 entries, so a damaged or foreign file cannot make the lists grow without
    // bound.
    if (!list.is_array() || list.size() > 1 << 16) {
      *error = std::string("\"") + kListNames[i] + "\" must be a list of stamps";
      return std::nullopt;
    }
    for (const auto& v : list) {
      if (!v.is_number_integer() || v.get<int64_t>() < 0) {
        *error = std::string("\"") + kListNames[i] + "\" holds something other than a stamp";
        return std::nullopt;
      }
      s.lists[i].push_back(v.get<int64_t>());
    }
  }
  return s;
}

}  // namespace

std::optional<ProgressStamps> ReadStamps(const std::string& text, std::string* error) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  // With exceptions turned off in the call above, a syntax error shows up as a discarded value.
  if (j.is_discarded()) {
    *error = "the stamps are not JSON";
    return std::nullopt;
  }
  return StampsFromJson(j, error);
}

// The save is binary and JSON strings must be UTF-8, hence the base64. The stamps are parsed again
// so that they nest as an object, not as a quoted string.
std::string WriteProgressFile(const ProgressRecord& record) {
  nlohmann::ordered_json j = {{"kind", kFileKind},
                              {"format", kFileFormat},
                              {"save", Base64Encode(WritePlayerData(record.data))},
                              {"stamps", nlohmann::json::parse(WriteStamps(record.stamps))}};
  return j.dump(1) + "\n";
}

std::optional<ProgressRecord> ReadProgressFile(const std::string& bytes, std::string* error) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  ProgressRecord r;
  // A sync file is told from a plain save by its first non-blank character. Empty or blank input
  // also goes to the save reader.
  if (first == std::string::npos || bytes[first] != '{') {
    auto data = ReadPlayerData(bytes, error);
    if (!data) return std::nullopt;
    r.data = std::move(*data);
    r.Normalize();
    return r;
  }
  const auto j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("kind", "") != kFileKind) {
    *error = "not a Sparkfield progress file";
    return std::nullopt;
  }
  if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<int>() != kFileFormat) {
    *error = "a progress file of a format this version does not know";
    return std::nullopt;
  }
  if (!j.contains("save") || !j["save"].is_string()) {
    *error = "the progress file holds no save";
    return std::nullopt;
  }
  const auto save = Base64Decode(j["save"].get<std::string>());
  if (!save) {
    *error = "the progress file's save is not base64";
    return std::nullopt;
  }
  // Collected apart from `error`, so that the message can say which part of the file was at fault.
  std::string why;
  auto data = ReadPlayerData(*save, &why);
  if (!data) {
    *error = "the progress file's save: " + why;
    return std::nullopt;
  }
  r.data = std::move(*data);
  // Stamps may be absent; they then stay 0, as for a plain save file.
  if (j.contains("stamps")) {
    auto stamps = StampsFromJson(j["stamps"], &why);
    if (!stamps) {
      *error = "the progress file's stamps: " + why;
      return std::nullopt;
    }
    r.stamps = std::move(*stamps);
  }
  r.Normalize();
  return r;
}

}  // namespace sf
