/*
 * Turns the level link in the page's address into a playable level and connects the page's Edit
 * control to an editor. FromPage decodes and parses the link, GameOptions points the game at the
 * level's scene and data folder, and Register puts the level in play. Register and SetEditor may
 * come in either order, since each tells the page afresh whether editing is possible.
 */
#include "app/web_shared_level.h"

#include <emscripten.h>

#include <filesystem>

#include "content/level_link.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"

namespace sf {

namespace {

constexpr const char* kScene = "SharedLevel";
// In the page's memory (not the storage mount, which IndexedDB keeps): gone with the page.
constexpr const char* kDataDir = "/shared-level";

// Not owned: the registered object has to live as long as Edit or SetEditor can be called.
WebSharedLevel* playing = nullptr;
std::function<void(const std::string&)>& Editor() {
  static std::function<void(const std::string&)> editor;
  return editor;
}

}  // namespace

std::unique_ptr<WebSharedLevel> WebSharedLevel::FromPage(std::string* failure) {
  const std::string fragment = WebBackend::PageFragment();
  if (!LevelLink::IsLink(fragment)) return nullptr;
  const LevelLink::Decoded decoded = LevelLink::Decode(fragment);
  LevelParseResult parsed = decoded.ok() ? ParseLevel(*decoded.text, LevelLink::kName) : LevelParseResult{};
  // A link that does not decode becomes a parse error, so both kinds of failure are reported by
  // the same branch below.
  if (!decoded.ok()) parsed.errors.push_back({LevelLink::kName, 0, 0, decoded.error});
  if (!parsed.ok()) {
    *failure = "This level link cannot be played:";
    for (const ContentError& e : parsed.errors) *failure += "\n" + e.ToString();
    return nullptr;
  }
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<WebSharedLevel> shared(new WebSharedLevel());
  shared->text_ = *decoded.text;
  shared->level_ = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  std::error_code ec;
  std::filesystem::create_directories(kDataDir, ec);
  return shared;
}

Options WebSharedLevel::GameOptions(const Options& o) const {
  Options start = o;
  start.scene = kScene;
  start.dataDir = kDataDir;
  return start;
}

void WebSharedLevel::Register(World& world, const TowerKinds& kinds, std::shared_ptr<solver::HintService> hints) {
  replay_.emplace(kScene, kinds);
  replay_->Register(world, level_, std::move(hints));
  playing = this;
  sf_web_shared_level(1, Editor() ? 1 : 0);
}

void WebSharedLevel::SetEditor(std::function<void(const std::string& text)> open) {
  Editor() = std::move(open);
  if (playing) sf_web_shared_level(1, Editor() ? 1 : 0);
}

// Does nothing until a level is registered and an editor is set.
void WebSharedLevel::Edit() {
  if (playing && Editor()) Editor()(playing->text_);
}

}  // namespace sf

extern "C" EMSCRIPTEN_KEEPALIVE void sf_web_edit_shared_level() { sf::WebSharedLevel::Edit(); }
