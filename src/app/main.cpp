// Sparkfield's entry point: parses the command line and hands over to the game or a tool command.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/options.h"

namespace {

// What was printed must have arrived: a full disk or a closed pipe on standard output is a failure, not a success.
int Finish(int status) {
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout)) {
    // An earlier write's reason is gone by now; only the last one's is known.
    if (!flushed) std::fprintf(stderr, "sparkfield: cannot write to standard output: %s\n", std::strerror(errno));
    else std::fputs("sparkfield: cannot write to standard output; what was printed is incomplete\n", stderr);
    return status != 0 ? status : 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  sf::ParseResult parsed = sf::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sparkfield: %s\nTry 'sparkfield --help'.\n", parsed.error.c_str());
    return 2;
  }
  const sf::Options& o = parsed.options;
  if (o.help) {
    std::fputs(sf::UsageText().c_str(), stdout);
    return Finish(0);
  }
  if (o.version) {
    std::printf("sparkfield %s\n", SF_VERSION);
    return Finish(0);
  }
  return Finish(sf::RunApp(o));
}
