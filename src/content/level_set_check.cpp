/*
 * Gathers facts from the level files first and then compares them with the lists in several passes
 * over the same maps, adding messages to one vector. Each file becomes a LevelFacts, filed by
 * number as an ordinary level or a warp level, or kept as the final level. The passes go from the
 * lists to the files, then from the files' contents back to the lists. That second direction also
 * fills the record of which levels lead to which warp zone, so the warp levels' own numbers can be
 * checked only after it. A file that fails to parse stays in its map marked not ok: it counts as
 * present, but nothing is concluded from its contents.
 */
#include "content/level_set_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "content/level_parser.h"
#include "presentation/scene_names.h"

namespace sf {

namespace {

namespace fs = std::filesystem;
using level::ContentKind;

// One strawberry, gate or stone and its place in the file. Strawberries and stones set only the
// place, so their zone stays 0 and isSwitch false, and neither means anything for them.
struct Found {
  level::SourceLocation where;
  int zone = 0;  // a gate's or switch's warp zone
  bool isSwitch = false;
};

// What the check needs of one level file.
struct LevelFacts {
  // Set even when the file can't be read, since messages about a broken file still need its name.
  std::string file;  // as messages name it
  bool ok = false;   // read without errors
  // Meaningful only when ok is true; a broken file leaves it 0, which must not be taken for level
  // 0.
  int number = 0;    // its `level`
  level::SourceLocation numberWhere;
  std::vector<Found> strawberries, gates, stones;
};

// Loads one level and keeps only what the set check asks about, in the order of rows, tiles and
// children, so the messages made from it follow the board. On a parse error it returns early with
// the name alone; the parser's own messages are dropped here.
LevelFacts Read(const fs::path& path) {
  LevelFacts f;
  f.file = path.string();
  const LevelParseResult r = LoadLevelFile(path);
  if (!r.ok()) return f;
  f.ok = true;
  f.number = r.level->settings.level;
  f.numberWhere = r.level->settings.where;
  for (const auto& row : r.level->rows)
    for (const level::Tile& tile : row)
      for (const level::Content& c : tile.children) switch (c.kind()) {
          case ContentKind::Strawberry: f.strawberries.push_back({c.where}); break;
          case ContentKind::WarpGate: f.gates.push_back({c.where, c.as<level::WarpGate>()->warpZoneNumber, false}); break;
          // A switch goes into the same list as the gates, because both lead to a warp zone and
          // both satisfy WarpLevels. The flag only chooses the wording of messages.
          case ContentKind::WarpSwitch:
            f.gates.push_back({c.where, c.as<level::WarpSwitch>()->warpZoneNumber, true});
            break;
          case ContentKind::Stone:
            // Numbered stones are the final level's row; a level's own egg is a stone without a number.
            if (c.as<level::Stone>()->finalNumber == 0) f.stones.push_back({c.where});
            break;
          default: break;
        }
  return f;
}

// "LVLwarp3" -> 3; nullopt for any other name.
std::optional<int> WarpZone(std::string_view stem) {
  if (!stem.starts_with(scene::kWarpPrefix)) return std::nullopt;
  // A warp level's zone reads like a level's number.
  return scene::LevelNumber(std::string(scene::kLevelPrefix) + std::string(stem.substr(scene::kWarpPrefix.size())));
}

// Builds a message about a level file, whereas messages about a list entry name the progress file
// with line and column 0.
ContentError At(const LevelFacts& f, level::SourceLocation where, std::string message) {
  return {f.file, where.line, where.column, std::move(message)};
}

bool Lists(const std::vector<int>& list, int level) { return std::find(list.begin(), list.end(), level) != list.end(); }

}  // namespace

std::vector<ContentError> CheckLevelSet(const fs::path& progressFile, const ProgressSettings& lists,
                                        int strawberryGateLevel) {
  // A bare "progress.json" has an empty parent path, which can't be iterated, so the current
  // folder is opened as ".". Only the iteration uses this form; file names in messages keep the
  // parent path as the caller gave it.
  const fs::path dir = progressFile.parent_path().empty() ? fs::path(".") : progressFile.parent_path();
  const std::string progress = progressFile.string();
  auto fileOf = [&](const std::string& scene) { return (progressFile.parent_path() / (scene + ".lvl")).string(); };

  std::map<int, LevelFacts> levels, warps;
  std::optional<LevelFacts> final;
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code passed in, a folder that can't be opened gives an empty loop instead of an
  // exception. The listed levels are then reported as having no files.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".lvl") files.push_back(e.path());
  // Directory iteration has no defined order; sorting makes the messages about broken files come
  // out the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<ContentError> broken;
  for (const fs::path& path : files) {
    const std::string stem = path.stem().string();
    // Rebuilt from the caller's path so that messages spell a present file as fileOf spells an
    // absent one: for "progress.json" the iterator gives "./LVL0.lvl", and this turns it back into
    // "LVL0.lvl".
    const fs::path named = progressFile.parent_path() / path.filename();
    std::map<int, LevelFacts>* into = nullptr;
    std::optional<int> n;
    // The condition tests whether the optional holds a value, not the number in it, so level 0 and
    // zone 0 are accepted.
    if ((n = WarpZone(stem))) {
      into = &warps;
    } else if ((n = scene::LevelNumber(stem))) {
      into = &levels;
    } else if (stem != scene::kFinal) {
      // A level file under any other name belongs to no part of the set and is not even read.
      continue;
    }
    LevelFacts facts = Read(named);
    // Must come before the move below, which empties facts.
    if (!facts.ok) broken.push_back({facts.file, 0, 0, "has errors of its own (check it alone); the set is checked without it"});
    if (into) (*into)[*n] = std::move(facts);
    else final = std::move(facts);
  }

  std::vector<ContentError> out;
  // A listed level that has a readable file, or the message for one that has none.
  auto listed = [&](const char* list, int n) -> const LevelFacts* {
    // Distinguishes three cases: no file gives a message and null, a broken file gives null
    // silently because it is already in `broken`, and a readable file gives its facts.
    auto it = levels.find(n);
    if (it == levels.end()) {
      out.push_back({progress, 0, 0,
                     std::string(list) + " lists level " + std::to_string(n) + ", but there is no " +
                         fileOf(scene::Level(n))});
      return nullptr;
    }
    return it->second.ok ? &it->second : nullptr;
  };
  // Call only after `listed` has returned a level for the same n: the lookup by levels[n] would
  // otherwise insert an empty entry, and the gap check would then take that level for present.
  auto holds = [&](const char* list, int n, bool has, const char* what) {
    if (!has)
      out.push_back({progress, 0, 0,
                     std::string(list) + " lists level " + std::to_string(n) + ", but " + levels[n].file + " holds no " +
                         what});
  };
  for (int n : lists.StrawberriesLevels)
    if (const LevelFacts* f = listed("StrawberriesLevels", n)) holds("StrawberriesLevels", n, !f->strawberries.empty(), "strawberry");
  // The gate counts the strawberries found when it is won, and is never won while one is missing: one that only a
  // later level holds could never be found in time.
  if (strawberryGateLevel >= 0)
    for (int n : lists.StrawberriesLevels)
      if (n > strawberryGateLevel)
        out.push_back({progress, 0, 0,
                       "StrawberriesLevels lists level " + std::to_string(n) + ", which comes after the strawberry gate "
                           "of level " + std::to_string(strawberryGateLevel) +
                           " (levels/game.json): the gate asks for every strawberry before it lets the player on"});
  for (int n : lists.WarpLevels)
    if (const LevelFacts* f = listed("WarpLevels", n)) holds("WarpLevels", n, !f->gates.empty(), "warp gate or warp switch");
  for (int n : lists.easterLevels)
    if (const LevelFacts* f = listed("easterLevels", n)) holds("easterLevels", n, !f->stones.empty(), "easter-egg stone");
  // An intermission level needs only to exist, so the result is ignored and just the missing-file
  // message matters.
  for (int n : lists.IntermissionLevels) listed("IntermissionLevels", n);

  // Every level up to the last one is played in turn; a gap is a missing scene. Runs of them make one message.
  for (int n = 0; n <= lists.lastLevelId; ++n) {
    // A broken file counts as present here, so it is not reported a second time as a gap.
    if (levels.count(n)) continue;
    int last = n;
    while (last + 1 <= lists.lastLevelId && !levels.count(last + 1)) ++last;
    // With lastLevelId 9 and files for 0 to 3 and 7 to 9, n stops at 4 and last runs on to 6. One
    // message covers levels 4 to 6, n jumps to 6, and the loop goes on at 7.
    const std::string first = fileOf(scene::Level(n));
    out.push_back({progress, 0, 0,
                   "lastLevelId is " + std::to_string(lists.lastLevelId) + ", but " +
                       (last == n ? "there is no " + first
                                  : "levels " + std::to_string(n) + " to " + std::to_string(last) +
                                        " have no files (" + first + " ...)")});
    n = last;
  }
  if (final && final->ok && lists.easterLevels.size() < 4)
    out.push_back({progress, 0, 0,
                   "the four stones of " + final->file + " stand for the first four easterLevels, but easterLevels lists " +
                       std::to_string(lists.easterLevels.size())});

  // What the levels hold that their lists leave out, and where their gates lead.
  std::map<int, std::set<int>> gatesTo;  // warp zone -> the levels whose gates lead there
  // Called with a number for ordinary levels and without one for warp levels and the final level.
  // Those have no place in the three lists, so only the targets of their gates are checked.
  auto contents = [&](const LevelFacts& f, std::optional<int> number) {
    if (!f.ok) return;
    const std::string lvl = number ? "level " + std::to_string(*number) : std::string("this level");
    if (number) {
      if (!Lists(lists.StrawberriesLevels, *number))
        for (const Found& s : f.strawberries)
          out.push_back(At(f, s.where, "a strawberry in " + lvl +
                                            ", which StrawberriesLevels does not list: it would never count towards the "
                                            "final gate"));
      if (!Lists(lists.WarpLevels, *number))
        for (const Found& g : f.gates)
          out.push_back(At(f, g.where, std::string(g.isSwitch ? "a warp switch" : "a warp gate") + " in " + lvl +
                                            ", which WarpLevels does not list: its warp would never count towards the "
                                            "final warp gate"));
      if (!Lists(lists.easterLevels, *number))
        for (const Found& s : f.stones)
          out.push_back(At(f, s.where, "an easter-egg stone in " + lvl +
                                            ", which easterLevels does not list: the final level would never count "
                                            "its egg"));
    }
    for (const Found& g : f.gates) {
      // Only ordinary levels are recorded as leading to a zone; a gate inside a warp level or the
      // final level does not count as the way in.
      if (number) gatesTo[g.zone].insert(*number);
      if (!warps.count(g.zone))
        out.push_back(At(f, g.where, std::string(g.isSwitch ? "warp switch" : "warp gate") + " zone=" +
                                          std::to_string(g.zone) + " leads to " + scene::Warp(g.zone) +
                                          ", but there is no " + fileOf(scene::Warp(g.zone))));
    }
  };
  // The maps run in ascending number, so level 2 is reported before level 10, although "LVL10"
  // sorts before "LVL2" as a file name.
  for (const auto& [n, f] : levels) contents(f, n);
  for (const auto& [k, f] : warps) contents(f, std::nullopt);
  if (final) contents(*final, std::nullopt);

  // A warp level keeps the number of the level whose gate leads there (the game plays it as that level).
  for (const auto& [k, f] : warps) {
    if (!f.ok) continue;
    const auto it = gatesTo.find(k);
    if (it == gatesTo.end()) {
      // The empty location is deliberate: what is missing lies in other files, so no line of this
      // one can be pointed at.
      out.push_back(At(f, {}, "no level's warp gate or switch leads to " + scene::Warp(k)));
    } else if (!it->second.count(f.number)) {
      // Gates in several levels may lead to one zone, and matching any of them is enough. If
      // levels 12 and 30 lead to zone 3 and its file says 15, the message names 12, the lowest in
      // the set.
      out.push_back(At(f, f.numberWhere,
                       scene::Warp(k) + " says level " + std::to_string(f.number) +
                           ", but the gate that leads here is in level " + std::to_string(*it->second.begin()) +
                           "; a warp level says the number of the level whose gate leads there"));
    }
  }
  // Broken files go first, since every message after them was worked out without their contents.
  out.insert(out.begin(), broken.begin(), broken.end());
  return out;
}

}  // namespace sf
