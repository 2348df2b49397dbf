/*
 * Turns the command line into Options or a single error text. ParseOptions walks the words once
 * from the left: the window's options fill their own fields, the first command name is kept, and
 * the command's words and own options go to args in order. Shared options are also noted on the
 * way and held against the command's table only after the walk, since they may stand before its
 * name.
 */
#include "app/options.h"

#include "app/command_line_table.h"

#include <charconv>
#include <map>
#include <set>

namespace sf {

namespace {

// Accepts only text that is a number from end to end: "12x" stops short of the end, and an empty
// string, a leading space or a plus sign fails at once. `out` may be written even on failure, as
// 12 is for "12x".
bool ParseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Table entries without a name are passed over, so an empty argument does not count as a command.
bool IsCommand(const std::string& s) {
  for (const CommandInfo& c : Commands())
    if (!c.name.empty() && c.name == s) return true;
  return false;
}

// The options shared by the game and the commands. Those a command honours are the command's own in the table; the
// others belong to the game's window, and a command given one refuses it rather than leave the caller believing it
// took effect (a screenshot that never gets written).
bool IsSharedOption(const std::string& s) {
  static const std::set<std::string> kShared = {"--dev",   "--headless",  "--fullscreen", "--windowed", "--data-dir",
                                                "--cloud-dir", "--screenshot", "--scene", "--platform", "--seed",
                                                "--level", "--size",      "--frames"};
  return kShared.count(s) > 0;
}

}  // namespace

std::string VersionText() {
  return std::string("sparkfield ") + SF_VERSION +
         "\n"
         "Copyright (C) 2026 The Sparkfield developers\n"
         "License: the program MIT <https://opensource.org/licenses/MIT>; the art, sounds, music and levels\n"
         "CC BY 4.0 <https://creativecommons.org/licenses/by/4.0/>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  std::vector<std::string> a(argv + 1, argv + argc);
  // Moves the caller's index on, so the loop does not meet the value again as a word of its own.
  // The next word is taken whatever it looks like: `--scene --dev` asks for a scene called
  // "--dev".
  auto value = [&](size_t& i, const std::string& opt) -> std::optional<std::string> {
    if (i + 1 >= a.size()) {
      r.error = "option " + opt + " needs a value";
      return std::nullopt;
    }
    return a[++i];
  };
  std::vector<std::string> shared;  // the shared options given, in order
  for (size_t i = 0; i < a.size() && r.error.empty(); ++i) {
    const std::string& s = a[i];
    long long n = 0;
    // A shared option lands in its Options field even when a command honours it; it is not copied
    // to args.
    if (IsSharedOption(s)) shared.push_back(s);
    if (s == "--help" || s == "-h") o.help = true;
    else if (s == "--version") o.version = true;
    else if (s == "--dev") o.dev = true;
    else if (s == "--headless") o.headless = true;
    else if (s == "--fullscreen") o.fullscreen = true;
    else if (s == "--windowed") o.fullscreen = false;
    else if (s == "--data-dir") { if (auto v = value(i, s)) o.dataDir = *v; }
    else if (s == "--cloud-dir") { if (auto v = value(i, s)) o.cloudDir = *v; }
    else if (s == "--screenshot") { if (auto v = value(i, s)) o.screenshot = *v; }
    else if (s == "--scene") { if (auto v = value(i, s)) o.scene = *v; }
    else if (s == "--platform") {
      if (auto v = value(i, s)) {
        if (*v == "desktop") o.platform = PlatformKind::Desktop;
        else if (*v == "android") o.platform = PlatformKind::Android;
        else if (*v == "ios") o.platform = PlatformKind::IOS;
        else r.error = "--platform must be desktop, android or ios, not '" + *v + "'";
      }
    } else if (s == "--seed") {
      if (auto v = value(i, s)) {
        // The number passes through a signed 64-bit value, so seeds above 9223372036854775807 are
        // refused. seedSet tells a given 0 from no seed at all.
        if (!ParseInt(*v, n) || n < 0) r.error = "--seed needs a whole number of 0 or more, not '" + *v + "'";
        else { o.seed = static_cast<uint64_t>(n); o.seedSet = true; }
      }
    } else if (s == "--level") {
      if (auto v = value(i, s)) {
        if (!ParseInt(*v, n) || n < 0 || n > 99) r.error = "--level needs a level number from 0 to 99, not '" + *v + "'";
        else o.level = static_cast<int>(n);
      }
    } else if (s == "--size") {
      if (auto v = value(i, s)) {
        const size_t x = v->find('x');
        long long w = 0, h = 0;
        // Splits at the first x, so 800x600 gives 800 and 600, while 1x2x3 fails because "2x3" is
        // not a number.
        if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 16 ||
            h < 16 || w > 16384 || h > 16384)
          r.error = "--size needs WIDTHxHEIGHT, each 16 to 16384 pixels, not '" + *v + "'";
        else { o.width = static_cast<int>(w); o.height = static_cast<int>(h); }
      }
    } else if (s == "--frames") {
      if (auto v = value(i, s)) {
        if (!ParseInt(*v, n) || n < 1 || n > 100000000) r.error = "--frames needs a positive whole number, not '" + *v + "'";
        else o.frames = static_cast<int>(n);
      }
    } else if (o.command.empty() && IsCommand(s)) {
      // Only the first command name is taken here; a second one, as in `run run`, falls through
      // and becomes an argument.
      o.command = s;
    } else if (!o.command.empty() && (s.empty() || s[0] != '-' || s == "-")) {
      // An empty word and a lone "-" count as arguments, not as options.
      o.args.push_back(s);
    } else if (const CommandLineEntry* own = o.command.empty() ? nullptr : FindOption(o.command, s)) {
      // A command's own options are handed to it in order, with their values.
      o.args.push_back(s);
      if (!own->value.empty()) { if (auto v = value(i, s)) o.args.push_back(*v); }
    } else if (s.rfind("-", 0) == 0) {
      r.error = "unknown option '" + s + "'";
    } else {
      r.error = "unknown command '" + s + "'";
    }
  }
  // Skipped for --help and --version, so these still work beside an option the command does not
  // take.
  if (r.error.empty() && !o.command.empty() && !o.help && !o.version) {
    for (const std::string& s : shared)
      if (!FindOption(o.command, s)) {
        r.error = "the " + o.command + " command does not take " + s + " (it is an option of the game's window)";
        break;
      }
  }
  return r;
}

}  // namespace sf
