// Scenes: named builders of a scene's objects, loaded in the foreground or in the background with progress.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sf {

class World;

// A background load. `progress` rises to 0.9 and waits there while activation is held; it reaches 1 and `isDone`
// turns true in the frame the new scene is activated.
struct SceneLoad {
  std::string name;
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool background = false;
  int framesLoaded = 0;  // background frames taken so far
};

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;
  using LoadedCallback = std::function<void(const std::string& scene)>;

  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> Names() const;

  // The load completes at the end of the current frame. Unknown names are refused (logged) and return nullptr.
  std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
  // The load advances over a few frames; it activates once progress reached 0.9 and activation is allowed.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);

  const std::string& activeSceneName() const { return activeName_; }
  int activeScene() const { return activeId_; }

  // Called after every load, once the new scene's objects are made. Returns an id for RemoveLoadedCallback.
  int AddLoadedCallback(LoadedCallback cb);
  void RemoveLoadedCallback(int id);

  // A load has been asked for and has not activated yet.
  bool loading() const { return !pending_.empty(); }
  // Frames a background load takes to reach 0.9.
  int backgroundFrames = 6;
  // True while a background load is on its way to activating, which takes `backgroundFrames` frames and one more: a
  // window runs them as fast as they come. A load held back at 0.9 waits for the game, at the game's pace.
  bool loadingInBackground() const {
    for (const auto& load : pending_)
      if (load->background && (load->progress < 0.9f || load->allowSceneActivation)) return true;
    return false;
  }

 private:
  friend class World;
  // Advances pending loads; activates at most one. Returns the load to activate, if any.
  std::shared_ptr<SceneLoad> Advance();
  std::map<std::string, Builder> builders_;
  std::vector<std::shared_ptr<SceneLoad>> pending_;
  std::vector<std::pair<int, LoadedCallback>> callbacks_;
  int nextCallbackId_ = 1;
  std::string activeName_;
  int activeId_ = 0;
};

// Templates (prefabs): named builders that fill a fresh root node with children, behaviours and renderers.
class TemplateRegistry {
 public:
  using Builder = std::function<void(World&, class Node& root)>;
  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  const Builder* Get(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace sf
