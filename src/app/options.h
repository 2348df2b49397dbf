// The command line: options shared by every mode and the mode itself (the game, or a tool command).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace sf {

struct Options {
  std::string command;             // empty: the game; else "check", "run", "progress", ...
  std::vector<std::string> args;   // the command's own arguments, in order
  bool help = false, version = false;
  bool dev = false;
  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed
  std::string dataDir;
  std::string cloudDir;
  PlatformKind platform = PlatformKind::Desktop;
  uint64_t seed = 0;
  bool seedSet = false;
  std::optional<int> level;        // --level N (development builds)
  std::string scene;               // --scene NAME: open a scene by name (development builds)
  int frames = 0;                  // --frames N: stop after N frames (0: run until quit)
  std::string screenshot;          // --screenshot FILE: write the last frame as PNG
  int width = 0, height = 0;       // --size WxH: the window's first size, or the headless screen (0: default)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};

// Parses argv. Options may come before or after the command; unknown options are errors.
ParseResult ParseOptions(int argc, char** argv);
// The --version text: the program and version, the copyright and the licences (the GNU form).
std::string VersionText();

}  // namespace sf
