// Every command, option and `run` action of the command line in one table: the --help texts are made from it, the
// parser asks it which options a command takes, and a test checks the README and the manual page against it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sf {

struct CommandInfo {
  std::string_view name;      // empty: the game itself
  std::string_view synopsis;  // the usage line's arguments after "sparkfield [NAME]"
  std::string_view summary;
};

struct CommandLineEntry {
  enum class Kind { Option, Action };
  std::string_view command;  // the command that takes it; empty: the game (and the options every command shares)
  Kind kind = Kind::Option;
  std::string_view name;     // "--moves", or an action's form ("X,Y", "key:NAME")
  std::string_view value;    // the option's value ("ACTIONS"), empty when it takes none
  std::string_view help;
};

std::span<const CommandInfo> Commands();
std::span<const CommandLineEntry> CommandLineTable();
// The entry of an option `name` that `command` takes, or null.
const CommandLineEntry* FindOption(std::string_view command, std::string_view name);
// `sparkfield --help`: every command and the game's options.
std::string UsageText();
// `sparkfield COMMAND --help`: the command's usage, options and (run) actions; UsageText() for an unknown one.
std::string CommandHelpText(std::string_view command);

}  // namespace sf
