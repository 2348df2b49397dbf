// The command line's one table against what is made from it and what is written about it: the parser takes every
// option a command lists, each command's --help shows its own options and actions, and the README and the manual
// page name every one of them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line_table.h"
#include "app/options.h"

namespace sf {
namespace {

using Kind = CommandLineEntry::Kind;

// A file that cannot be opened gives an empty string, not an error, so the callers' checks on the
// text are what report it.
std::string ReadText(const std::string& path) {
  std::ostringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

// The text between a heading and the next heading of the same or a higher level.
std::string Section(const std::string& doc, const std::string& heading) {
  // The line ends on both sides make the heading match a whole line, not a mention in running text
  // or the start of a longer heading.
  const size_t at = doc.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  // Keeps the space after the hashes, so "## " has size 3 and the depth is size minus one, 2.
  const std::string level = heading.substr(0, heading.find(' ') + 1);
  size_t end = at + heading.size() + 2;
  for (;;) {
    end = doc.find("\n#", end);
    if (end == std::string::npos) break;
    // For a "##" section, a following "### " line counts 3, which is more than 2, so subsections
    // stay inside; the next "## " line ends it. The space asked for after the hashes rules out
    // lines that merely begin with '#'.
    const size_t hashes = doc.find_first_not_of('#', end + 1) - (end + 1);
    if (hashes <= level.size() - 1 && doc[end + 1 + hashes] == ' ') break;
    // Steps off this line end; otherwise find would return the same place for ever.
    ++end;
  }
  return doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The name standing as a word of its own: not the start of a longer option (--json, not --json-lines).
bool NamesWord(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    // The end of the text counts as a space, so a name in last place is found. In "--json-lines
    // --json" the first hit is followed by '-', and the search goes on to the second.
    const char after = at + name.size() < text.size() ? text[at + name.size()] : ' ';
    // The cast is needed because isalnum is undefined for negative values, which bytes of
    // non-ASCII text can be where char is signed.
    if (!std::isalnum(static_cast<unsigned char>(after)) && after != '-') return true;
  }
  return false;
}

// A manual page's source as the words a reader sees: escapes undone, the font macros' arguments joined.
std::string ManText(const std::string& source) {
  std::string out;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    // Turns \-\-size into --size, the form the table's names have. Each replacement removes a
    // backslash, so the loop ends.
    for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"})
      for (size_t at; (at = line.find(font)) != std::string::npos;) line.erase(at, std::string(font).size());
    if (line.size() > 3 && line[0] == '.' && line[3] == ' ' && std::string("BIR").find(line[1]) != std::string::npos) {
      // .BI, .IR, .BR ...: the arguments alternate fonts with nothing between them.
      // A quoted argument keeps its spaces.
      std::string joined;
      bool quoted = false;
      // Starts after the macro and its space. From .BI "--size " WxH the quotes go, the quoted
      // space stays and the one between the arguments is dropped, giving --size WxH.
      for (const char ch : line.substr(4)) {
        if (ch == '"') quoted = !quoted;
        else if (ch != ' ' || quoted) joined += ch;
      }
      line = joined;
    } else if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) {
      // These macros set the whole line in one font, so its spaces are real and stay.
      line = line.substr(3);
    }
    out += line + "\n";
  }
  return out;
}

// Gives an example value for the value name that an option shows in the table. A name with no
// entry gives "?", so a new kind of value in the table needs a sample here.
std::string Sample(std::string_view value) {
  static const std::map<std::string_view, std::string> samples = {
      {"DIR", "some/dir"}, {"KIND", "ios"},     {"N", "3"},        {"NAME", "Gallery"}, {"FILE", "x.png"},
      {"WxH", "64x48"},    {"ACTIONS", "1,0"}, {"ID", "2"},        {"S", "5"}};
  const auto it = samples.find(value);
  return it == samples.end() ? "?" : it->second;
}

// The program name goes in before the pointers are taken, since an insertion moves the strings and
// would leave argv dangling.
ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "sparkfield");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Goes through RunCommandLine as the program would. The callback stands for starting the game, so
// reaching it fails the test.
std::string HelpOf(std::vector<std::string> args) {
  args.insert(args.begin(), "sparkfield");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), [](const Options&, char**) {
    ADD_FAILURE() << "--help started the game";
    return 1;
  });
  // Must run before the next CaptureStdout, as googletest allows one capture of a stream at a
  // time.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  return out;
}

