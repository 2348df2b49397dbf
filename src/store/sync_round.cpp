/*
 * Drives a round as a loop of fetch, merge and guarded write against a SyncPlace, filling in the
 * JSON report as it goes. A successful outcome carries the merged record, a failed one carries
 * words for the player. A refused write starts over from a fresh fetch; of the earlier try only
 * the report and the fact that the folder was made carry over.
 */
#include "store/sync_round.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "store/progress_merge.h"

namespace sf {

namespace {

// Entries of -1 and 0 mean nothing won or taken, so {-1, 0, 1, 3} gives 2.
int CountAbove0(const std::vector<int32_t>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](int32_t v) { return v > 0; }));
}

// Status 0 is sent to NoAnswer before this is reached. 507 is matched ahead of the general 500
// range, so 503 reads "the server failed (503)".
std::string StatusWords(long status) {
  switch (status) {
    case 401: return "the server refused the user name or password (401)";
    case 403: return "the server does not let this user write there (403)";
    case 404: return "the server has no such folder (404)";
    case 405: return "the server does not take WebDAV requests at that address (405)";
    case 409: return "the server's folder for the game could not be made (409)";
    case 423: return "the server's copy is locked (423)";
    case 507: return "the server has no room left (507)";
    default: break;
  }
  if (status >= 500) return "the server failed (" + std::to_string(status) + ")";
  return "the server answered " + std::to_string(status);
}

std::string NoAnswer(const SyncPlace& place, const SyncAnswer& a) {
  return "no answer from " + place.Describe() + ": " + (a.error.empty() ? "the connection failed" : a.error);
}

}  // namespace

nlohmann::ordered_json SummarizeProgress(const ProgressRecord& r) {
  // A list the record does not have counts as empty and shows as 0.
  return {{"levelsWon", CountAbove0(r.data.towersUsedToWin)},
          {"strawberries", CountAbove0(r.data.strawberryGot.value_or(std::vector<int32_t>{}))},
          {"warps", CountAbove0(r.data.warpGot.value_or(std::vector<int32_t>{}))},
          {"eggs", CountAbove0(r.data.easterGot.value_or(std::vector<int32_t>{}))},
          {"languageChosen", r.data.languageChosen},
          {"warpSwitchesUnlocked", r.data.warpSwitchesUnlocked},
          {"resetGeneration", r.stamps.resetGeneration}};
}

