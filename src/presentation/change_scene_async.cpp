/*
 * Settles which scene to load, then loads it in a routine that reports progress each frame. Start
 * settles the name before the routine reads it. Listeners are called from a copy of the list, so
 * one added during a report first hears the next.
 */
#include "presentation/change_scene_async.h"

#include <algorithm>
#include <memory>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

void ChangeSceneAsync::SetProgress(float value) {
  progress_ = value;
  const auto listeners = onProgress;  // a listener may add listeners
  for (const auto& listener : listeners) listener(value);
}

void ChangeSceneAsync::Start() {
  UpdateSceneToLoad();
  StartRoutine(LoadMainSceneAsync());
}

void ChangeSceneAsync::UpdateSceneToLoad() {
  if (sceneToLoad != scene::kLastLevel) return;
  SaveControl* store = SaveControl::instance.get();
  int n = store ? store->LastWonLevel() : 0;
  // Every level won: the game goes round again from the first.
  if (store && n > store->lastLevelId) n = 0;
  sceneToLoad = GetSceneName(n);
  Debug::Log("Loading scene " + sceneToLoad);
}

Routine ChangeSceneAsync::LoadMainSceneAsync() {
  Debug::Log("LoadMainSceneAsync");
  if (world().device().isPhone()) co_await Wait(1);
  SceneManager& scenes = world().scenes();
  // A name the scene manager lacks falls back to level 0.
  if (!scenes.Has(sceneToLoad)) sceneToLoad = GetSceneName(0);
  std::shared_ptr<SceneLoad> load = scenes.LoadSceneAsync(sceneToLoad);
  if (!load) co_return;
  load->allowSceneActivation = false;
  while (!load->isDone) {
    SetProgress(std::min(load->progress / 0.9f, 1.0f));
    // Activation waits for progress 0.9, which has just been reported as 1; 0.45 is reported as
    // 0.5.
    load->allowSceneActivation = load->progress >= 0.9f;
    co_await NextFrame();
  }
}

}  // namespace sf
