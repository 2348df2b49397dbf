// The browser's side of the progress sync, for the page's Sync dialog (web_sync.js), which talks to the server with
// fetch: the progress as the sync file, the merge of a server's copy with it (the one merge of the desktop), and
// taking a merged or imported file in. A frame hook tells the page after every save so that it syncs again.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "app/web_sync.h"
#include "platform/world.h"
#include "store/progress_merge.h"
#include "store/save_control.h"
#include "store/sync_round.h"

namespace sf {

namespace {

char* Give(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

char* GiveJson(const nlohmann::ordered_json& j) { return Give(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)); }

}  // namespace

void StartWebSync(World& world) {
  auto last = std::make_shared<int>(-1);
  world.AddFrameHook([last] {
    SaveControl* store = SaveControl::instance.get();
    if (!store || !store->loaded) return;
    if (*last == store->saveCount()) return;
    const bool first = *last < 0;
    *last = store->saveCount();
    if (first) EM_ASM({ if (Module.sfSync) Module.sfSync.start(); });
    else EM_ASM({ if (Module.sfSync) Module.sfSync.saved(); });
  });
}

}  // namespace sf

using sf::GiveJson;

extern "C" {

// The progress as the sync file (export writes it).
EMSCRIPTEN_KEEPALIVE char* sf_web_sync_local() {
  sf::SaveControl* store = sf::SaveControl::instance.get();
  return sf::Give(store ? sf::WriteProgressFile(store->Record()) : std::string());
}

// {"ok", "merged": the file to write, "write": whether the server's copy lacks anything, "read", "summary"}.
EMSCRIPTEN_KEEPALIVE char* sf_web_sync_merge(const char* remoteText) {
  nlohmann::ordered_json out;
  sf::SaveControl* store = sf::SaveControl::instance.get();
  if (!store) return GiveJson({{"ok", false}, {"error", "the game has not started"}});
  const sf::ProgressRecord local = store->Record();
  const std::string remoteBytes = remoteText ? remoteText : "";
  sf::ProgressRecord merged = local;
  std::optional<sf::ProgressRecord> remote;
  if (!remoteBytes.empty()) {
    std::string error;
    remote = sf::ReadProgressFile(remoteBytes, &error);
    if (!remote) return GiveJson({{"ok", false}, {"error", "the server's copy is not a progress file this game can read (" + error + ")"}});
    merged = sf::MergeProgress(local, *remote);
  }
  merged.Normalize();
  out["ok"] = true;
  out["write"] = !remote || !(*remote == merged);
  out["merged"] = sf::WriteProgressFile(merged);
  out["read"] = remote ? sf::SummarizeProgress(*remote) : nlohmann::ordered_json(nullptr);
  out["summary"] = sf::SummarizeProgress(merged);
  return GiveJson(out);
}

// Takes a merged, exported or plain save file in: {"ok", "changed", "summary"} or {"ok": false, "error"}.
EMSCRIPTEN_KEEPALIVE char* sf_web_sync_apply(const char* text) {
  sf::SaveControl* store = sf::SaveControl::instance.get();
  if (!store) return GiveJson({{"ok", false}, {"error", "the game has not started"}});
  std::string error;
  const auto record = sf::ReadProgressFile(text ? text : "", &error);
  if (!record) return GiveJson({{"ok", false}, {"error", error}});
  const bool changed = store->MergeIn(*record);
  nlohmann::ordered_json out;
  out["ok"] = true;
  out["changed"] = changed;
  out["summary"] = sf::SummarizeProgress(store->Record());
  return GiveJson(out);
}

}  // extern "C"
