#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void ParticleSystem::Play() {
  Stop();
  for (int i = 0; i < burstCount; ++i) Emit();
  emitting_ = rate > 0 && duration > 0;
  emitted_ = 0;
  owed_ = 0;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  for (const Particle& p : live_)
    if (Node* n = p.node.get()) n->world().Destroy(n);
  live_.clear();
}

void ParticleSystem::Emit() {
  Random& rnd = world().random();
  constexpr float kTau = 6.2831853f;
  const float angle = rnd.Range(0.0f, kTau);
  const Vec2 out{std::cos(angle), std::sin(angle)};
  const Vec2 across{-out.y, out.x};
  Particle p;
  p.velocity = out * rnd.Range(speedMin, speedMax) + across * swirl;
  p.spin = rnd.Range(spinMin, spinMax);
  p.life = std::max(0.01f, rnd.Range(lifetimeMin, lifetimeMax));
  Node* n = world().CreateNode("Particle", node());
  n->SetLocalPosition({out.x * radius, out.y * radius, 0});
  n->SetLocalScale({startScale, startScale, 1});
  SpriteRenderer* r = n->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  r->color = startColor;
  p.node = n;
  live_.push_back(p);
}

void ParticleSystem::Update() {
  const float dt = world().deltaTime();
  if (emitting_) {
    emitted_ += dt;
    owed_ += rate * dt;
    while (owed_ >= 1) {
      Emit();
      owed_ -= 1;
    }
    if (emitted_ >= duration) emitting_ = false;
  }
  for (Particle& p : live_) {
    Node* n = p.node.get();
    if (!n) continue;
    p.age += dt;
    if (p.age >= p.life) {
      world().Destroy(n);
      p.node.reset();
      continue;
    }
    const float t = p.age / p.life;
    p.velocity.y -= gravity * dt;
    const Vec3 at = n->localPosition();
    n->SetLocalPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
    n->SetLocalRotation({0, 0, n->localRotation().z + p.spin * dt});
    const float s = startScale + (endScale - startScale) * t;
    n->SetLocalScale({s, s, 1});
    if (SpriteRenderer* r = n->GetComponent<SpriteRenderer>()) r->color = Color::Lerp(startColor, endColor, t);
  }
  std::erase_if(live_, [](const Particle& p) { return !p.node; });
}

}  // namespace sf
