#include "app/options.h"

#include <charconv>
#include <map>
#include <set>

namespace sf {

namespace {

bool ParseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

const std::set<std::string> kCommands = {"check", "run", "progress", "solve", "sync"};

// The shared options each tool command honours; the others belong to the game's window, and a command given one
// refuses it rather than leave the caller believing it took effect (a screenshot that never gets written).
const std::map<std::string, std::set<std::string>> kCommandOptions = {
    {"check", {}},
    {"solve", {}},
    {"progress", {"--data-dir"}},
    {"sync", {"--data-dir"}},
    {"run", {"--data-dir", "--platform", "--seed"}},
};

// The options shared by the game and the commands (those a command honours are in kCommandOptions).
bool IsSharedOption(const std::string& s) {
  static const std::set<std::string> kShared = {"--dev",   "--headless",  "--fullscreen", "--windowed", "--data-dir",
                                                "--cloud-dir", "--screenshot", "--scene", "--platform", "--seed",
                                                "--level", "--size",      "--frames", "--sync-dir"};
  return kShared.count(s) > 0;
}

}  // namespace

std::string UsageText() {
  return "Usage: sparkfield [OPTIONS]            play the game\n"
         "       sparkfield check FILE...        check level files\n"
         "       sparkfield run LEVEL [OPTIONS]  play a level headless from a script\n"
         "       sparkfield progress [OPTIONS]   print the stored progress as JSON\n"
         "       sparkfield solve [LEVEL...]     prove levels winnable and print their shortest lines\n"
         "       sparkfield progress --export FILE | --import FILE   write the progress to a file, merge one in\n"
         "       sparkfield sync (--url URL --user NAME --password-file F | --folder DIR) [OPTIONS]\n"
         "                                       one sync round with a WebDAV server or a synced folder\n"
         "\n"
         "Options:\n"
         "  --help                 show this text and exit\n"
         "  --version              show the version and exit\n"
         "  --dev                  development build behaviour (log lines, --level, F12 screenshots)\n"
         "  --data-dir DIR         keep progress and preferences in DIR\n"
         "  --cloud-dir DIR        the local game service's saved games (with --platform android or ios)\n"
         "  --sync-dir DIR         keep the progress in step with a copy in DIR (a Syncthing or Nextcloud folder)\n"
         "  --platform KIND        desktop, android or ios (switches the phone behaviours on)\n"
         "  --seed N               seed the random generator\n"
         "  --fullscreen           start full screen\n"
         "  --windowed             start in a window\n"
         "  --level N              open level N directly (development builds)\n"
         "  --scene NAME           open a scene by name, e.g. Gallery (development builds)\n"
         "  --headless             no window and no sound device\n"
         "  --frames N             stop after N frames\n"
         "  --screenshot FILE      write the last frame to FILE as PNG\n"
         "  --size WxH             the window's first size (made smaller when the screen has less room), or\n"
         "                         the screen's size with --headless, e.g. 1024x768\n";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  std::vector<std::string> a(argv + 1, argv + argc);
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
    if (IsSharedOption(s)) shared.push_back(s);
    if (s == "--help" || s == "-h") o.help = true;
    else if (s == "--version") o.version = true;
    else if (s == "--dev") o.dev = true;
    else if (s == "--headless") o.headless = true;
    else if (s == "--fullscreen") o.fullscreen = true;
    else if (s == "--windowed") o.fullscreen = false;
    else if (s == "--data-dir") { if (auto v = value(i, s)) o.dataDir = *v; }
    else if (s == "--cloud-dir") { if (auto v = value(i, s)) o.cloudDir = *v; }
    else if (s == "--sync-dir") { if (auto v = value(i, s)) o.syncDir = *v; }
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
    } else if (o.command.empty() && kCommands.count(s)) {
      o.command = s;
    } else if (!o.command.empty() && (s.empty() || s[0] != '-' || s == "-")) {
      o.args.push_back(s);
    } else if (!o.command.empty() && o.command == "run" &&
               (s == "--moves" || s == "--trace" || s == "--language")) {
      // The run command's own options are handed to it in order.
      o.args.push_back(s);
      if (s != "--trace") { if (auto v = value(i, s)) o.args.push_back(*v); }
    } else if (o.command == "solve" && (s == "--json" || s == "--stats" || s == "--max-seconds" || s == "--max-towers")) {
      o.args.push_back(s);
      if (s == "--max-seconds" || s == "--max-towers") { if (auto v = value(i, s)) o.args.push_back(*v); }
    } else if (o.command == "progress" && (s == "--export" || s == "--import")) {
      o.args.push_back(s);
      if (auto v = value(i, s)) o.args.push_back(*v);
    } else if (o.command == "sync" && (s == "--url" || s == "--user" || s == "--password-file" || s == "--folder" ||
                                       s == "--ca-file" || s == "--accept-plain-http")) {
      o.args.push_back(s);
      if (s != "--accept-plain-http") { if (auto v = value(i, s)) o.args.push_back(*v); }
    } else if (s.rfind("-", 0) == 0) {
      r.error = "unknown option '" + s + "'";
    } else {
      r.error = "unknown command '" + s + "'";
    }
  }
  // The desktop has no game service: its saved games would be written and never read by anything.
  if (r.error.empty() && !o.cloudDir.empty() && o.platform == PlatformKind::Desktop)
    r.error = "--cloud-dir is the phone's game service (add --platform android or ios); on the desktop, --sync-dir DIR "
              "keeps the progress in step with a synced folder";
  if (r.error.empty() && !o.command.empty() && !o.help && !o.version) {
    const std::set<std::string>& honoured = kCommandOptions.at(o.command);
    for (const std::string& s : shared)
      if (!honoured.count(s)) {
        r.error = "the " + o.command + " command does not take " + s + " (it is an option of the game's window)";
        break;
      }
  }
  return r;
}

}  // namespace sf
