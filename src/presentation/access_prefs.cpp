/*
 * Reads and stores the two settings through the world's preferences, with a fallback when a value
 * is missing or unusable. Both setters store, save and then call Apply, because readers such as
 * Fade use the copy held in the world.
 */
#include "presentation/access_prefs.h"

#include <iterator>

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "store/prefs.h"

namespace sf {

bool AccessPrefs::ReducedMotion(World& world) {
  const Prefs& p = world.prefs();
  return p.HasKey(REDUCED_MOTION_KEY) ? p.GetFloat(REDUCED_MOTION_KEY) > 0.5f : world.device().prefersReducedMotion;
}

void AccessPrefs::SetReducedMotion(World& world, bool on) {
  world.prefs().SetFloat(REDUCED_MOTION_KEY, on ? 1 : 0);
  game::Prefs::Save();
  Apply(world);
}

int AccessPrefs::TextSizePercent(World& world) {
  // Adding 0.5 before the cast rounds to the nearest whole percent, so 124.6 reads as 125.
  const int stored = static_cast<int>(world.prefs().GetFloat(TEXT_SIZE_KEY, 100) + 0.5f);
  for (int size : kTextSizes)
    if (size == stored) return size;
  return 100;
}

void AccessPrefs::NextTextSize(World& world) {
  const int now = TextSizePercent(world);
  // Stays in place for the last size, since the loop stops one short to keep i + 1 in range.
  int next = kTextSizes[0];
  for (size_t i = 0; i + 1 < std::size(kTextSizes); ++i)
    if (kTextSizes[i] == now) next = kTextSizes[i + 1];
  world.prefs().SetFloat(TEXT_SIZE_KEY, static_cast<float>(next));
  game::Prefs::Save();
  Apply(world);
}

void AccessPrefs::Apply(World& world) {
  world.textScale = static_cast<float>(TextSizePercent(world)) / 100;
  world.reducedMotion = ReducedMotion(world);
}

float AccessPrefs::Fade(World& world, float seconds) { return world.reducedMotion ? seconds / 3 : seconds; }

}  // namespace sf
