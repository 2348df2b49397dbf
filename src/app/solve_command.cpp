/*
 * Searches levels for a line of towers that wins and prints the outcome as text, as JSON lines or
 * as rows of a Markdown table. The arguments become search limits and a list of levels; an empty
 * list means each level file in the levels folder. Each level is then parsed, built into a
 * LevelModel, wrapped in a TurnModel and given to the Solver, and for JSON or the table a winnable
 * one also goes to the PlayerModel. A level that cannot be read or is not shown to be winnable
 * sets the exit code to 1, and the loop goes on with the next.
 */
#include "app/solve_command.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/level_parser.h"
#include "content/play_scenes.h"
#include "platform/data_folder.h"
#include "solver/level_model.h"
#include "solver/player_model.h"
#include "solver/solver.h"

namespace sf {

namespace {

namespace fs = std::filesystem;
using solver::SolveResult;

constexpr const char* kUsage =
    "Usage: sparkfield solve [LEVEL...] [--json] [--stats] [--max-seconds S] [--max-towers N] [--max-boards N]\n"
    "                        [--max-memory MB]\n";

// An empty levels list stands for the whole levels folder; options keeps the solver's defaults for
// limits that are not given.
struct SolveArgs {
  std::vector<std::string> levels;
  bool json = false;
  bool stats = false;
  solver::SolveOptions options;
};

// True when the whole string is one finite number. from_chars also reads "inf" and "nan", hence
// the isfinite test; an empty string, "5s" and " 5" fail too.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Options and levels may be mixed. A limit given twice keeps its last value, and a level named
// twice is solved twice. On false, error is set and out may be partly filled.
bool ParseSolveArgs(const std::vector<std::string>& args, SolveArgs& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      out.json = true;
    } else if (a == "--stats") {
      out.stats = true;
    } else if (a == "--max-seconds" || a == "--max-towers" || a == "--max-boards" || a == "--max-memory") {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // The next argument is taken as the value even if it looks like an option: "--max-towers
      // --json" fails on the number "--json".
      const std::string& v = args[++i];
      double n = 0;
      if (a == "--max-seconds") {
        if (!ParseNumber(v, n) || n <= 0 || n > 86400) {
          error = "--max-seconds needs a number of seconds above 0 (at most 86400), not '" + v + "'";
          return false;
        }
        out.options.maxSeconds = n;
      } else if (a == "--max-boards") {
        // The bounds are tested on the double before the cast, where a value out of range would be
        // undefined. Whole numbers up to 10^12 are exact in a double, so the cast loses nothing.
        if (!ParseNumber(v, n) || n < 1 || n > 1e12 || n != std::floor(n)) {
          error = "--max-boards needs a whole number of boards from 1 to 10^12, not '" + v + "'";
          return false;
        }
        out.options.maxBoards = static_cast<uint64_t>(n);
      } else if (a == "--max-memory") {
        // The shift binds tighter than the comparison, so the limit is 1048576. Fractions are
        // allowed: 1.5 becomes 1572864 bytes.
        if (!ParseNumber(v, n) || n < 1 || n > 1 << 20) {
          error = "--max-memory needs a number of megabytes from 1 to 1048576, not '" + v + "'";
          return false;
        }
        out.options.maxBytes = static_cast<size_t>(n * (1 << 20));
      } else {
        // More towers than kQueueCap are refused here, before a search starts.
        if (!ParseNumber(v, n) || n < 1 || n > solver::kQueueCap || n != std::floor(n)) {
          error = "--max-towers needs a whole number from 1 to " + std::to_string(solver::kQueueCap) + ", not '" + v + "'";
          return false;
        }
        out.options.maxTowers = static_cast<int>(n);
      }
    } else if (a.rfind("--", 0) == 0) {
      error = "unknown option '" + a + "'";
      return false;
    } else {
      // Just the prefix "--" marks an option, so an argument with a single dash is taken as a
      // level.
      out.levels.push_back(a);
    }
  }
  return true;
}

