/*
 * Settles once, in Find, which kind of source a word names, and lets Read fetch the level from it
 * as often as asked.
 */
#include "app/level_source.h"

#include "content/level_link.h"

namespace sf {

LevelSource LevelSource::Find(const std::string& word, const std::filesystem::path& levelsDir) {
  LevelSource s;
  s.word = word;
  s.scene = word;
  if (LevelLink::IsLink(word)) {
    s.kind = Kind::Link;
    s.scene = "SharedLevel";
    return s;
  }
  const std::filesystem::path path(word);
  std::error_code ec;
  // The ending alone is enough: a missing foo.lvl is still a File, with foo as its scene.
  if (path.extension() == ".lvl" || std::filesystem::is_regular_file(path, ec)) {
    s.kind = Kind::File;
    s.path = path;
    s.scene = path.stem().string();
  } else if (std::filesystem::is_regular_file(levelsDir / (word + ".lvl"), ec)) {
    s.path = levelsDir / (word + ".lvl");
  }
  return s;
}

LevelParseResult LevelSource::Read() const {
  if (kind == Kind::Link) return LevelLink::Read(word);
  return LoadLevelFile(path);
}

}  // namespace sf
