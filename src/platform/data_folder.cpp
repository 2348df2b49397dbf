#include "platform/data_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/system.h"

// The build names the install layout; a build without it (a tool compiled on its own) only has the environment.
#ifndef SF_DATA_FROM_BIN
#define SF_DATA_FROM_BIN ""
#endif
#ifndef SF_INSTALLED_DATA
#define SF_INSTALLED_DATA ""
#endif

namespace sf {

namespace fs = std::filesystem;

namespace {

fs::path& DataFromProgram() {
  static fs::path relative = SF_DATA_FROM_BIN;
  return relative;
}

}  // namespace

void DataFolder::SetBesideProgram(const fs::path& relative) { DataFromProgram() = relative; }

bool DataFolder::Holds(const fs::path& folder) {
  // The error_code overloads make a missing or unreadable folder count as false instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(folder / "levels", ec) && fs::is_directory(folder / "assets", ec);
}

DataFolder::Places DataFolder::ThisProgram() {
  Places p;
  if (const char* env = std::getenv(kEnvironment); env && *env) p.fromEnvironment = fs::path(env);
  if (const fs::path base = system::ProgramDirectory(); !base.empty()) {
    p.programDir = base.lexically_normal();
    if (!p.programDir.has_filename()) p.programDir = p.programDir.parent_path();
  }
  p.besideProgram = DataFromProgram();
  p.installed = SF_INSTALLED_DATA;
  // A build folder says where its source tree is in a file of its own rather than in the program, so that no build
  // path ends up in an installed binary (the install does not copy the file).
  if (!p.programDir.empty()) {
    std::ifstream marker(p.programDir / kSourceTreeFile);
    std::string source;
    if (marker && std::getline(marker, source) && !source.empty()) {
      p.buildDir = p.programDir;
      p.sourceDir = source;
    }
  }
  return p;
}

DataFolder::Lookup DataFolder::Find(const Places& places) {
  Lookup out;
  auto tryPlace = [&](const fs::path& folder, const char* why) {
    // Once a folder is found, later calls do nothing, so the order of the calls below is the order
    // of priority.
    if (folder.empty() || out.found()) return;
    const fs::path normal = folder.lexically_normal();
    const std::string line = normal.string() + " (" + why + ")";
    // Matching up to " (" compares whole paths, so "/data" is not taken for "/data2".
    for (const std::string& l : out.looked)
      if (l.rfind(normal.string() + " (", 0) == 0) return;  // the same folder by another way
    out.looked.push_back(line);
    if (Holds(normal)) out.folder = normal;
  };
  if (places.fromEnvironment) {
    tryPlace(*places.fromEnvironment, kEnvironment);
    // The override is the player's word: a wrong one is reported, not quietly replaced by another folder.
    return out;
  }
  // A relative place needs the program's folder: "/usr/bin" with "../share/game" normalizes to
  // "/usr/share/game".
  if (!places.programDir.empty() && !places.besideProgram.empty())
    tryPlace(places.besideProgram.is_absolute() ? places.besideProgram : places.programDir / places.besideProgram,
             "beside the program");
  tryPlace(places.installed, "the install prefix");
  std::error_code ec;
  // equivalent compares the folders on disk, so a symlink to the build folder matches too. If
  // either is missing it gives false, and an installed copy does not fall back to the source tree.
  if (!places.programDir.empty() && !places.buildDir.empty() &&
      fs::equivalent(places.programDir, places.buildDir, ec))
    tryPlace(places.sourceDir, "the source tree of this build");
  return out;
}

std::string DataFolder::Lookup::Message() const {
  std::string m = "cannot find the game's data (a folder holding levels/ and assets/); looked in:";
  for (const std::string& l : looked) m += "\n  " + l;
  if (looked.empty()) m += " nowhere (the program's own folder is unknown)";
  m += "\nSet " + std::string(kEnvironment) + " to the folder that holds levels/ and assets/.";
  return m;
}

}  // namespace sf
