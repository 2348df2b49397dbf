// The game's log functions. Log, LogWarning and LogError write "HH:mm:ss:fff : message" and LogFormat writes without
// the prefix, all only in development builds; LogException always writes. Lines go to standard error and to every
// sink (tests read them through a sink).
#pragma once

#include <exception>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace sf {

enum class LogLevel { Info, Warning, Error, Exception };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  template <class... Args>
  static void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
    if (development_) Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  static void LogException(const std::exception& e);
  static void LogException(std::string_view what);
  // The local time as "HH:mm:ss:fff", or the set clock's time.
  static std::string Now();
  // Milliseconds since the program started (its first own code ran), for start-up timings in the log.
  static long long MillisecondsSinceStart();
  // Stamps lines with `seconds` (from 00:00:00:000) instead of the local time, so that a scripted run writes the same
  // lines every time; an empty clock goes back to the local time.
  static void SetClock(std::function<double()> seconds);

  static bool development() { return development_; }
  static void SetDevelopment(bool on) { development_ = on; }
  static void SetStderr(bool on) { stderr_ = on; }
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

 private:
  static void Write(LogLevel level, const std::string& line);
  static bool development_;
  static bool stderr_;
  static std::function<double()> clock_;
};

}  // namespace sf