// LEVEL is a level file when it names one (or looks like one), else a scene name looked up in the levels folder.
fs::path LevelPath(const std::string& arg, const fs::path& levelsDir) {
  const fs::path path(arg);
  std::error_code ec;
  // A name ending in .lvl is taken as a path even when no such file exists, so the error from
  // loading it names what was typed.
  if (path.extension() == ".lvl" || fs::is_regular_file(path, ec)) return path;
  return levelsDir / (arg + ".lvl");
}

std::vector<std::string> AllLevels(const fs::path& levelsDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(levelsDir, ec))
    if (e.path().extension() == ".lvl") files.push_back(e.path());
  // LVL2 before LVL10: by length, then by name.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // Comparing by name alone would put LVL10 before LVL2, as '1' sorts before '2'. With the
    // length first, LVL2 has 4 characters and LVL10 has 5.
    const std::string x = a.stem().string(), y = b.stem().string();
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  std::vector<std::string> out;
  for (const fs::path& f : files) out.push_back(f.string());
  return out;
}

// Below 0.01 s the time is shown in milliseconds: 0.0042 gives "4.20 ms", 0.25 gives "0.250 s".
std::string Seconds(double s) { return s < 0.01 ? fmt::format("{:.2f} ms", s * 1000) : fmt::format("{:.3f} s", s); }

// Adds the plural s except for exactly one: "0 boards", "1 board", "2 boards".
std::string Count(uint64_t n, const char* what) { return fmt::format("{} {}{}", n, what, n == 1 ? "" : "s"); }

// A plus sign marks a count that was capped, so "500+" is not the exact number.
std::string Lines(const SolveResult& r) {
  return fmt::format("{}{}", r.winningLines, r.linesCapped ? "+" : "");
}

// With 3 winning first moves of 12 this is "25% (3 of 12)". The dash for no first moves also
// avoids a division by zero.
std::string Share(const SolveResult& r) {
  if (r.firstMoves == 0) return "-";
  return fmt::format("{:.0f}% ({} of {})", 100.0 * r.firstMovesWinning / r.firstMoves, r.firstMovesWinning, r.firstMoves);
}

// The share of random lines that win, as a percentage with the digits a small share needs.
std::string RandomShare(const SolveResult& r) {
  const double percent = 100.0 * r.randomShare;
  // The limits sit where rounding would add a digit: 9.96 would print as "10.0%" with one decimal,
  // so it is already shown as "10%", while 9.94 gives "9.9%". A share above 0 but too small for
  // two decimals is not shown as zero.
  if (percent >= 9.95) return fmt::format("{:.0f}%", percent);
  if (percent >= 0.995) return fmt::format("{:.1f}%", percent);
  if (percent >= 0.00995) return fmt::format("{:.2f}%", percent);
  return r.randomShare > 0 ? "under 0.01%" : "0%";
}

// The chances of the players who look one to four towers ahead, as "k1 k2 k3 k4" percentages.
std::string Lookahead(const solver::PlayerResult& p) {
  // Chances of 0.1, 0.2, 0.5 and 0.9 give "10% / 20% / 50% / 90%", with "(not exact)" added when
  // the player search gave up.
  std::string out;
  for (double c : p.winChance) out += fmt::format("{}{:.0f}%", out.empty() ? "" : " / ", 100.0 * c);
  return p.gaveUp ? out + " (not exact)" : out;
}

