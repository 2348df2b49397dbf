// ChangeSceneAsync: the title scene's loader. It loads the scene the player continues with in the background and
// reports its progress in [0, 1] to its listeners (a slider and a percentage label).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"
#include "presentation/scene_names.h"

namespace sf {

class ChangeSceneAsync : public Behaviour {
 public:
  std::vector<std::function<void(float)>> onProgress;
  // The scene to load; "last" stands for the level the player continues with.
  std::string sceneToLoad = scene::kMain;

  float Progress() const { return progress_; }
  // Stores the progress and tells every listener.
  void SetProgress(float value);

  // Before the first frame: settles the scene to load and starts loading it.
  void Start() override;
  void UpdateSceneToLoad();
  static std::string GetSceneName(int index) { return scene::Level(index); }

 private:
  Routine LoadMainSceneAsync();
  float progress_ = 0;
};

}  // namespace sf
