// WebSharedLevel: the page opened with a level link (#level=...). The link's level is played on progress of its own
// in the page's memory, so the player's save in the browser's storage is never touched, and a win plays it again; a
// link that does not decode, or whose level has errors, is said on the page instead. The page's Edit control hands
// the level's text to the editor once one takes levels (SetEditor); until then the page shows none.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/level_replay.h"
#include "app/options.h"

namespace sf {

class WebSharedLevel {
 public:
  // The level of the page's link; nullptr when the address holds none, or when it cannot be played, with the
  // message for the page in `failure`.
  static std::unique_ptr<WebSharedLevel> FromPage(std::string* failure);
  // The options the game starts with: the level's scene first, the progress in the page's memory.
  Options GameOptions(const Options& o) const;
  // Registers the level (StartGame's MoreScenes) and tells the page it is in play.
  void Register(World& world, const TowerKinds& kinds, std::shared_ptr<solver::HintService> hints);
  const std::string& text() const { return text_; }

  // The editor's way in: `open` is called with the level's text when the page's Edit control is pressed.
  static void SetEditor(std::function<void(const std::string& text)> open);
  // What the Edit control does.
  static void Edit();

 private:
  WebSharedLevel() = default;
  std::string text_;
  std::shared_ptr<const LevelDescription> level_;
  std::optional<LevelReplay> replay_;
};

}  // namespace sf
