#include "platform/scene.h"

#include <algorithm>

#include "platform/debug.h"

namespace sf {

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, b] : builders_) out.push_back(name);
  return out;
}

std::shared_ptr<SceneLoad> SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  load->progress = 0.9f;
  pending_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto load = LoadScene(name);
  if (load) {
    load->background = true;
    load->progress = 0;
  }
  return load;
}

int SceneManager::AddLoadedCallback(LoadedCallback cb) {
  callbacks_.emplace_back(nextCallbackId_, std::move(cb));
  return nextCallbackId_++;
}

void SceneManager::RemoveLoadedCallback(int id) {
  std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

std::shared_ptr<SceneLoad> SceneManager::Advance() {
  // By frames taken, not by adding steps, and the last one lands on 0.9 exactly.
  const int frames = std::max(1, backgroundFrames);
  for (auto& load : pending_)
    if (load->background && load->progress < 0.9f) {
      const int taken = ++load->framesLoaded;
      load->progress = taken >= frames ? 0.9f : 0.9f * static_cast<float>(taken) / static_cast<float>(frames);
    }
  // Loads activate in the order they were asked for; a held one keeps the later ones waiting.
  if (pending_.empty()) return nullptr;
  auto front = pending_.front();
  if (front->progress < 0.9f || !front->allowSceneActivation) return nullptr;
  pending_.erase(pending_.begin());
  return front;
}

}  // namespace sf