// One level as a JSON object. For a level not shown to be winnable, moves and difficulty are null,
// and the lookahead fields come from whatever p the caller passes.
nlohmann::json ToJson(const std::string& name, const std::string& file, const SolveResult& r,
                      const solver::PlayerResult& p) {
  const char* verdict = r.verdict == SolveResult::Verdict::Winnable     ? "winnable"
                        : r.verdict == SolveResult::Verdict::Unwinnable ? "unwinnable"
                                                                        : "gave-up";
  // Started as an array so that an empty line prints as [] and not as null. Each cell becomes a
  // pair [x, y].
  nlohmann::json line = nlohmann::json::array();
  for (int c : r.line) line.push_back({solver::CellX(c), solver::CellY(c)});
  return {{"level", name},
          {"file", file},
          {"winnable", r.winnable()},
          {"verdict", verdict},
          {"moves", r.winnable() ? nlohmann::json(solver::Solver::Moves(r.line)) : nlohmann::json(nullptr)},
          {"line", line},
          {"towers", r.line.size()},
          {"winningLines", r.winningLines},
          {"linesCapped", r.linesCapped},
          {"firstMoves", r.firstMoves},
          {"firstMovesWinning", r.firstMovesWinning},
          {"countsDone", r.countsDone},
          {"nodes", r.nodes},
          {"randomShare", r.randomShare},
          {"lookahead", p.winChance},
          {"lookaheadExact", !p.gaveUp},
          {"difficulty", r.winnable() ? nlohmann::json(solver::PlayerModel::Difficulty(p, r.randomShare))
                                      : nlohmann::json(nullptr)},
          {"seconds", r.seconds}};
}

// Why a search stopped before it was done: what follows "not proved" or "not counted", and the option for more.
std::pair<std::string, std::string> Stopped(const SolveResult& r, const solver::SolveOptions& o) {
  // The first text is put straight after "not proved" or "not counted", so it brings its own colon
  // or space. With a limit of 2.5 s and 5000 boards searched, the result reads "not proved: gave
  // up after 2.5 s, 5000 boards searched (--max-seconds gives it longer)".
  switch (r.stoppedBy) {
    case SolveResult::Limit::Time:
      return {fmt::format(": gave up after {} s, {} searched", o.maxSeconds, Count(r.nodes, "board")),
              "--max-seconds gives it longer"};
    case SolveResult::Limit::Boards:
      return {fmt::format(" within {}", Count(o.maxBoards, "board")), "--max-boards lets it keep more"};
    case SolveResult::Limit::Memory:
      // The memory limit is kept in bytes and divided by 2^20 to print the megabytes that
      // --max-memory takes.
      return {fmt::format(" within {}, all that {:.0f} MB holds", Count(r.nodes, "board"),
                          static_cast<double>(o.maxBytes) / (1 << 20)),
              "--max-memory gives it more"};
    case SolveResult::Limit::Stopped:
    case SolveResult::Limit::None:
      break;
  }
  return {fmt::format(": stopped after {}", Count(r.nodes, "board")), ""};
}

std::string TextLine(const std::string& name, const SolveResult& r, const solver::SolveOptions& o) {
  switch (r.verdict) {
    case SolveResult::Verdict::Winnable:
      // A win can be found and the counting of winning lines still be cut short by a limit. The
      // level is then reported as winnable, with the reason in place of the count.
      if (!r.countsDone) {
        const auto [why, more] = Stopped(r, o);
        return fmt::format("{}: winnable with {}: {}  (winning lines not counted{}; {})", name,
                           Count(r.line.size(), "tower"), solver::Solver::Moves(r.line), why, more);
      }
      return fmt::format("{}: winnable with {}: {}  ({} winning line{}; {} searched in {})", name,
                         Count(r.line.size(), "tower"), solver::Solver::Moves(r.line), Lines(r),
                         r.winningLines == 1 ? "" : "s", Count(r.nodes, "board"), Seconds(r.seconds));
    case SolveResult::Verdict::Unwinnable:
      return fmt::format("{}: cannot be won  ({} searched in {})", name, Count(r.nodes, "board"), Seconds(r.seconds));
    case SolveResult::Verdict::GaveUp:
      break;
  }
  // Reached when the search gave up: neither a win nor its absence is proved.
  const auto [why, more] = Stopped(r, o);
  return fmt::format("{}: not proved{} ({})", name, why, more);
}

}  // namespace

int RunSolveCommand(const Options& options) { return RunSolveCommand(options, std::cout, std::cerr); }

