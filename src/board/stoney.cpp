#include "board/stoney.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "store/save_control.h"

namespace sf {

namespace {
constexpr int kFinalStones = 4;

bool EggFound(int level) { return level >= 0 && SaveControl::Entry(SaveControl::easterGot, level) > 0; }
}  // namespace

void Stoney::Start() {
  const LevelHost* host = LevelHost::instance.get();
  if (host && EggFound(host->currentLvl)) ShowLit();
}

void Stoney::PowerUp() {
  if (activated) return;
  activated = true;
  LevelHost::GotEaster();
  ShowLit();
}

void Stoney::ShowLit() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("lit", true);
}

void FinalLevelScript::Start() {
  const SaveControl* store = SaveControl::instance.get();
  int found = 0;
  for (int i = 0; i < kFinalStones; ++i) {
    // The eggs are recorded by the level that holds them; a level set with fewer than four eggs leaves stones dark.
    const bool listed = store && i < static_cast<int>(store->easterLevels.size());
    if (!listed || !EggFound(store->easterLevels[static_cast<size_t>(i)])) continue;
    if (i < static_cast<int>(ss.size()))
      if (Stoney* stone = ss[static_cast<size_t>(i)].get()) stone->ShowLit();
    ++found;
  }
  allDone = found == kFinalStones;
}

void StoneySwitchScript::PowerUp() {
  const FinalLevelScript* f = finalscript.get();
  if (!f || !f->allDone || activated) return;
  activated = true;
  Debug::Log("odpal animacje tutaj final, nic wiecej, moze cofac ile chce itp.");
}

}  // namespace sf