SyncOutcome RunSyncRound(SyncPlace& place, const ProgressRecord& local, int maxTries) {
  SyncOutcome out;
  auto& report = out.report;
  report["place"] = place.Describe();
  report["local"] = SummarizeProgress(local);
  report["answers"] = nlohmann::json::array();
  // Answers are kept in order: a round that had to make the folder shows GET, PUT, MKCOL, PUT.
  auto answer = [&](const char* what, const SyncAnswer& a) {
    nlohmann::ordered_json j = {{"request", what}, {"status", a.status}};
    if (!a.etag.empty()) j["etag"] = a.etag;
    if (a.status == 0) j["error"] = a.error;
    report["answers"].push_back(j);
  };
  // Drops `merged`, so a failed outcome has no record to apply.
  auto fail = [&](std::string why) {
    out.ok = false;
    out.reason = std::move(why);
    out.merged.reset();
    report["error"] = out.reason;
    return out;
  };

  std::vector<std::string> conflictsMerged;
  // The folder is made at most once a round; a later 404 or 409 from a write ends the round.
  bool madeFolder = false;
  for (int attempt = 1; attempt <= maxTries; ++attempt) {
    report["tries"] = attempt;
    const SyncAnswer got = place.Fetch();
    answer("GET", got);
    if (got.status == 0) return fail(NoAnswer(place, got));
    std::optional<ProgressRecord> remote;
    if (got.status == 200) {
      std::string error;
      remote = ReadProgressFile(got.body, &error);
      // Someone else's file, or a damaged one: it is left as it is rather than written over.
      if (!remote) return fail("the copy at " + place.Describe() + " is not a progress file this game can read (" + error + ")");
    } else if (got.status != 404) {
      return fail(StatusWords(got.status));
    }
    report["read"] = remote ? SummarizeProgress(*remote) : nlohmann::ordered_json(nullptr);

    ProgressRecord merged = remote ? MergeProgress(local, *remote) : local;
    // `merged` was just rebuilt without the conflict copies. A name kept from a refused try could
    // get a copy removed whose progress is not in this merge.
    conflictsMerged.clear();
    nlohmann::ordered_json conflicts = nlohmann::json::array();
    for (const SyncPlace::Conflict& c : place.Conflicts()) {
      std::string error;
      if (auto other = ReadProgressFile(c.bytes, &error)) {
        merged = MergeProgress(merged, *other);
        conflictsMerged.push_back(c.name);
        conflicts.push_back({{"name", c.name}, {"merged", true}});
      } else {
        conflicts.push_back({{"name", c.name}, {"merged", false}, {"error", error}});
      }
    }
    if (!conflicts.empty()) report["conflictCopies"] = conflicts;
    // Comes before the comparison, so that what is compared is the form that would be written.
    merged.Normalize();
    report["merged"] = SummarizeProgress(merged);

    // The copy already holds everything: nothing to write, and no write that could race another device.
    if (remote && *remote == merged) {
      report["written"] = nullptr;
      // The copy equals the merge, so the conflict copies add nothing to it and can go. `merged`
      // is still handed back, since this device may lack what the copy holds.
      for (const std::string& name : conflictsMerged) place.RemoveConflict(name);
      out.ok = true;
      out.merged = std::move(merged);
      return out;
    }
    // A copy without a tag cannot be guarded; it is written anyway, as every device keeps its own progress and the
    // next round merges again what a write at the same moment may have replaced.
    const std::string tag = !remote ? std::string() : got.etag.empty() ? std::string("*") : got.etag;
    // After a 404 the tag is empty, which allows only a first write: if another device made the
    // copy meanwhile, this brings a 412 and another try.
    SyncAnswer put = place.Store(WriteProgressFile(merged), tag);
    answer("PUT", put);
    if ((put.status == 404 || put.status == 409) && !madeFolder) {
      madeFolder = true;
      const SyncAnswer made = place.MakeFolder();
      answer("MKCOL", made);
      if (made.status == 0) return fail(NoAnswer(place, made));
      // MKCOL answers 405 when the folder already exists, perhaps because another device just made
      // it, so that counts as made. The repeated write's answer then replaces the first one below.
      if (made.status != 201 && made.status != 405) return fail(StatusWords(made.status));
      put = place.Store(WriteProgressFile(merged), tag);
      answer("PUT", put);
    }
    if (put.status == 412) {
      // Another device wrote in between: read its copy and merge again, after a short random pause so that two
      // devices writing in step fall out of step.
      thread_local std::minstd_rand random(std::random_device{}());
      // The ceiling doubles with each try: 20 ms after the first, 40 after the second, 320 after
      // the fifth, then 400, as 10 << 6 is 640. Capping the shift keeps a large maxTries from
      // overflowing it.
      const int ceiling = std::min(400, 10 << std::min(attempt, 6));
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, ceiling)(random)));
      continue;
    }
    if (put.status == 0) return fail(NoAnswer(place, put));
    if (put.status != 200 && put.status != 201 && put.status != 204) return fail(StatusWords(put.status));
    report["written"] = {{"status", put.status}, {"bytes", WriteProgressFile(merged).size()}};
    // Only once the write was accepted: removed sooner, their progress could be lost with a
    // refused write.
    for (const std::string& name : conflictsMerged) place.RemoveConflict(name);
    out.ok = true;
    out.merged = std::move(merged);
    return out;
  }
  return fail("the copy at " + place.Describe() + " kept changing: " + std::to_string(maxTries) +
              " writes in a row were refused (412)");
}

}  // namespace sf
