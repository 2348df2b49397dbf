/*
 * Runs a particle effect from spawning to the quads that get drawn. Play restarts the effect with
 * a burst; after that Update passes frame time, whole or in fixed steps, to Simulate, which emits
 * what is due, then moves and ages every particle and drops the expired ones. Both ways of
 * emitting go through Emit, which applies the cap and the thinning before EmitOne draws the random
 * values. AppendQuads only reads the result.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

void ParticleSystem::Awake() {
  random_.Seed(seed != 0 ? seed : static_cast<uint64_t>(world().random().Range(1, 0x7fffffff)));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Clearing first gives the burst the whole of maxParticles.
  Stop(true);
  Emit(burstCount);
  emitting_ = rate > 0 && (loop || duration > 0);
  emitted_ = 0;
  emittedCount_ = 0;
  pending_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Fewer particles for a player who asked for less motion: every third one (the first of all among them).
    if (world().reducedMotion && thinned_++ % 3 != 0) continue;
    EmitOne();
  }
}

void ParticleSystem::EmitOne() {
  Random& rnd = random_;
  const float angle = rnd.Range(angleMin, angleMax) * kDegrees;
  const Vec2 out{std::cos(angle), std::sin(angle)};
  const Vec2 across{-out.y, out.x};
  Particle p;
  p.position = out * radius;
  // The braces evaluate left to right, so x is drawn before y; reordering draws changes what a
  // seed replays.
  if (box.x > 0 || box.y > 0) p.position = p.position + Vec2{rnd.Range(-0.5f, 0.5f) * box.x, rnd.Range(-0.5f, 0.5f) * box.y};
  p.velocity = out * rnd.Range(speedMin, speedMax) + across * (world().reducedMotion ? 0 : swirl);
  p.spin = rnd.Range(spinMin, spinMax);
  p.rotation = randomRotation ? rnd.Range(0.0f, 360.0f) : 0;
  // The floor keeps AppendQuads from dividing by a zero life.
  p.life = std::max(0.01f, rnd.Range(lifetimeMin, lifetimeMax));
  p.size = rnd.Range(sizeMin, sizeMax);
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  const float dt = world().deltaTime();
  if (stepRate <= 0) {
    Simulate(dt);
    return;
  }
  pending_ += dt;
  const float step = 1 / stepRate;
  // At stepRate 5, a 0.5 s frame makes two steps of 0.2 and leaves 0.1 pending.
  while (pending_ >= step) {
    pending_ -= step;
    Simulate(step);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (emitting_) {
    // Counted from the start of the emission, so rounding never loses a particle over a long run.
    emitted_ += dt;
    const double span = loop ? emitted_ : std::min(emitted_, static_cast<double>(duration));
    // The small addition lets 2.9999999 count as 3 particles, not 2.
    const auto due = static_cast<long long>(span * rate + 1e-4);
    Emit(static_cast<int>(due - emittedCount_));
    // Advances even when Emit hit the cap, so refused particles are not made up later.
    emittedCount_ = due;
    if (!loop && emitted_ + 1e-6 >= duration) emitting_ = false;
  }
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
  // it.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity = p.velocity * keep;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::AppendQuads(std::vector<ParticleQuad>& out) const {
  const Node* n = node();
  const Vec3 origin = n->position();
  const Vec3 s = n->lossyScale();
  const float turn = n->rotation().z;
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const Vec2 local = RotateZ({p.position.x * s.x, p.position.y * s.y}, turn);
    ParticleQuad q;
    q.position = {origin.x + local.x, origin.y + local.y};
    q.rotation = turn + p.rotation;
    q.scale = p.size * (startScale + (endScale - startScale) * t) * std::fabs(s.x);
    q.color = Color::Lerp(startColor, endColor, t);
    // At t = 1 the product equals `frames`, one past the last index, hence the min.
    q.frame = frames > 1 ? std::min(frames - 1, static_cast<int>(t * static_cast<float>(frames))) : 0;
    out.push_back(q);
  }
}

}  // namespace sf
