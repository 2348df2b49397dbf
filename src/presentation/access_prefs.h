// AccessPrefs: the player's reading and motion settings (text size 100, 125 or 150 %, reduced motion), kept in the
// preferences and applied to the world's drawing and effects. Reduced motion starts from the system's setting until
// the player picks one.
#pragma once

namespace sf {

class World;

class AccessPrefs {
 public:
  static constexpr const char* REDUCED_MOTION_KEY = "reduced-motion";
  static constexpr const char* TEXT_SIZE_KEY = "text-size";
  static constexpr int kTextSizes[] = {100, 125, 150};

  // The stored choice, else the system's wish.
  static bool ReducedMotion(World& world);
  static void SetReducedMotion(World& world, bool on);
  // 100, 125 or 150; a stored value that is none of those counts as 100.
  static int TextSizePercent(World& world);
  // The next of the three sizes, round to 100 after 150.
  static void NextTextSize(World& world);
  // Puts the settings into the world (text scale, reduced motion); at start and after every change.
  static void Apply(World& world);
  // How long a fade of `seconds` lasts for this player: a third as long with reduced motion.
  static float Fade(World& world, float seconds);
};

}  // namespace sf