TEST(CommandLineTable, TheParserTakesEveryOptionACommandLists) {
  for (const CommandLineEntry& e : CommandLineTable()) {
    if (e.kind != Kind::Option) continue;
    std::vector<std::string> args;
    if (!e.command.empty()) args.push_back(std::string(e.command));
    // With a level given, a missing one cannot be the cause of an error.
    if (e.command == "run") args.push_back("LVL0");
    args.push_back(std::string(e.name));
    if (!e.value.empty()) args.push_back(Sample(e.value));
    const ParseResult r = Parse(args);
    EXPECT_TRUE(r.error.empty()) << e.command << " " << e.name << ": " << r.error;
  }
}

TEST(CommandLineTable, EachCommandsHelpShowsItsOwnOptionsAndActions) {
  const std::string global = HelpOf({"--help"});
  for (const CommandInfo& c : Commands()) {
    // The entry with an empty name is the program without a command, and its help is the global
    // text.
    const std::string help = c.name.empty() ? global : HelpOf({std::string(c.name), "--help"});
    if (!c.name.empty()) {
      EXPECT_NE(help, global) << c.name << " --help shows the global text";
      EXPECT_EQ(help, HelpOf({"--help", std::string(c.name)})) << "--help before the command";
      EXPECT_NE(help.find("Usage: sparkfield " + std::string(c.name)), std::string::npos) << help;
    }
    for (const CommandLineEntry& e : CommandLineTable())
      if (e.command == c.name) {
        EXPECT_TRUE(NamesWord(help, std::string(e.name))) << c.name << " --help: " << e.name;
      }
    EXPECT_NE(global.find(std::string(c.synopsis)), std::string::npos) << "--help lists " << c.name;
  }
  const std::string run = HelpOf({"run", "--help"});
  EXPECT_TRUE(NamesWord(run, "--moves"));
  EXPECT_FALSE(NamesWord(run, "--screenshot")) << "run does not take the window's options";
}

TEST(CommandLineTable, TheReadmeAndTheManualPageNameEveryOptionAndAction) {
  const std::string readme = ReadText(std::string(SF_SOURCE_DIR) + "/README.md");
  const std::string man = ManText(ReadText(std::string(SF_SOURCE_DIR) + "/dist/sparkfield.6.in"));
  const std::string commandLine = Section(readme, "## Command line");
  ASSERT_FALSE(commandLine.empty());
  // Keyed by the table's command names. The lookup below uses at(), which throws for a command
  // with no key, so a new command with entries in the table needs its section here. The global
  // part stops at the first subsection, so an option named only further down does not count.
  const std::map<std::string_view, std::string> sections = {
      {"", commandLine.substr(0, commandLine.find("\n### "))},
      {"run", Section(readme, "### Playing a level from a script: `sparkfield run`")},
      {"solve", Section(readme, "### Proving levels winnable: `sparkfield solve`")},
      {"progress", Section(readme, "### The stored progress: `sparkfield progress`")},
  };
  for (const auto& [command, text] : sections) EXPECT_FALSE(text.empty()) << "the README has no section for " << command;
  for (const CommandLineEntry& e : CommandLineTable()) {
    const std::string name(e.name);
    const std::string& text = sections.at(e.command);
    if (e.kind == Kind::Action) {
      // An action needs a table row of its own, with its name alone in the first cell or another;
      // a mention in a sentence is not enough.
      EXPECT_NE(text.find("| `" + name + "` |"), std::string::npos) << "the README's table of actions has no " << name;
      EXPECT_TRUE(NamesWord(man, name)) << "the manual page has no action " << name;
    } else {
      EXPECT_TRUE(NamesWord(text, name)) << "the README's section of '" << e.command << "' has no " << name;
      EXPECT_TRUE(NamesWord(man, name)) << "the manual page has no " << name;
    }
  }
  // A command with no entries in the table never comes up in the loop above, so the names are
  // checked separately.
  for (const CommandInfo& c : Commands())
    if (!c.name.empty()) {
      EXPECT_TRUE(NamesWord(man, "sparkfield " + std::string(c.name))) << c.name;
    }
}

}  // namespace
}  // namespace sf
