/*
 * Carries the sync settings between the page's text fields and ProgressSync, and moves progress to
 * and from a file. Open fills the fields and hides the options' controls, SyncNow hands the edited
 * fields back before it starts a sync, and Back restores what was hidden. While the page is open,
 * Update refreshes the status lines about twice a second. In a browser build Open calls the web
 * page's script instead, and SyncNow does nothing.
 */
#include "presentation/sync_window.h"

#include <cstdlib>

#include "platform/http_client.h"
#include "platform/storage.h"
#include "platform/node.h"
#include "platform/text_field.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "store/nrbf_reader.h"
#include "store/progress_record.h"
#include "store/save_control.h"
#include "store/sync_round.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include "store/progress_sync.h"
#endif

namespace sf {

#ifndef __EMSCRIPTEN__
namespace {

// With position 0, rfind can match only at the start, so this is a prefix test. Loopback addresses
// need no consent.
bool NeedsPlainHttpWord(const std::string& url) {
  return url.rfind("http://", 0) == 0 && !IsLoopbackUrl(url);
}

}  // namespace
#endif

bool SyncWindow::Available() {
#ifndef __EMSCRIPTEN__
  return ProgressSync::live != nullptr;
#else
  return true;
#endif
}

bool SyncWindow::InGame() {
#ifndef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

bool SyncWindow::isOpen() const { return page && page->activeSelf(); }

void SyncWindow::Open() {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.sfSync) Module.sfSync.open(); });
#else
  ProgressSync* sync = ProgressSync::live;
  if (!sync || !page) return;
  const SyncSettings s = sync->settings();
  if (address) address->SetValue(s.url);
  if (user) user->SetValue(s.user);
  if (password) {
    password->placeholder = sync->hasPassword() || s.webdav() ? "(kept; type to change)" : "app password";
    // The field never shows a stored password. Left empty, it makes SyncNow pass no password at
    // all, which is different from passing an empty one.
    password->SetValue("");
  }
  if (folder) {
    if (sync->folderFromCommandLine()) folder->placeholder = "(--sync-dir given)";
    folder->SetValue(s.folder);
  }
  plainHttp_ = s.plainHttpAccepted;
  hidden_.clear();
  // Only controls that are active now are noted, so Back does not switch on one that was already
  // hidden before the page opened.
  for (const Ref<Node>& n : optionsContent)
    if (n && n->activeSelf()) {
      hidden_.push_back(n);
      n->SetActive(false);
    }
  page->SetActive(true);
  sinceRefresh_ = 1;
  Refresh();
#endif
}

void SyncWindow::Back() {
  if (page) page->SetActive(false);
  for (const Ref<Node>& n : hidden_)
    if (n) n->SetActive(true);
  hidden_.clear();
}

void SyncWindow::SyncNow() {
#ifndef __EMSCRIPTEN__
  ProgressSync* sync = ProgressSync::live;
  if (!sync) return;
  // Starting from the current settings lets a field that is not wired up keep its value.
  SyncSettings s = sync->settings();
  s.url = address ? address->value() : s.url;
  s.user = user ? user->value() : s.user;
  s.folder = folder ? folder->value() : s.folder;
  // Consent counts only for an address that needs it: after a yes, changing to an https address
  // still stores false.
  s.plainHttpAccepted = plainHttp_ && NeedsPlainHttpWord(s.url);
  std::optional<std::string> typed;
  if (password && !password->value().empty()) typed = password->value();
  sync->Configure(s, typed);
  if (password) {
    if (typed && s.webdav()) password->placeholder = "(kept; type to change)";
    password->SetValue("");
  }
  sync->SyncNow();
  Refresh();
#endif
}

std::filesystem::path SyncWindow::ExportFile() {
  // An unset or empty HOME falls back to the current directory.
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / "sparkfield-progress.json";
}

void SyncWindow::Say(std::string words) {
  said_ = std::move(words);
  // Seconds of unscaled time, counted down in Update; until then the message stands in place of
  // the sync state.
  saidFor_ = 6;
  Refresh();
}

void SyncWindow::Export() {
  SaveControl* store = SaveControl::instance.get();
  if (!store) return;
  std::string error;
  const auto file = ExportFile();
  if (Storage::WriteFileAtomic(file, WriteProgressFile(store->Record()), &error)) Say("Exported to " + file.string() + ".");
  else Say("Could not export to " + file.string() + ": " + error + ".");
}

void SyncWindow::Import() {
  SaveControl* store = SaveControl::instance.get();
  if (!store) return;
  const auto file = ExportFile();
  std::string error;
  bool missing = false;
  const auto bytes = Storage::ReadFile(file, kMaxSaveFileBytes, &error, &missing);
  // A file that does not exist gets its own wording; other read failures show the error text.
  if (!bytes) {
    Say("Nothing to import: " + (missing ? "there is no " + file.string() : error) + ".");
    return;
  }
  const auto other = ReadProgressFile(*bytes, &error);
  if (!other) {
    Say("Could not import " + file.string() + ": " + error + ".");
    return;
  }
  const bool changed = store->MergeIn(*other);
  // Summed up after the merge, so the message gives the totals of the combined record and not
  // those of the file.
  const auto now = SummarizeProgress(store->Record());
  Say(std::string(changed ? "Imported" : "Nothing new in") + " " + file.filename().string() + ": " +
      std::to_string(now["levelsWon"].get<int>()) + " levels won, " + std::to_string(now["strawberries"].get<int>()) +
      " strawberries now.");
}

void SyncWindow::TogglePlainHttp() {
  plainHttp_ = !plainHttp_;
  Refresh();
}

void SyncWindow::Update() {
  if (!isOpen()) return;
  sinceRefresh_ += world().unscaledDeltaTime();
  // The countdown happens inside the condition, and the frame that reaches zero clears the
  // message. The label itself changes at the next Refresh, up to half a second later. Neither
  // timer runs while the page is closed.
  if (saidFor_ > 0 && (saidFor_ -= world().unscaledDeltaTime()) <= 0) said_.clear();
  if (sinceRefresh_ >= 0.5f) Refresh();
}

void SyncWindow::Refresh() {
  sinceRefresh_ = 0;
#ifndef __EMSCRIPTEN__
  ProgressSync* sync = ProgressSync::live;
  if (!sync) return;
  if (stateLine) {
    std::string state = said_.empty() ? sync->StateText() : said_;
    if (state != stateLine->text()) stateLine->SetText(state);
  }
  if (secretLine) {
    std::string where = sync->SecretText();
    if (where != secretLine->text()) secretLine->SetText(where);
  }
  // Judged by the text in the field, not the stored settings, so the question appears or goes
  // while the player is still typing.
  const bool ask = address && NeedsPlainHttpWord(address->value());
  if (plainHttpButton) plainHttpButton->node()->SetActive(ask);
  if (plainHttpLabel) {
    const std::string words = plainHttp_ ? "Yes: send my password unencrypted over http"
                                         : "Send my password unencrypted over http?";
    if (words != plainHttpLabel->text()) plainHttpLabel->SetText(words);
  }
#endif
}

}  // namespace sf
