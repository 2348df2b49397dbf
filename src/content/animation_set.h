// Animation sets: which sprite frames a node shows for the parameters its Animator holds. One text file per set in
// assets/animations/, loaded at start-up next to the sprites, so the art side can change how anything moves
// without touching the rules that set the parameters.
//
//   # comment ('#' also ends a line after a word)
//   set buildMarker                       the set's name; an Animator names it, or it is its renderer's sprite
//   renderer Body                         optional: the child (path) whose SpriteRenderer this set drives
//   clip idle  loop fps 6  frames mark:0-3 mark:2*2 -
//   clip pop   once fps 12 frames pop
//   on trigger explode -> pop then idle   a trigger plays a clip once (and, with `then`, holds another after it)
//   state PowerUpTile -> pop              while Animator::state() is PowerUpTile
//   when int state == 1 and bool warp -> idle
//   when not bool off -> idle             conditions: [not] bool NAME, int/float NAME OP NUMBER
//   otherwise -> idle                     when nothing else matches (without it: the first clip)
//
// Frames: `sprite` (all its frames in order), `sprite:N`, `sprite:A-B` (either way round, so B-A plays backwards),
// any of them followed by `*K` to hold for K frames, and `-` for nothing drawn. OP is ==, !=, <, <=, > or >=.
// `state`, `when` and `otherwise` rules are tried in file order every frame and the first that holds picks the clip;
// triggers are looked at first. Every error names the file, line and column.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content_error.h"

namespace sf {

class SpriteLibrary;

struct AnimationClip {
  std::string name;
  std::vector<std::string> frames;  // picture names ("sprite:N"); empty names draw nothing
  float fps = 10;
  bool loop = true;
  int line = 0;
  float length() const { return frames.empty() ? 0 : static_cast<float>(frames.size()) / fps; }
};

struct AnimationCondition {
  enum class Kind { Bool, Int, Float };
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
  Kind kind = Kind::Bool;
  std::string parameter;
  Op op = Op::Eq;
  float value = 1;  // bools compare with 1 (true) or 0 (`not`)
};

struct AnimationRule {
  enum class Kind { When, State, Trigger, Otherwise };
  Kind kind = Kind::When;
  std::vector<AnimationCondition> conditions;  // When: all must hold
  std::string name;                            // State: the state; Trigger: the trigger
  std::string clip;
  std::string thenClip;  // Trigger: held after the clip has played, empty for none
  int line = 0;
};

struct AnimationSet {
  std::string name;
  std::string file;
  std::string renderer;  // child path of the driven SpriteRenderer; empty for the Animator's own node
  std::vector<AnimationClip> clips;
  std::vector<AnimationRule> rules;

  const AnimationClip* FindClip(const std::string& clip) const;
};

class AnimationLibrary {
 public:
  // Parses one set; with `sprites`, every frame must name a sprite frame that exists. Refused (nothing added) on
  // error.
  std::optional<ContentError> AddSet(const std::string& text, const std::string& fileName,
                                     const SpriteLibrary* sprites = nullptr);
  // Every .txt file in the directory, in name order. Returns every error found; the sets that parsed are kept.
  std::vector<ContentError> LoadDirectory(const std::filesystem::path& dir, const SpriteLibrary* sprites = nullptr);

  const AnimationSet* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, AnimationSet> sets_;
};

}  // namespace sf
