/*
 * Runs a self-renewing timer: each check may instantiate a particle and then schedules the next
 * check, so one call from Start keeps the chain going.
 */
#include "presentation/ground_spawner.h"

#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void GroundSpawner::SpawnParticleMaybe() {
  Random& rnd = world().random();
  if (rnd.Value() <= particleSpawnChance) SpawnParticle();
  Invoke("SpawnParticleMaybe", [this] { SpawnParticleMaybe(); }, rnd.Range(spawnFrequency.min, spawnFrequency.max));
}

void GroundSpawner::SpawnParticle() {
  if (particle.empty()) {
    Debug::Log("Ground: Missing particle game object!");
    return;
  }
  Random& rnd = world().random();
  const float x = rnd.Range(-2.5f, 2.5f);
  // The integer range excludes its maximum, so y is a whole number from -2 to 1.
  const int y = rnd.Range(-2, 2);
  Node* n = world().Instantiate(particle, node(), {x, static_cast<float>(y), 0});
  if (!n) return;
  // By the same rule idleid is 0 or 1.
  if (Animator* a = n->GetComponentInChildren<Animator>(true)) a->SetInteger("idleid", rnd.Range(0, 2));
}

}  // namespace sf
