// `sparkfield run` of the shipped game, as a player would script it: its standard output and exit status.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace sf::test {

inline std::string LevelFile(int level) {
  return std::string(SF_SOURCE_DIR) + "/levels/LVL" + std::to_string(level) + ".lvl";
}

// Runs `sparkfield run FILE --moves MOVES` with `extra` arguments; the printed text and the exit status.
inline std::string RunLevelOutput(const std::string& file, const std::string& moves, int* status,
                                  const std::string& extra = "") {
  const std::string command = std::string("SPARKFIELD_DATA='") + SF_SOURCE_DIR + "' '" + SF_BINARY + "' run '" +
                              file + "' --moves '" + moves + "' " + extra;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  *status = pclose(pipe);
  return out;
}

// The state the run prints at its end.
inline nlohmann::json RunLevel(const std::string& file, const std::string& moves, int* status,
                               const std::string& extra = "") {
  return nlohmann::json::parse(RunLevelOutput(file, moves, status, extra), nullptr, false);
}

}  // namespace sf::test