// Writes results to out and problems to err, so a caller can collect both. Returns 2 for wrong
// arguments, 1 when the content cannot be loaded or at least one level failed or was not shown to
// be winnable, else 0.
int RunSolveCommand(const Options& options, std::ostream& out, std::ostream& err) {
  SolveArgs args;
  std::string error;
  if (!ParseSolveArgs(options.args, args, error)) {
    err << "sparkfield solve: " << error << "\n" << kUsage;
    return 2;
  }
  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) {
    err << "sparkfield solve: " << data.Message() << "\n";
    return 1;
  }
  const fs::path levelsDir = data.folder / "levels";
  std::vector<ContentError> contentErrors;
  // The play content is loaded once and shared by the loop, which takes the kinds and the game's
  // rules from it.
  const auto content = LoadPlayContent(levelsDir, &contentErrors);
  if (!content) {
    for (const ContentError& e : contentErrors) err << e.ToString() << "\n";
    return 1;
  }
  if (args.levels.empty()) args.levels = AllLevels(levelsDir);

  int status = 0;
  // --json wins over --stats when both are given, so the table's head is left out then too.
  if (args.stats && !args.json)
    out << "| Level | Towers to win | Winning lines | First moves | First moves that can still win | "
           "Random lines that win | Players looking 1 / 2 / 3 / 4 ahead who win | Difficulty |\n"
        << "|---|---|---|---|---|---|---|---|\n";
  for (const std::string& arg : args.levels) {
    const fs::path path = LevelPath(arg, levelsDir);
    // The name shown is the file's name without folder and extension: "levels/LVL3.lvl" gives
    // "LVL3".
    const std::string name = path.stem().string();
    LevelParseResult parsed = LoadLevelFile(path);
    if (!parsed.ok()) {
      for (const ContentError& e : parsed.errors) err << e.ToString() << "\n";
      status = 1;
      continue;
    }
    // This can refuse a level that parsed well; error then holds the reason, and the remaining
    // levels are still solved.
    std::optional<solver::LevelModel> level = solver::LevelModel::Build(*parsed.level, content->kinds, &error);
    if (!level) {
      err << path.string() << ": the solver cannot take this level: " << error << "\n";
      status = 1;
      continue;
    }
    // Applied before the TurnModel is made from the level.
    level->PlayBy(content->game);
    const solver::TurnModel model(*level);
    const SolveResult r = solver::Solver::Solve(model, model.Start(), args.options);
    // A search that gave up counts here like a level that cannot be won, so 0 means a win was
    // found for each level solved.
    if (!r.winnable()) status = 1;
    // The players' figures only where they are asked for: they cost a few times the proof itself.
    solver::PlayerResult player;
    // For other levels player keeps its default value; the table prints dashes in its place.
    if ((args.json || args.stats) && r.winnable()) player = solver::PlayerModel::Play(model, model.Start(), args.options);
    if (args.json) {
      out << ToJson(name, path.string(), r, player).dump() << "\n";
    } else if (args.stats) {
      const std::string towers = r.winnable()                                     ? std::to_string(r.line.size())
                                 : r.verdict == SolveResult::Verdict::Unwinnable ? "cannot be won"
                                                                                 : "not proved";
      // Without finished counts the row still tells the towers or "not proved", and dashes keep
      // its eight columns.
      if (r.countsDone)
        out << fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} |\n", name, towers, Lines(r), r.firstMoves,
                           Share(r), r.winnable() ? RandomShare(r) : "-", r.winnable() ? Lookahead(player) : "-",
                           r.winnable() ? fmt::format("{}/10", solver::PlayerModel::Difficulty(player, r.randomShare))
                                        : "-");
      else
        out << fmt::format("| {} | {} | not counted | - | - | - | - | - |\n", name, towers);
    } else {
      out << TextLine(name, r, args.options) << "\n";
    }
    // Shows each result as soon as its level is done, since the next search may take long.
    out.flush();
  }
  err.flush();
  return status;
}

}  // namespace sf
