/*
 * Checks a filled-in level description for rules that span several items or tiles, and reports
 * each breach through the shared TextReader at the place where the content was written. CheckLevel
 * runs the checks one after another and a failure in one does not stop the next, so a single pass
 * can report faults of several sorts. The worm check also writes: it stores the ordered body
 * pieces in the head inside the description. The other checks only read.
 */
#include "content/level_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/level_tokens.h"
#include "presentation/scene_names.h"

namespace sf::level {

namespace {

// The pointer leads into a tile's children, so it holds only while no child is added or removed.
// `ref` names the same piece by cell and place, the form the finished chain is stored in.
struct WormPiece {
  const Worm* worm;
  ContentRef ref;
  SourceLocation where;
};

void CheckFields(const Tile& tile, TextReader& errors) {
  bool energy = false, water = false;
  for (const Content& c : tile.children) {
    // Null for every kind but the two fields, so several objects on one tile pass here. The
    // pointer also tells the message which field was repeated.
    bool* seen = c.kind() == ContentKind::EnergyField  ? &energy
                 : c.kind() == ContentKind::WaterField ? &water
                                                       : nullptr;
    if (!seen) continue;
    if (*seen)
      errors.Error(c.where.line, c.where.column,
                   CellText(tile.cell) + " already has " + (seen == &energy ? "an energy" : "a water") + " field");
    *seen = true;
  }
}

// Diagonal cells differ by 2 in sum and do not touch. With edge-loop, (0,2) and (4,2) give dx 4
// and dy 0 and count as neighbours.
bool Neighbours(Cell a, Cell b, bool edgeLoop) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx + dy == 1) return true;
  // On a wrapping board the pieces at the two ends of a row or column touch.
  return edgeLoop && ((dx == kWidth - 1 && dy == 0) || (dy == kHeight - 1 && dx == 0));
}

// Groups the pieces by worm name and judges each worm by itself: a fault skips the rest of that
// worm's checks, while the other worms are still looked at.
void CheckWorms(LevelDescription& desc, TextReader& errors) {
  const auto error = [&](SourceLocation at, std::string message) {
    errors.Error(at.line, at.column, std::move(message));
  };
  // The pieces in file order, so "the first" of two is the one written first.
  std::vector<WormPiece> all;
  for (const auto& row : desc.rows)
    for (const Tile& t : row)
      for (size_t i = 0; i < t.children.size(); ++i)
        if (const Worm* w = t.children[i].as<Worm>())
          all.push_back({w, {t.cell, static_cast<int>(i)}, t.children[i].where});
  // The walk above follows the board from the top row down, but tile lines may describe cells in
  // any order, so the pieces need sorting by written place.
  std::stable_sort(all.begin(), all.end(), [](const WormPiece& a, const WormPiece& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.where.column < b.where.column;
  });
  // Holds pointers into `all`, which must not grow from here on.
  std::map<std::string, std::vector<const WormPiece*>> byName;
  for (const WormPiece& p : all) byName[p.worm->name].push_back(&p);
  for (auto& [name, pieces] : byName) {
    const WormPiece* head = nullptr;
    std::map<int, const WormPiece*> segs;
    bool ok = true;
    for (const WormPiece* p : pieces) {
      if (p->worm->segment == 0) {
        if (head) {
          error(p->where, "worm " + name + " has a second head; the first is at " + CellText(head->ref.cell));
          ok = false;
        } else {
          head = p;
        }
      } else if (auto [it, inserted] = segs.emplace(p->worm->segment, p); !inserted) {
        error(p->where, "worm " + name + " has segment " + std::to_string(p->worm->segment) +
                            " twice; the first is at " + CellText(it->second->ref.cell));
        ok = false;
      }
    }
    if (!head) {
      error(pieces[0]->where,
            "worm " + name + " has no head: write 'worm " + name + " head' on the tile in front of segment 1");
      continue;
    }
    // Only distinct numbers are counted, so trying 1 to `count` finds a gap: segments 1, 2 and 4
    // give a count of 3, and 3 is reported.
    const int count = static_cast<int>(segs.size());
    for (int n = 1; n <= count; ++n) {
      if (!segs.count(n)) {
        error(head->where, "worm " + name + " has no segment " + std::to_string(n) +
                               ": its segments are numbered 1, 2, ... from the head");
        ok = false;
        break;
      }
    }
    if (!ok) continue;
    const WormPiece* prev = head;
    std::vector<ContentRef> chain;
    for (int n = 1; n <= count; ++n) {
      // The loop above proved that n is present; otherwise operator[] would insert a null pointer
      // here.
      const WormPiece* cur = segs[n];
      if (!Neighbours(prev->ref.cell, cur->ref.cell, desc.settings.edgeLoop)) {
        error(cur->where, "worm " + name + ": segment " + std::to_string(n) + " at " + CellText(cur->ref.cell) +
                              " is not next to " +
                              (n == 1 ? std::string("the head") : "segment " + std::to_string(n - 1)) + " at " +
                              CellText(prev->ref.cell) + "; a worm's pieces form a chain of neighbouring tiles");
        ok = false;
      }
      // The walk moves on even after a broken link, so each later pair is judged on its own.
      chain.push_back(cur->ref);
      prev = cur;
    }
    if (!ok) continue;
    // The collected pieces are const, so the head is looked up again by cell and child index in
    // the writable description.
    for (auto& row : desc.rows)
      for (Tile& t : row)
        if (t.cell == head->ref.cell)
          if (auto* w = std::get_if<Worm>(&t.children[static_cast<size_t>(head->ref.child)].value)) w->segments = chain;
  }
}

