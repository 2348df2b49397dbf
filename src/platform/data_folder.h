// Where the game's own data (levels/ and assets/) is found: SPARKFIELD_DATA when it is set, else beside the installed
// program (<prefix>/bin/../share/sparkfield), else the prefix it was built for, else the source tree when the program
// runs from the folder it was built in. The player's progress lives elsewhere (Storage).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sf {

class DataFolder {
 public:
  static constexpr const char* kEnvironment = "SPARKFIELD_DATA";
  // The file in a build folder that names the source tree it was built from (one line, the folder).
  static constexpr const char* kSourceTreeFile = "sparkfield-source-tree";

  // The places to try, in order. An empty path is not tried.
  struct Places {
    std::optional<std::filesystem::path> fromEnvironment;  // when set, the only place tried
    std::filesystem::path programDir;                      // the running program's folder
    std::filesystem::path besideProgram;                   // relative to programDir (absolute paths are kept)
    std::filesystem::path installed;                       // the install prefix's data folder
    std::filesystem::path buildDir;                        // the folder the program was built in ...
    std::filesystem::path sourceDir;                       // ... whose source tree holds the data then
  };

  struct Lookup {
    std::filesystem::path folder;                  // empty when no place holds the data
    std::vector<std::string> looked;               // every place tried, with why it was tried
    bool found() const { return !folder.empty(); }
    // The one message for a player when nothing was found: what is missing and every place looked at.
    std::string Message() const;
  };

  // The places of this program: the environment, where it runs from, and how it was built and installed.
  static Places ThisProgram();
  static Lookup Find(const Places& places);
  static Lookup Find() { return Find(ThisProgram()); }
  // The data's place relative to the running program's folder once installed. Each program's main names its own,
  // since the game program (libexec) need not lie as deep as bin; without it, the place from bin.
  static void SetBesideProgram(const std::filesystem::path& relative);
  // A folder counts when it holds both levels/ and assets/.
  static bool Holds(const std::filesystem::path& folder);
};

}  // namespace sf
