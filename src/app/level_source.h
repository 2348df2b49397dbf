// LevelSource: where a command's level comes from: a level file, a scene of the levels folder (LVL3, TITLE), or a
// level link (`sparkfield play 'http://...#level=...'`). `run`, `render` and `play` read their level through it, and
// `play` reads it again whenever the file changes.
#pragma once

#include <filesystem>
#include <string>

#include "content/level_parser.h"

namespace sf {

struct LevelSource {
  enum class Kind { File, Scene, Link };
  Kind kind = Kind::Scene;
  std::string word;             // as given
  std::filesystem::path path;   // the level file (a scene's too, when the levels folder has one)
  std::string scene;            // the scene it plays as

  // A word that names a file (or looks like one) is a file, one that holds "#level=" a link, anything else a scene.
  static LevelSource Find(const std::string& word, const std::filesystem::path& levelsDir);
  // Whether there is a level to read: a file, a link, or a scene with a file of its own.
  bool HasLevel() const { return kind == Kind::Link || !path.empty(); }
  // Reads the level (again): the level, or its errors as `check` prints them.
  LevelParseResult Read() const;
};

}  // namespace sf
