/*
 * Turns the JSON text of the game settings into a GameSettings value and copies that value into
 * the objects that run the game. ParseGameSettings passes one JsonReader to the helpers, which
 * report mistakes to it and go on, so one run can show many. They write straight into a local
 * value, which is handed out only if the reader has no failure at the end. The Apply functions
 * work later on a finished value and check nothing.
 */
#include "content/game_settings.h"

#include <algorithm>
#include <utility>

#include "flow/game_manager.h"
#include "platform/json_reader.h"

namespace sf {

namespace {

using Names = std::vector<std::pair<const char*, std::string GameSettings::*>>;

// Each row ties a JSON key to the member it fills, and the same rows decide which keys are known.
// A new name member needs a row here, or its key is reported as unknown and the member stays
// empty; it also needs a line in an Apply function to reach the game.
const Names kTemplates = {
    {"CrystalPrefab", &GameSettings::CrystalPrefab},
    {"CrystalSpreadPrefab", &GameSettings::CrystalSpreadPrefab},
    {"CrystalSpread0Prefab", &GameSettings::CrystalSpread0Prefab},
    {"CrystalSpread1Prefab", &GameSettings::CrystalSpread1Prefab},
    {"CrystalSpread2Prefab", &GameSettings::CrystalSpread2Prefab},
    {"WaterPrefab", &GameSettings::WaterPrefab},
    {"WaterSpreadPrefab", &GameSettings::WaterSpreadPrefab},
    {"WaterSpread0Prefab", &GameSettings::WaterSpread0Prefab},
    {"WaterSpread1Prefab", &GameSettings::WaterSpread1Prefab},
    {"WaterSpread2Prefab", &GameSettings::WaterSpread2Prefab},
    {"powerUpFlashEffect", &GameSettings::powerUpFlashEffect},
    {"waterUpFlashEffect", &GameSettings::waterUpFlashEffect},
    {"bubbleSmile", &GameSettings::bubbleSmile},
    {"bubbleCreep", &GameSettings::bubbleCreep},
    {"edgeTeleportersPrefab", &GameSettings::edgeTeleportersPrefab},
    {"towerCreepPrefab", &GameSettings::towerCreepPrefab},
    {"bombExplosionPrefab", &GameSettings::bombExplosionPrefab},
    {"splash", &GameSettings::splash},
    {"tint", &GameSettings::tint},
    {"towerDragTutorial", &GameSettings::towerDragTutorial},
    {"creepedUIPrefab", &GameSettings::creepedUIPrefab},
};

const Names kSprites = {
    {"powerOn", &GameSettings::powerOn},
    {"powerOff", &GameSettings::powerOff},
    {"waterOn", &GameSettings::waterOn},
    {"waterOff", &GameSettings::waterOff},
};

bool ValidName(const std::string& s) {
  if (s.empty() || s.size() > 100) return false;
  // Bytes are taken as unsigned so that those from 0x80 up, which make up non-ASCII letters in
  // UTF-8, pass; as signed chars they would be negative and fail the test against 0x20.
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void ReadName(JsonReader& r, const nlohmann::json& group, const std::string& path, const char* key, std::string& out) {
  if (auto v = r.String(group, path, key)) {
    if (!ValidName(*v))
      r.Fail(path + "." + key, "expected a name without spaces, 1 to 100 characters");
    else
      out = *v;
  }
}

// N comes from the array being filled, so the length the file must have follows the member: five
// names for blooms, four for vignettes and grounds.
template <size_t N>
void ReadNames(JsonReader& r, const nlohmann::json& group, const std::string& path, const char* key,
               std::array<std::string, N>& out) {
  const auto it = group.find(key);
  const std::string at = path + "." + key;
  if (it == group.end()) {
    r.Fail(path, std::string("expected \"") + key + "\"");
    return;
  }
  if (!it->is_array() || it->size() != N) {
    r.Fail(at, "expected a list of " + std::to_string(N) + " names");
    return;
  }
  // A bad entry is reported with its index and the loop goes on, so one pass finds them all. Good
  // entries are stored even beside bad ones, since ParseGameSettings drops the whole value after a
  // failure.
  for (size_t i = 0; i < N; ++i) {
    const auto& v = (*it)[i];
    if (!v.is_string() || !ValidName(v.get<std::string>()))
      r.Fail(at + "[" + std::to_string(i) + "]", "expected a name");
    else
      out[i] = v.get<std::string>();
  }
}

// Set numbers in the file run from 0 to one below this. It must agree with the sizes of
// GameSettings::vignettes and grounds, or a set number could be accepted that has no entry there.
constexpr int kLevelSetCount = 4;  // the vignettes and grounds per level set

std::optional<int> ReadLevel(JsonReader& r, const nlohmann::json& group, const std::string& path, const char* key) {
  return r.Int(group, path, key, -1, 99);
}

// A run of levels written [first, last].
std::optional<LevelRange> ReadRange(JsonReader& r, const nlohmann::json& group, const std::string& path,
                                    const char* key) {
  const auto it = group.find(key);
  const std::string at = path + "." + key;
  if (it == group.end()) {
    r.Fail(path, std::string("expected \"") + key + "\"");
    return std::nullopt;
  }
  const auto level = [](const nlohmann::json& v) { return v.is_number_integer() && v >= 0 && v <= 99; };
  // The tests stop at the first that fails: the size is known before an entry is indexed, and the
  // ends are compared only once both are level numbers. [5, 5] is a range of one level, while [7,
  // 3] is refused.
  if (!it->is_array() || it->size() != 2 || !level((*it)[0]) || !level((*it)[1]) || (*it)[0] > (*it)[1]) {
    r.Fail(at, "expected [first, last]: two level numbers from 0 to 99, the first not above the last");
    return std::nullopt;
  }
  return LevelRange{(*it)[0].get<int>(), (*it)[1].get<int>()};
}

void ReadSpecialLevels(JsonReader& r, const nlohmann::json& root, SpecialLevels& out) {
  const std::string path = "specialLevels";
  const auto sl = root.find(path);
  if (sl == root.end() || !sl->is_object()) {
    r.Fail(path, "expected an object of the levels with rules of their own");
    return;
  }
  r.OnlyKeys(*sl, path,
             {"rocket", "strawberryGate", "yearMarkers", "autoMove", "creepBubbles", "creepUnderTowers", "levelSets",
              "warpLevelSet"});
  if (auto v = ReadLevel(r, *sl, path, "rocket")) out.rocketLevel = *v;
  if (auto v = ReadLevel(r, *sl, path, "strawberryGate")) out.strawberryGateLevel = *v;
  if (auto v = ReadLevel(r, *sl, path, "autoMove")) out.autoMoveLevel = *v;
  if (auto v = ReadRange(r, *sl, path, "creepBubbles")) out.creepBubbleLevels = *v;
  if (auto v = ReadRange(r, *sl, path, "creepUnderTowers")) out.creepUnderTowerLevels = *v;
  if (auto v = r.Int(*sl, path, "warpLevelSet", 0, kLevelSetCount - 1)) out.warpLevelSet = *v;
  const auto m = sl->find("yearMarkers");
  if (m == sl->end() || !m->is_array() || m->size() != out.yearMarkerLevels.size()) {
    r.Fail(path + ".yearMarkers", "expected a list of 5 level numbers");
  } else {
    for (size_t i = 0; i < out.yearMarkerLevels.size(); ++i) {
      const auto& v = (*m)[i];
      if (!v.is_number_integer() || v.get<int>() < -1 || v.get<int>() > 99)
        r.Fail(path + ".yearMarkers[" + std::to_string(i) + "]", "expected a level number from -1 to 99");
      else
        out.yearMarkerLevels[i] = v.get<int>();
    }
  }
  const auto sets = sl->find("levelSets");
  if (sets == sl->end() || !sets->is_array() || sets->empty()) {
    r.Fail(path + ".levelSets", "expected a list of level sets: {\"last\": LEVEL, \"set\": 0 to 3}, ...");
    return;
  }
  for (size_t i = 0; i < sets->size(); ++i) {
    const std::string at = path + ".levelSets[" + std::to_string(i) + "]";
    const nlohmann::json& s = (*sets)[i];
    if (!s.is_object()) {
      r.Fail(at, "expected {\"last\": LEVEL, \"set\": 0 to 3}");
      continue;
    }
    r.OnlyKeys(s, at, {"last", "set"});
    const auto last = r.Int(s, at, "last", 0, 99);
    const auto set = r.Int(s, at, "set", 0, kLevelSetCount - 1);
    if (!last || !set) continue;
    // Equal last levels fail too. The entry is stored even when it fails, so the next one is
    // measured against it: last levels of 9, 4 and 6 give one error, at the 4.
    if (!out.levelSets.empty() && *last <= out.levelSets.back().last)
      r.Fail(at + ".last", "the level sets go in rising order of their last levels");
    out.levelSets.push_back({*last, *set});
  }
}

}  // namespace

GameSettingsResult ParseGameSettings(std::string_view text, const std::string& file) {
  GameSettingsResult result;
  JsonReader r(file);
  const nlohmann::json root = r.Parse(text);
  // Text that does not parse leaves no tree to check, so its errors are returned alone, without
  // complaints about a root that was never read.
  if (r.failed()) {
    result.errors = r.TakeErrors();
    return result;
  }
  GameSettings s;
  if (!root.is_object()) {
    r.Fail("", "expected an object");
  } else {
    r.OnlyKeys(root, "",
               {"delayPowerFx", "delayPowerLargeFx", "lastLevelIdBEFOREFAKE", "OPENlastLEVEL", "specialLevels",
                "templates", "sprites"});
    if (auto v = r.Number(root, "", "delayPowerFx", 0, 10)) s.delayPowerFx = static_cast<float>(*v);
    if (auto v = r.Number(root, "", "delayPowerLargeFx", 0, 10)) s.delayPowerLargeFx = static_cast<float>(*v);
    if (auto v = r.Int(root, "", "lastLevelIdBEFOREFAKE", -1, 99)) s.lastLevelIdBEFOREFAKE = *v;
    if (auto v = r.Bool(root, "", "OPENlastLEVEL")) s.OPENlastLEVEL = *v;
    ReadSpecialLevels(r, root, s.specialLevels);
    const auto t = root.find("templates");
    if (t == root.end() || !t->is_object()) {
      r.Fail("templates", "expected an object of template names");
    } else {
      for (const auto& [key, member] : kTemplates) ReadName(r, *t, "templates", key, s.*member);
      ReadNames(r, *t, "templates", "blooms", s.blooms);
      ReadNames(r, *t, "templates", "vignettes", s.vignettes);
      // The accepted keys are built from kTemplates, so a new row there is known at once, while a
      // new list such as blooms must be added here by hand.
      std::vector<std::string> known;
      for (const auto& [key, member] : kTemplates) known.push_back(key);
      known.push_back("blooms");
      known.push_back("vignettes");
      for (const auto& [key, value] : t->items())
        if (std::find(known.begin(), known.end(), key) == known.end())
          r.Fail("templates." + key, "unknown template setting");
    }
    const auto sp = root.find("sprites");
    if (sp == root.end() || !sp->is_object()) {
      r.Fail("sprites", "expected an object of sprite names");
    } else {
      for (const auto& [key, member] : kSprites) ReadName(r, *sp, "sprites", key, s.*member);
      ReadNames(r, *sp, "sprites", "grounds", s.grounds);
      for (const auto& [key, value] : sp->items()) {
        bool known = key == "grounds";
        for (const auto& [k, m] : kSprites) known = known || key == k;
        if (!known) r.Fail("sprites." + key, "unknown sprite setting");
      }
    }
  }
  // One failure anywhere holds back the whole value, so no caller gets settings in which some
  // fields were read and others kept their defaults.
  if (r.failed())
    result.errors = r.TakeErrors();
  else
    result.settings = std::move(s);
  return result;
}

GameSettingsResult LoadGameSettings(const std::filesystem::path& path) {
  return LoadContentFile<GameSettingsResult>(path, ParseGameSettings);
}

// Copies field by field, so a new setting the board reads needs a line here; without it the host
// keeps the value it had. Names kept in the manager's parts, such as splash and blooms, are left
// to ApplyGameSettings.
void ApplyBoardSettings(const GameSettings& s, LevelHostData& gm) {
  gm.delayPowerFx = s.delayPowerFx;
  gm.delayPowerLargeFx = s.delayPowerLargeFx;
  gm.specialLevels = s.specialLevels;
  gm.CrystalPrefab = s.CrystalPrefab;
  gm.CrystalSpreadPrefab = s.CrystalSpreadPrefab;
  gm.CrystalSpread0Prefab = s.CrystalSpread0Prefab;
  gm.CrystalSpread1Prefab = s.CrystalSpread1Prefab;
  gm.CrystalSpread2Prefab = s.CrystalSpread2Prefab;
  gm.WaterPrefab = s.WaterPrefab;
  gm.WaterSpreadPrefab = s.WaterSpreadPrefab;
  gm.WaterSpread0Prefab = s.WaterSpread0Prefab;
  gm.WaterSpread1Prefab = s.WaterSpread1Prefab;
  gm.WaterSpread2Prefab = s.WaterSpread2Prefab;
  gm.powerUpFlashEffect = s.powerUpFlashEffect;
  gm.waterUpFlashEffect = s.waterUpFlashEffect;
  gm.powerOn = s.powerOn;
  gm.powerOff = s.powerOff;
  gm.waterOn = s.waterOn;
  gm.waterOff = s.waterOff;
  gm.bubbleSmile = s.bubbleSmile;
  gm.bubbleCreep = s.bubbleCreep;
  gm.towerCreepPrefab = s.towerCreepPrefab;
  gm.edgeTeleportersPrefab = s.edgeTeleportersPrefab;
}

// The manager itself is passed on as the level host, so the board's share lands in the same
// object; the remaining settings go to its parts().
void ApplyGameSettings(const GameSettings& s, GameManager& gm) {
  ApplyBoardSettings(s, gm);
  gm.parts().lastLevelIdBEFOREFAKE = s.lastLevelIdBEFOREFAKE;
  gm.parts().OPENlastLEVEL = s.OPENlastLEVEL;
  gm.parts().templates.bombExplosionPrefab = s.bombExplosionPrefab;
  gm.parts().templates.splash = s.splash;
  gm.parts().templates.tint = s.tint;
  gm.parts().templates.towerDragTutorial = s.towerDragTutorial;
  gm.parts().templates.creepedUIPrefab = s.creepedUIPrefab;
  // assign replaces what a list held, so applying settings again does not lengthen it, and each
  // name keeps its place, which is its level set.
  gm.parts().templates.blooms.assign(s.blooms.begin(), s.blooms.end());
  gm.parts().templates.vignettes.assign(s.vignettes.begin(), s.vignettes.end());
  gm.parts().templates.grounds.assign(s.grounds.begin(), s.grounds.end());
}

}  // namespace sf
