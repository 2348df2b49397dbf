#include "placement/warp_script.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"

namespace sf {

namespace {
constexpr float kJumpTime = 2.5f;
}  // namespace

void WarpScript::Start() {
  if (!sr) sr = GetComponent<SpriteRenderer>();
}

void WarpScript::JumpWarp() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("active", true);
  if (LevelHost* gm = LevelHost::instance.get()) gm->setLockRestartFor(2);
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = sr.get()) r->layer = DrawLayer::GUI;
  const int zone = warpZoneNumber;
  Invoke([zone] { LevelHost::JumpWarp(zone); }, kJumpTime);
}

}  // namespace sf
