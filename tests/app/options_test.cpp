// The command line's --size: the window's first size, or the headless screen; a bad value names itself. A tool
// command refuses the window's options instead of ignoring them.
#include <gtest/gtest.h>

#include "app/options.h"

namespace sf {
namespace {

// Feeds whole argument lists to ParseOptions and looks at the error text or the options that come
// back; nothing is started. Parse puts the program name in front, so a test writes only what
// follows it. An empty error means the line was accepted, and the tests look for a part of a
// message, not all of it.
ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "sparkfield");
  return ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

TEST(Options, SizeTakesWidthByHeight) {
  const ParseResult ok = Parse({"--headless", "--size", "1024x768"});
  EXPECT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(ok.options.width, 1024);
  EXPECT_EQ(ok.options.height, 768);
  EXPECT_EQ(Parse({}).options.width, 0) << "no size: the default";
  // A missing side, a wrong separator, a zero, a negative and plain letters are refused, but so
  // are the well-formed 12x12 and 1024x99999: a size has a lower and an upper limit.
  for (const char* bad : {"1024", "1024x", "x768", "1024*768", "0x768", "1024x99999", "-5x10", "12x12", "axb"}) {
    const ParseResult r = Parse({"--size", bad});
    EXPECT_NE(r.error.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << r.error;
    EXPECT_NE(r.error.find(bad), std::string::npos) << "names the value";
  }
  EXPECT_NE(Parse({"--size"}).error.find("needs a value"), std::string::npos);
}

TEST(Options, ACommandRefusesTheWindowsOptionsAndTakesItsOwn) {
  struct Case {
    std::vector<const char*> args;
    const char* error;  // empty: accepted
  };
  // The second case puts the option before the command word, so the refusal cannot depend on the
  // command coming first. The two --cloud-dir cases differ only in the platform.
  const Case cases[] = {
      {{"run", "LVL0", "--screenshot", "x.png"}, "the run command does not take --screenshot"},
      {{"--frames", "3", "run", "LVL0"}, "the run command does not take --frames"},
      {{"check", "--data-dir", "d", "a.lvl"}, "the check command does not take --data-dir"},
      {{"solve", "--headless"}, "the solve command does not take --headless"},
      {{"run", "LVL0", "--data-dir", "d", "--seed", "4", "--platform", "ios", "--moves", "1,0"}, ""},
      {{"progress", "--data-dir", "d"}, ""},
      {{"progress", "--export", "f.json", "--data-dir", "d"}, ""},
      {{"sync", "--folder", "f", "--data-dir", "d"}, ""},
      {{"sync", "--folder", "f", "--sync-dir", "d"}, "the sync command does not take --sync-dir"},
      {{"--cloud-dir", "c"}, "--cloud-dir is the phone's game service"},
      {{"--cloud-dir", "c", "--platform", "android"}, ""},
      {{"--headless", "--frames", "3", "--screenshot", "x.png"}, ""},
      {{"run", "--help", "--size", "20x20"}, ""},
  };
  for (const Case& c : cases) {
    const ParseResult r = Parse(c.args);
    // Reads the first character: an empty string holds just its terminating zero, which sends the
    // case to the accepted branch.
    if (*c.error) EXPECT_NE(r.error.find(c.error), std::string::npos) << c.args[0] << ": " << r.error;
    else EXPECT_TRUE(r.error.empty()) << c.args[0] << ": " << r.error;
  }
}

}  // namespace
}  // namespace sf
