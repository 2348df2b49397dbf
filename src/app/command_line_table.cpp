/*
 * Holds the command line's wording as two constant tables and turns them into help text. One table
 * has a row per command, the other a row per option or action, tied to its command by name, with
 * the empty name standing for the game itself. UsageText lists the commands and then the game's
 * options; CommandHelpText picks one command and adds its options and actions. Both leave the
 * two-column layout to AppendEntries, which filters the table by command and kind. The tables are
 * constants, so the spans and pointers handed out stay valid for the whole run.
 */
#include "app/command_line_table.h"

#include <algorithm>

namespace sf {

namespace {

using Kind = CommandLineEntry::Kind;

// Rows print in this order, and the first gets the "Usage:" prefix. A name must be spelled as in
// kTable's first column, or that command's help lists none of its entries.
constexpr CommandInfo kCommands[] = {
    {"", "[OPTIONS]", "play the game"},
    {"check", "FILE... [OPTIONS]", "check level files (--design: and their design)"},
    {"run", "LEVEL|SCENE [OPTIONS]", "play a level (or open any scene) headless from a script"},
    {"progress", "[OPTIONS]", "print the stored progress"},
    {"solve", "[LEVEL...] [OPTIONS]", "prove levels winnable and print their shortest lines"},
    {"render", "LEVEL|FILE|LINK OUT.png [OPTIONS]", "draw a level after a line of moves, headless"},
    {"play", "FILE|LINK [OPTIONS]", "play a level file (reloaded when it changes) or a level link"},
    {"edit", "[FILE] [OPTIONS]", "make or change a level in the game's editor"},
    {"sync", "(--url URL --user NAME --password-file F | --folder DIR) [OPTIONS]",
     "one sync round with a WebDAV server or a synced folder"},
};

// The order of rows within one command is the order its help prints them. Entries are found by
// command and name together, so the same option may stand under several commands with its own help
// text, and nothing is inherited from the empty command: --seed has a row for the game, run,
// render, play and edit, but check does not take it.
constexpr CommandLineEntry kTable[] = {
    {"", Kind::Option, "--help", "", "show the usage (of a command, after it) and exit"},
    {"", Kind::Option, "--version", "", "show the version and the licence and exit"},
    {"", Kind::Option, "--dev", "", "development build behaviour (log lines, --level, F12 screenshots)"},
    {"", Kind::Option, "--data-dir", "DIR", "keep progress and preferences in DIR"},
    {"", Kind::Option, "--cloud-dir", "DIR", "the local game service's saved games (with --platform android or ios)"},
    {"", Kind::Option, "--sync-dir", "DIR", "keep the progress in step with a copy in DIR (a Syncthing or Nextcloud folder)"},
    {"", Kind::Option, "--platform", "KIND", "desktop, android or ios (switches the phone behaviours on)"},
    {"", Kind::Option, "--seed", "N", "seed the random generator"},
    {"", Kind::Option, "--fullscreen", "", "start full screen"},
    {"", Kind::Option, "--windowed", "", "start in a window"},
    {"", Kind::Option, "--level", "N", "open level N directly (development builds)"},
    {"", Kind::Option, "--scene", "NAME", "open a scene by name, e.g. Gallery (development builds)"},
    {"", Kind::Option, "--headless", "", "no window and no sound device"},
    {"", Kind::Option, "--frames", "N", "stop after N frames"},
    {"", Kind::Option, "--screenshot", "FILE", "write the last frame to FILE as PNG"},
    {"", Kind::Option, "--size", "WxH",
     "the window's first size (made smaller when the screen has less room), or the screen's size with --headless"},

    {"check", Kind::Option, "--design", "", "also warn about pieces and finds the level's design asks nothing of"},
    {"check", Kind::Option, "--strict", "", "with --design: exit 1 when any design warning is given"},

    {"run", Kind::Option, "--moves", "ACTIONS", "the actions to play, separated by ';' (below)"},
    {"run", Kind::Option, "--trace", "", "print the state after every action too"},
    {"run", Kind::Option, "--language", "ID", "play in language ID (0 English ... 12 Japanese)"},
    {"run", Kind::Option, "--platform", "KIND", "desktop, android or ios"},
    {"run", Kind::Option, "--data-dir", "DIR", "keep the run's progress in DIR (else a scratch folder)"},
    {"run", Kind::Option, "--seed", "N", "seed the random generator (1)"},
    {"run", Kind::Action, "X,Y", "", "take the next tower and drop it on cell (X, Y)"},
    {"run", Kind::Action, "drop:WX,WY", "", "the same, dropping it at a world point"},
    {"run", Kind::Action, "back", "", "take the next tower and release it over the gate"},
    {"run", Kind::Action, "undo", "", "tap the restart control"},
    {"run", Kind::Action, "undoall", "", "hold the restart control"},
    {"run", Kind::Action, "hard", "", "press the restart control hard"},
    {"run", Kind::Action, "redo", "", "redo the last turn undone"},
    {"run", Kind::Action, "key:NAME", "", "press a key (key:left, key:space, key:ctrl+z, ...)"},
    {"run", Kind::Action, "pad:NAME", "", "press a gamepad button (pad:a, pad:b, pad:x, pad:y, pad:start, pad:left, ...)"},
    {"run", Kind::Action, "ui:NAME", "", "click the interface element NAME (ui:MenuTab, ui:LevelsButton, ...)"},
    {"run", Kind::Action, "wait:S", "", "let S seconds of game time pass"},

    {"render", Kind::Option, "--moves", "ACTIONS", "play these actions first (as run's --moves)"},
    {"render", Kind::Option, "--size", "WxH", "the picture's size (1280x720)"},
    {"render", Kind::Option, "--language", "ID", "draw in language ID (0 English ... 12 Japanese)"},
    {"render", Kind::Option, "--platform", "KIND", "desktop, android or ios"},
    {"render", Kind::Option, "--seed", "N", "seed the random generator (1)"},

    {"play", Kind::Option, "--moves", "ACTIONS", "play these actions first (as run's --moves)"},
    {"play", Kind::Option, "--data-dir", "DIR", "keep the progress in DIR (else a scratch folder)"},
    {"play", Kind::Option, "--platform", "KIND", "desktop, android or ios"},
    {"play", Kind::Option, "--seed", "N", "seed the random generator"},
    {"play", Kind::Option, "--fullscreen", "", "start full screen"},
    {"play", Kind::Option, "--windowed", "", "start in a window"},
    {"play", Kind::Option, "--size", "WxH", "the window's first size"},
    {"play", Kind::Option, "--headless", "", "no window and no sound device"},
    {"play", Kind::Option, "--frames", "N", "stop after N frames"},
    {"play", Kind::Option, "--screenshot", "FILE", "write the last frame to FILE as PNG"},

    {"edit", Kind::Option, "--dev", "", "development build behaviour (log lines, F12 screenshots)"},
    {"edit", Kind::Option, "--data-dir", "DIR", "keep progress, preferences and designs in DIR"},
    {"edit", Kind::Option, "--cloud-dir", "DIR", "the local game service's saved games (phones)"},
    {"edit", Kind::Option, "--platform", "KIND", "desktop, android or ios"},
    {"edit", Kind::Option, "--seed", "N", "seed the random generator"},
    {"edit", Kind::Option, "--fullscreen", "", "start full screen"},
    {"edit", Kind::Option, "--windowed", "", "start in a window"},
    {"edit", Kind::Option, "--size", "WxH", "the window's first size"},
    {"edit", Kind::Option, "--headless", "", "no window and no sound device"},
    {"edit", Kind::Option, "--frames", "N", "stop after N frames"},
    {"edit", Kind::Option, "--screenshot", "FILE", "write the last frame to FILE as PNG"},

    {"progress", Kind::Option, "--json", "", "print it as one JSON object (with its format version)"},
    {"progress", Kind::Option, "--data-dir", "DIR", "read the progress kept in DIR"},
    {"progress", Kind::Option, "--export", "FILE", "write the progress to FILE (the save and its stamps)"},
    {"progress", Kind::Option, "--import", "FILE", "merge FILE (an exported file or a save file) in and save"},

    {"sync", Kind::Option, "--data-dir", "DIR", "the progress to sync (else the player's)"},
    {"sync", Kind::Option, "--url", "URL", "the WebDAV server's address (https, or http on loopback)"},
    {"sync", Kind::Option, "--user", "NAME", "the user name on the server"},
    {"sync", Kind::Option, "--password-file", "F", "read the (app) password from file F"},
    {"sync", Kind::Option, "--folder", "DIR", "sync with a copy in DIR instead of a server"},
    {"sync", Kind::Option, "--ca-file", "F", "also trust the certificate in F (a self-signed server's)"},
    {"sync", Kind::Option, "--accept-plain-http", "", "allow plain HTTP to a server that is not on loopback"},

    {"solve", Kind::Option, "--json", "", "one JSON object per level instead of the text"},
    {"solve", Kind::Option, "--stats", "", "the difficulty table instead of the text"},
    {"solve", Kind::Option, "--max-seconds", "S", "give up on a level after S seconds (10)"},
    {"solve", Kind::Option, "--max-towers", "N", "place at most N towers in a line (8)"},
};

// Appends one entry per matching row and leaves `out` untouched when none matches; CommandHelpText
// relies on that to leave out the actions heading.
void AppendEntries(std::string& out, std::string_view command, Kind kind) {
  for (const CommandLineEntry& e : kTable) {
    if (e.command != command || e.kind != kind) continue;
    std::string left = "  ";
    left += e.name;
    if (!e.value.empty()) left.append(" ").append(e.value);
    // The descriptions line up; a long option gets its description on the next line.
    constexpr size_t kColumn = 25;
    // The + 1 keeps at least one space before the description: a left part of 24 characters is
    // padded to 25 and stays on the line, one of 25 wraps. After a wrap, 25 spaces put the
    // description in the same column as the others. "  --moves ACTIONS" has 17 characters and gets
    // 8 spaces.
    if (left.size() + 1 > kColumn) left.append("\n").append(kColumn, ' ');
    else left.resize(kColumn, ' ');
    out.append(left).append(e.help).append("\n");
  }
}

}  // namespace

// The whole array becomes a span, so a new row needs no count changed anywhere.
std::span<const CommandInfo> Commands() { return kCommands; }
std::span<const CommandLineEntry> CommandLineTable() { return kTable; }

// Both strings must match exactly, and actions are passed over even if the name fits. The game's
// options are not tried for a command: FindOption("run", "--fullscreen") is null, and so is
// FindOption("run", "--help"), because --help is listed under the empty command. The result points
// into the table and is not the caller's to free.
const CommandLineEntry* FindOption(std::string_view command, std::string_view name) {
  const auto* it = std::find_if(std::begin(kTable), std::end(kTable), [&](const CommandLineEntry& e) {
    return e.kind == Kind::Option && e.command == command && e.name == name;
  });
  return it == std::end(kTable) ? nullptr : it;
}

std::string UsageText() {
  std::string out;
  bool first = true;
  for (const CommandInfo& c : kCommands) {
    // Both prefixes are 17 characters wide, so the command names line up below each other.
    std::string line = first ? "Usage: sparkfield" : "       sparkfield";
    if (!c.name.empty()) line.append(" ").append(c.name);
    line.append(" ").append(c.synopsis);
    // Summaries start at column 47, or two spaces after a synopsis too long for that. The check
    // line is 41 characters and is padded to 47; the render line is 58, so its summary starts at
    // 60.
    line.resize(std::max<size_t>(line.size() + 2, 47), ' ');
    out += line + std::string(c.summary) + "\n";
    first = false;
  }
  out += "\nOptions:\n";
  // The empty command picks the game's own options only; those of the commands are left to their
  // own help.
  AppendEntries(out, "", Kind::Option);
  out += "\n'sparkfield COMMAND --help' shows a command's own options.\n";
  return out;
}

std::string CommandHelpText(std::string_view command) {
  const auto* info = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandInfo& c) { return c.name == command; });
  // The empty name needs its own test, because it does match the first row of kCommands and would
  // otherwise print a command help without a command.
  if (command.empty() || info == std::end(kCommands)) return UsageText();
  std::string out = "Usage: sparkfield " + std::string(command) + " " + std::string(info->synopsis) + "\n" +
                    "  " + std::string(info->summary) + "\n";
  std::string options;
  AppendEntries(options, command, Kind::Option);
  // The --help line is written out here because the table has it only under the empty command. Its
  // spaces are set by hand to the column AppendEntries uses, so a change of that column must be
  // made here too. It also means the heading has a line below it for a command without options.
  out += "\nOptions:\n" + options + "  --help                 show this text and exit\n";
  // Collected in a string of its own first, so that the heading appears only when the command has
  // actions; in the table only run does.
  std::string actions;
  AppendEntries(actions, command, Kind::Action);
  if (!actions.empty()) out += "\nActions (for --moves, separated by ';'):\n" + actions;
  return out;
}

}  // namespace sf
