// The game's one preference: the master volume (1 sound on, 0 off), kept across runs of the app in the engine's
// key-value preferences. It lives in sf::game because sf::Prefs is the engine's store underneath it.
#pragma once

namespace sf::game {

class Prefs {
 public:
  static constexpr const char* MASTER_VOLUME_KEY = "master-volume";

  // Stores a volume in [0, 1]; anything else is refused with a log line and the stored value stays.
  static void SetMasterVolume(float volume);
  // Flushes the preferences first, then returns the stored volume, or 1 when none is stored.
  static float GetMasterVolume();
  // Writes the preferences to their file; false (and a log line) when that failed.
  static bool Save();
  static void Clear();
  static void SetDefaults();
};

}  // namespace sf::game
