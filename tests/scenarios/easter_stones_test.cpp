// Easter-egg stones through play: a stone shows from the start that its level's egg was found, records the egg when
// power first reaches it, and the final level's switch fires once, only when the eggs of all four of its stones were
// found before the level began.
#include "board/final_level_script.h"
#include "board/stoney.h"
#include "flow/play_fixture.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

// A level with a house that is never powered, energy at (1,0) and (3,0) for the towers (which power their own tile
// and the one to the right), and `rest` (board rows 3 to 1 and tile lines).
std::string Level(int number, const std::string& top, const std::string& bottom, const std::string& lines) {
  return "level " + std::to_string(number) + "\ntowers arc arc\nboard\n  H. .. .. .. ..\n" + top + "\n  .. .. .. .. ..\n" +
         bottom + "\nend\n(0,3): house needs=W,W,W\n" + lines;
}

class EasterStones : public PlayFixture {
 protected:
  static constexpr int kEggLevels[] = {21, 22, 23, 24};
  EasterStones() {
    play.progress.easterLevels.assign(std::begin(kEggLevels), std::end(kEggLevels));
    RegisterContent();
  }
  // Opens a first level so that the progress store is live, then marks eggs as found before the next level.
  void Found(std::initializer_list<int> levels) {
    PlayText(Level(1, "  .. .. .. .. ..", "  .. .+ .. .. ..", ""));
    for (int level : levels) SaveControl::instance->easterGot.at(static_cast<size_t>(level)) = 1;
  }
  static bool Lit(const Stoney* s) { return s->GetComponent<Animator>()->GetBool("lit"); }
  std::vector<Stoney*> FinalStones() const {
    auto* f = world.FindObjectOfType<FinalLevelScript>();
    std::vector<Stoney*> out;
    if (f)
      for (const Ref<Stoney>& s : f->ss) out.push_back(s.get());
    return out;
  }
};

constexpr const char* kFired = "odpal animacje tutaj final, nic wiecej, moze cofac ile chce itp.";

TEST_F(EasterStones, TheFinalSwitchFiresOnceWhenAllFourEggsWereFound) {
  const struct {
    std::initializer_list<int> found;
    std::vector<bool> lit;
    int fired;
  } cases[] = {{{21, 22, 23, 24}, {true, true, true, true}, 1}, {{21, 23, 24}, {true, false, true, true}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fired ? "all four" : "three of four");
    Found(c.found);
    PlayText(Level(45, "  o. o. o. o. ..", "  .. .+ F. .+ ..",
                   "(0,2): stone final=1\n(1,2): stone final=2\n(2,2): stone final=3\n(3,2): stone final=4\n"
                   "(2,0): final-switch\n"));
    std::vector<bool> lit;
    for (const Stoney* s : FinalStones()) lit.push_back(Lit(s));
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(world.FindObjectOfType<FinalLevelScript>()->allDone, c.fired == 1);
    Place(1, 0);  // powers the switch
    Do("undo");
    Place(1, 0);  // and again: it fires once a visit
    Settle();
    EXPECT_EQ(Count(kFired), c.fired);
    runner.log.clear();
    for (int level : c.found) SaveControl::instance->easterGot.at(static_cast<size_t>(level)) = 0;
  }
}

TEST_F(EasterStones, AStoneShowsItsEggWasFoundAndRecordsItWhenFirstPowered) {
  Found({22});
  PlayText(Level(22, "  .. .. .. .. ..", "  .. .+ o. .+ ..", ""));
  EXPECT_TRUE(Lit(world.FindObjectOfType<Stoney>())) << "found before";
  PlayText(Level(23, "  .. .. .. .. ..", "  .. .+ o. .+ ..", ""));
  Stoney* stone = world.FindObjectOfType<Stoney>();
  EXPECT_FALSE(Lit(stone));
  Place(1, 0);
  Settle();
  EXPECT_TRUE(Lit(stone));
  EXPECT_TRUE(stone->activated);
  EXPECT_GT(SaveControl::instance->easterGot.at(23), 0) << "the egg is recorded with the level";
}

}  // namespace
}  // namespace sf::test