void CheckFinalStones(const LevelDescription& desc, TextReader& errors) {
  std::map<int, SourceLocation> numbered;
  const Content* finalSwitch = nullptr;
  for (const auto& row : desc.rows)
    for (const Tile& t : row)
      for (const Content& c : t.children) {
        if (const Stone* s = c.as<Stone>(); s && s->finalNumber > 0) {
          if (auto [it, inserted] = numbered.emplace(s->finalNumber, c.where); !inserted)
            errors.Error(c.where.line, c.where.column,
                         "there is already a stone final=" + std::to_string(s->finalNumber) + " at line " +
                             std::to_string(it->second.line));
        }
        if (c.kind() == ContentKind::FinalSwitch && !finalSwitch) finalSwitch = &c;
      }
  // With neither a final switch nor a numbered stone this is no final level, and nothing is
  // demanded.
  if (!finalSwitch && numbered.empty()) return;
  std::string missing;
  // Stones 1 and 3 alone make the list "2, 4".
  for (int n = 1; n <= 4; ++n)
    if (!numbered.count(n)) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
  if (missing.empty()) return;
  // Without a switch the map cannot be empty, because of the early return, so the lowest numbered
  // stone gives the place.
  const SourceLocation at = finalSwitch ? finalSwitch->where : numbered.begin()->second;
  errors.Error(at.line, at.column,
               std::string(finalSwitch ? "the final switch needs" : "the final level has") +
                   " a row of four stones, 'stone final=1' to 'final=4'; missing: " + missing);
}

// A tower flown to a tile it can never be built on would hang in the air and the level could not go on.
void CheckAutoMoveTargets(const LevelDescription& desc, TextReader& errors) {
  const Settings& s = desc.settings;
  for (size_t i = 0; i < s.autoMoveTargets.size(); ++i) {
    const auto& target = s.autoMoveTargets[i];
    if (!target) continue;
    const Tile* tile = desc.TileAt(*target);
    if (!tile) continue;
    // The first reason found is kept: once `what` is filled, the contents are no longer looked at,
    // so a hidden tile is reported as hidden whatever it holds.
    std::string what = tile->active ? "" : "is hidden";
    for (const Content& c : tile->children)
      if (what.empty() && (c.kind() == ContentKind::House || c.kind() == ContentKind::WarpSwitch ||
                           c.kind() == ContentKind::Tower || c.kind() == ContentKind::Mine))
        what = std::string("holds a ") + KindName(c.kind());
    if (!what.empty())
      errors.Error(s.autoMoveWhere[i].line, s.autoMoveWhere[i].column,
                   "auto-move target " + CellText(*target) + " of queue place " + std::to_string(i + 1) + " " + what +
                       ": a tower can never be built there");
  }
}

void CheckSettings(const LevelDescription& desc, TextReader& errors) {
  const Settings& s = desc.settings;
  if (s.loopTowers && std::all_of(s.towerPrefab.begin(), s.towerPrefab.end(), [](int k) { return k < 0; }))
    errors.Error(s.loopTowersWhere.line, s.loopTowersWhere.column,
                 "loop-towers repeats the queue, but the queue has no tower: name at least one in 'towers'");
  const std::filesystem::path path(desc.file);
  const std::optional<int> named = path.extension() == ".lvl" ? scene::LevelNumber(path.stem().string()) : std::nullopt;
  if (named && s.where.line > 0 && *named != s.level)
    errors.Error(s.where.line, s.where.column,
                 "this file is " + path.filename().string() + ", so it describes level " + std::to_string(*named) +
                     ", not level " + std::to_string(s.level));
}

}  // namespace

void CheckLevel(LevelDescription& desc, TextReader& errors) {
  for (const auto& row : desc.rows)
    for (const Tile& t : row) CheckFields(t, errors);
  CheckWorms(desc, errors);
  CheckFinalStones(desc, errors);
  CheckSettings(desc, errors);
  CheckAutoMoveTargets(desc, errors);
}

}  // namespace sf::level
