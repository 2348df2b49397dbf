#include "placement/warp_script.h"

#include "flow/game_manager.h"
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
  if (GameManager* gm = GameManager::instance.get()) gm->setLockRestartFor(2);
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = sr.get()) r->layer = DrawLayer::GUI;
  const int zone = warpZoneNumber;
  Invoke([zone] { GameManager::JumpWarp(zone); }, kJumpTime);
}

}  // namespace sf
