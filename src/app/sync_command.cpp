/*
 * Runs one sync round from the command line: the arguments pick a WebDAV server or a folder, which
 * becomes a SyncPlace, and the round gets it together with the record of the local store. The
 * merged result goes back into that store, and a failure to save it turns a good round into a
 * failed one. Bad arguments end the run before any file is read or the store is opened.
 */
#include "app/sync_command.h"

#include <cstdio>
#include <memory>

#include "app/progress_command.h"
#include "platform/printable.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "store/folder_place.h"
#include "store/save_control.h"
#include "store/webdav_place.h"

namespace sf {

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr,
               "sparkfield sync: %s\n"
               "usage: sparkfield sync [--data-dir DIR] (--url URL --user NAME --password-file FILE [--ca-file FILE]\n"
               "                       [--accept-plain-http] | --folder DIR)\n",
               why.c_str());
  return 2;
}

// The password comes from a file, never from the command line, where every user of the machine could read it.
std::optional<std::string> ReadPassword(const std::string& file, std::string* error) {
  bool missing = false;
  auto text = Storage::ReadFile(file, 4096, error, &missing);
  if (!text) {
    if (missing) *error = "there is no such file";
    return std::nullopt;
  }
  // Only the first line counts, so the newline an editor adds is not part of the password:
  // "abc\r\n" gives "abc". Without a line break `end` is npos and substr takes the whole text.
  const size_t end = text->find_first_of("\r\n");
  std::string password = text->substr(0, end);
  if (password.empty()) {
    *error = "its first line is empty";
    return std::nullopt;
  }
  return password;
}

}  // namespace

int RunSyncCommand(const Options& options) {
  std::string url, user, passwordFile, folder, caFile;
  bool plainHttp = false;
  for (size_t i = 0; i < options.args.size(); ++i) {
    const std::string& a = options.args[i];
    // An option that comes last gets an empty value, which the checks after the loop treat like an
    // option not given.
    const std::string value = i + 1 < options.args.size() ? options.args[i + 1] : std::string();
    if (a == "--accept-plain-http") plainHttp = true;
    else if (a == "--url") url = value, ++i;
    else if (a == "--user") user = value, ++i;
    else if (a == "--password-file") passwordFile = value, ++i;
    else if (a == "--folder") folder = value, ++i;
    else if (a == "--ca-file") caFile = value, ++i;
    else return Usage("unexpected argument '" + a + "'");
  }
  const bool webdav = !url.empty() || !user.empty() || !passwordFile.empty();
  // Equal means both places were named or neither was: --url with --folder compares true with
  // true, no arguments false with false. Either way there is no single place to sync with.
  if (webdav == !folder.empty()) return Usage("give either --url, --user and --password-file, or --folder");

  std::unique_ptr<SyncPlace> place;
  if (webdav) {
    if (url.empty() || user.empty() || passwordFile.empty())
      return Usage("a WebDAV server needs --url, --user and --password-file");
    std::string error;
    const auto password = ReadPassword(passwordFile, &error);
    if (!password) {
      std::fprintf(stderr, "sparkfield sync: --password-file %s: %s\n", passwordFile.c_str(), error.c_str());
      return 1;
    }
    WebDavAccount account{url, user, *password, caFile, plainHttp};
    if (const std::string problem = account.Problem(); !problem.empty()) {
      // The address itself is not repeated: it may be the password that is wrong with it.
      std::fprintf(stderr, "sparkfield sync: --url: %s\n", problem.c_str());
      return 1;
    }
    place = std::make_unique<WebDavPlace>(std::move(account));
  } else {
    place = std::make_unique<FolderPlace>(folder);
  }

  World world;
  SaveControl* store = OpenProgressStore(world, options, false, "sync");
  if (!store) return 1;
  SyncOutcome outcome = RunSyncRound(*place, store->Record());
  nlohmann::ordered_json out = outcome.report;
  out["synced"] = outcome.ok;
  if (outcome.ok) {
    // `merged` is read only when the round succeeded.
    const bool changed = store->MergeIn(*outcome.merged);
    out["localChanged"] = changed;
    // Asked after MergeIn, so that a merge which could not be saved is reported as failed in the
    // JSON and in the exit code.
    if (const std::string problem = store->TakeSaveProblem(); !problem.empty()) {
      outcome.ok = false;
      outcome.reason = "the merged progress could not be saved here: " + problem;
      out["synced"] = false;
      out["error"] = outcome.reason;
    }
  } else {
    out["localChanged"] = false;
  }
  // Printed for failed rounds too, so a script gets its JSON line either way. The replace handler
  // keeps dump from throwing on text that is not valid UTF-8.
  std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  if (!outcome.ok) {
    std::fprintf(stderr, "sparkfield sync: %s; the progress here is as it was\n", outcome.reason.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sf
