#include "store/prefs.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/debug.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace sf::game {

namespace {
// Without a world there is nowhere to keep a preference; callers then see the defaults.
sf::Prefs* Store() { return World::current() ? &World::current()->prefs() : nullptr; }
}  // namespace

void Prefs::SetMasterVolume(float volume) {
  // Written as a range test that NaN fails too.
  if (!(volume >= 0 && volume <= 1)) {
    Debug::LogWarning(fmt::format("Master volume out of range [0,1], was {}", volume));
    return;
  }
  if (auto* store = Store()) store->SetFloat(MASTER_VOLUME_KEY, volume);
}

float Prefs::GetMasterVolume() {
  Save();
  auto* store = Store();
  if (!store || !store->HasKey(MASTER_VOLUME_KEY)) return 1;
  const float volume = store->GetFloat(MASTER_VOLUME_KEY, 1);
  if (volume >= 0 && volume <= 1) return volume;
  // Only a hand-edited preferences file gets here; the nearest valid volume keeps its intent (on or off).
  const float fixed = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
  Debug::LogWarning(fmt::format("Master volume in {} out of range [0,1], was {}; using {}",
                                store->file().empty() ? std::string("the preferences") : store->file().string(),
                                volume, fixed));
  return fixed;
}

bool Prefs::Save() {
  auto* store = Store();
  if (!store || store->Save()) return true;
  Debug::LogWarning("Preferences could not be written to " + store->file().string());
  return false;
}

void Prefs::Clear() {
  if (auto* store = Store()) store->DeleteAll();
}

void Prefs::SetDefaults() { SetMasterVolume(1); }

}  // namespace sf::game
