/*
 * Runs the text through the grammar and then the whole-level rules, both reporting to one reader,
 * so one pass gathers both sorts of error. The rules run even on a description the grammar filled
 * only partly.
 */
#include "content/level_parser.h"

#include "content/level_checks.h"
#include "content/level_grammar.h"
#include "platform/text_reader.h"

namespace sf {

LevelParseResult ParseLevel(std::string_view text, const std::string& file) {
  TextReader reader(text, file);
  LevelDescription desc;
  desc.file = file;
  level::ReadLevel(reader, desc);
  level::CheckLevel(desc, reader);
  LevelParseResult result;
  result.errors = reader.TakeErrors();
  if (result.errors.empty()) result.level = std::move(desc);
  return result;
}

LevelParseResult LoadLevelFile(const std::filesystem::path& path) {
  return LoadContentFile<LevelParseResult>(path, ParseLevel);
}

}  // namespace sf
