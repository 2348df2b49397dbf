// Sparkfield's entry point: parses the command line and hands over to the game or a tool command.
#include <cstdio>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  sf::ParseResult parsed = sf::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sparkfield: %s\nTry 'sparkfield --help'.\n", parsed.error.c_str());
    return 2;
  }
  const sf::Options& o = parsed.options;
  if (o.help) {
    std::fputs(sf::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("sparkfield %s\n", SF_VERSION);
    return 0;
  }
  return sf::RunApp(o);
}
