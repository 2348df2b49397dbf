/*
 * Stamps log lines with a time and hands them to standard error and to the registered sinks. Log,
 * LogWarning and LogError stop at the development switch before building any text, while
 * LogException goes straight to Write. The switch, the clock and the sink list are shared by the
 * whole program.
 */
#include "platform/debug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <ctime>
#include <utility>
#include <vector>

namespace sf {

#ifdef NDEBUG
bool Debug::development_ = false;
#else
bool Debug::development_ = true;
#endif
bool Debug::stderr_ = true;

namespace {
// A function-local static is built on first use, so a sink can be added even while other files'
// globals are being initialized.
std::vector<std::pair<int, Debug::Sink>>& Sinks() {
  static std::vector<std::pair<int, Debug::Sink>> sinks;
  return sinks;
}
// Ids only count up, so a removed sink's id is not handed to a later one.
int nextSink = 1;
}  // namespace

namespace {
// The steady clock ignores changes to the system time, so they cannot skew the timings.
const auto kProgramStart = std::chrono::steady_clock::now();
}

long long Debug::MillisecondsSinceStart() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart)
      .count();
}
std::function<double()> Debug::clock_;

void Debug::SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

std::string Debug::Now() {
  using namespace std::chrono;
  if (clock_) {
    // A negative clock reading is held at zero, and the rest is rounded to the nearest
    // millisecond.
    const long long ms = std::llround(std::max(0.0, clock_()) * 1000);
    // 3661.5 seconds is 3661500 ms and prints 01:01:01:500; the hours wrap to 00 after a day.
    return fmt::format("{:02}:{:02}:{:02}:{:03}", ms / 3600000 % 24, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  }
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // time_t carries no milliseconds here, so they come from the same reading of the clock.
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return fmt::format("{:02}:{:02}:{:02}:{:03}", local.tm_hour, local.tm_min, local.tm_sec, ms);
}

void Debug::Log(std::string_view message) {
  if (development_) Write(LogLevel::Info, Now() + " : " + std::string(message));
}
void Debug::LogWarning(std::string_view message) {
  if (development_) Write(LogLevel::Warning, Now() + " : " + std::string(message));
}
void Debug::LogError(std::string_view message) {
  if (development_) Write(LogLevel::Error, Now() + " : " + std::string(message));
}
void Debug::LogException(const std::exception& e) { Write(LogLevel::Exception, std::string("Exception: ") + e.what()); }
void Debug::LogException(std::string_view what) { Write(LogLevel::Exception, "Exception: " + std::string(what)); }

int Debug::AddSink(Sink sink) {
  Sinks().emplace_back(nextSink, std::move(sink));
  return nextSink++;
}

void Debug::RemoveSink(int id) {
  std::erase_if(Sinks(), [id](const auto& s) { return s.first == id; });
}

void Debug::Write(LogLevel level, const std::string& line) {
  if (stderr_) std::fprintf(stderr, "%s\n", line.c_str());
  // A sink may remove itself while being called; walk a copy.
  auto sinks = Sinks();
  // Because of the copy, a sink removed during this walk still gets the current line, and one
  // added during it starts with the next.
  for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace sf
