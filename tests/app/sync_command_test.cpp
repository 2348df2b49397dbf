// The progress sync against real servers: Apache with mod_dav on 127.0.0.1, a synced folder with a sync tool's
// conflict copy, and servers that fail (no server, a wrong password, 507, a connection dropped halfway). Two data
// folders are two devices; they play with `sparkfield run` and sync with `sparkfield sync`.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/storage.h"
#include "store/nrbf_writer.h"
#include "store/progress_merge.h"
#include "store/webdav_place.h"
#include "support/webdav_server.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Ran {
  int status = -1;
  std::string out, err;
  json j;
};

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sparkfield-sync-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    for (const char* d : {"phone", "desk"}) fs::create_directories(root / d);
    passwordFile = root / "password";
    ASSERT_TRUE(Storage::WriteFileAtomic(passwordFile, std::string(test::ApacheDav::kPassword) + "\n"));
    wrongPasswordFile = root / "wrong";
    ASSERT_TRUE(Storage::WriteFileAtomic(wrongPasswordFile, "not-it\n"));
  }
  void TearDown() override {
    dav.Stop();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void StartDav() {
    std::string error;
    ASSERT_TRUE(dav.Start(root / "server", &error)) << error;
  }

  static Ran Sh(const std::string& command, const fs::path& errFile) {
    Ran r;
    FILE* pipe = popen((command + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Storage::ReadFile(errFile).value_or("");
    r.j = json::parse(r.out, nullptr, false);
    return r;
  }
  Ran Sparkfield(const std::string& args) {
    return Sh(std::string("SPARKFIELD_DATA='") + SF_SOURCE_DIR + "' '" + SF_BINARY + "' " + args, root / "stderr");
  }
  fs::path Device(const char* name) const { return root / name; }
  // Plays a level on a device until its end is saved.
  void Play(const char* device, int level, const std::string& moves) {
    const Ran r = Sparkfield("run LVL" + std::to_string(level) + " --moves '" + moves + ";wait:8' --data-dir '" +
                             Device(device).string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  Ran Sync(const char* device, const std::string& url, const fs::path& password) {
    return Sparkfield("sync --data-dir '" + Device(device).string() + "' --url '" + url + "' --user " +
                      test::ApacheDav::kUser + " --password-file '" + password.string() + "'");
  }
  Ran Sync(const char* device) { return Sync(device, dav.url(), passwordFile); }
  json Progress(const char* device) {
    const Ran r = Sparkfield("progress --json --data-dir '" + Device(device).string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.j;
  }
  static std::set<int> Found(const json& progress, const char* list) {
    std::set<int> out;
    for (size_t i = 0; i < progress[list].size(); ++i)
      if (progress[list][i].get<int>() > 0) out.insert(static_cast<int>(i));
    return out;
  }
  // Everything the device keeps of its progress, byte for byte.
  std::string LocalFiles(const char* device) {
    return Storage::ReadFile(Device(device) / "playerInfo1.dat").value_or("-") + "|" +
           Storage::ReadFile(Device(device) / "playerInfo1.stamps.json").value_or("-");
  }

  fs::path root, passwordFile, wrongPasswordFile;
  test::ApacheDav dav;
};

TEST_F(SyncTest, TwoDevicesEndWithTheUnionAndAResetStandsWhileLaterWinsSurvive) {
  StartDav();
  // Offline, each device wins other levels and finds another strawberry.
  Play("phone", 0, "2,1");
  Play("phone", 3, "3,0;3,1;4,0;3,3");
  Play("desk", 5, "1,0;3,1;3,0");
  Play("desk", 7, "3,1;2,0;0,2;2,2");

  const Ran first = Sync("phone");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.j["read"], nullptr) << "the server held no copy yet";
  EXPECT_EQ(first.j["answers"][1]["request"], "PUT");
  EXPECT_EQ(first.j["answers"].back()["status"], 201);
  EXPECT_TRUE(fs::is_regular_file(dav.folder() / "Sparkfield" / "progress.json")) << "the game makes its folder";
  const Ran second = Sync("desk");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.j["merged"]["levelsWon"], 4);
  EXPECT_EQ(second.j["merged"]["strawberries"], 2);
  ASSERT_EQ(Sync("phone").status, 0);
  for (const char* d : {"phone", "desk"}) {
    SCOPED_TRACE(d);
    const json p = Progress(d);
    EXPECT_EQ(Found(p, "towersUsedToWin"), (std::set<int>{0, 3, 5, 7}));
    EXPECT_EQ(Found(p, "strawberryGot"), (std::set<int>{3, 7}));
  }

  // The phone resets after that sync; the desk, not knowing, wins level 1; both sync.
  const Ran reset = Sparkfield("run LVL0 --moves 'ui:MenuTab;ui:OptionsButton;ui:ResetButton;ui:ResetButton;"
                               "ui:ResetButton;ui:ResetButton;wait:1' --data-dir '" + Device("phone").string() + "'");
  ASSERT_EQ(reset.status, 0) << reset.err;
  Play("desk", 1, "2,1;1,2");
  ASSERT_EQ(Sync("phone").status, 0);
  ASSERT_EQ(Sync("desk").status, 0);
  ASSERT_EQ(Sync("phone").status, 0);
  for (const char* d : {"phone", "desk"}) {
    SCOPED_TRACE(d);
    const json p = Progress(d);
    EXPECT_EQ(Found(p, "towersUsedToWin"), (std::set<int>{1})) << "the reset stands, the later win survives";
    EXPECT_EQ(Found(p, "strawberryGot"), (std::set<int>{}));
  }
}

// Two devices sync at once, over and over, each with a new find every round: the server's ETag refuses the write
// that came second, which reads again and merges again; at the end nothing either found is missing anywhere.
TEST_F(SyncTest, TwoHundredRoundsAtOnceLoseNothing) {
  StartDav();
  constexpr int kRounds = 200;
  struct Device {
    ProgressRecord record = ProgressRecord::Empty();
    int conflicts = 0, failures = 0;
    std::string lastError;
  };
  Device devices[2];
  auto play = [&](int who) {
    Device& d = devices[who];
    WebDavPlace place({dav.url(), test::ApacheDav::kUser, test::ApacheDav::kPassword, "", false});
    for (int round = 0; round < kRounds; ++round) {
      // Each round one more find: the two devices between them fill every entry of the four lists.
      const int entry = round * 2 + who;
      const ProgressRecord before = d.record;
      d.record.List(entry % 4)[entry / 4] = 1;
      d.record.StampChangesSince(before, WallClockMs());
      const SyncOutcome o = RunSyncRound(place, d.record);
      for (const auto& a : o.report["answers"]) d.conflicts += a["status"] == 412;
      if (!o.ok) {
        ++d.failures;
        d.lastError = o.reason;
        continue;
      }
      d.record = MergeProgress(d.record, *o.merged);
    }
  };
  std::thread other(play, 1);
  play(0);
  other.join();
  EXPECT_GT(devices[0].conflicts + devices[1].conflicts, 0) << "the two devices never wrote in each other's way";

  WebDavPlace place({dav.url(), test::ApacheDav::kUser, test::ApacheDav::kPassword, "", false});
  for (int pass = 0; pass < 2; ++pass)
    for (Device& d : devices) {
      const SyncOutcome o = RunSyncRound(place, d.record);
      ASSERT_TRUE(o.ok) << o.reason;
      d.record = MergeProgress(d.record, *o.merged);
    }
  std::string error;
  const SyncAnswer onServer = place.Fetch();
  const auto server = ReadProgressFile(onServer.body, &error);
  ASSERT_TRUE(server) << error;
  for (const ProgressRecord* r : {&std::as_const(devices[0].record), &std::as_const(devices[1].record), &*server})
    for (int list = 0; list < 4; ++list)
      for (int level = 0; level < 100; ++level)
        ASSERT_EQ(r->List(list)[level], 1) << "list " << list << " level " << level << " was lost";
}

// A failed round says why, exits 1 and leaves the device's files exactly as they were.
TEST_F(SyncTest, FailingServersLeaveTheLocalProgressUntouchedAndSaySo) {
  StartDav();
  Play("phone", 0, "2,1");
  test::BadDav full, dropping;
  ASSERT_TRUE(full.Start("507", root / "full.log"));
  ASSERT_TRUE(dropping.Start("drop", root / "drop.log"));
  const std::string dead = "http://127.0.0.1:" + std::to_string(test::FreePort()) + "/";
  const struct {
    const char* name;
    std::string url;
    fs::path password;
    std::string says;
  } cases[] = {
      {"a wrong password", dav.url(), wrongPasswordFile, "refused the user name or password (401)"},
      {"a dead server", dead, passwordFile, "no answer from " + dead},
      {"a full server", full.url(), passwordFile, "no room left (507)"},
      {"a dropped connection", dropping.url(), passwordFile, "no answer from " + dropping.url()},
  };
  const std::string before = LocalFiles("phone");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran r = Sync("phone", c.url, c.password);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the progress here is as it was"), std::string::npos) << r.err;
    EXPECT_EQ(r.j["synced"], false);
    EXPECT_EQ(LocalFiles("phone"), before);
  }
  EXPECT_EQ(Found(Progress("phone"), "towersUsedToWin"), (std::set<int>{0}));
}

// HTTPS checks the server's certificate: a self-signed server is refused until its certificate file is named.
TEST_F(SyncTest, ASelfSignedServerIsTrustedOnlyThroughItsCertificateFile) {
  std::string error;
  ASSERT_TRUE(dav.Start(root / "server", &error, true)) << error;
  Play("phone", 0, "2,1");
  const std::string before = LocalFiles("phone");
  const Ran refused = Sync("phone");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("certificate"), std::string::npos) << refused.err;
  EXPECT_EQ(LocalFiles("phone"), before);
  const Ran trusted = Sparkfield("sync --data-dir '" + Device("phone").string() + "' --url '" + dav.url() +
                                 "' --user " + test::ApacheDav::kUser + " --password-file '" + passwordFile.string() +
                                 "' --ca-file '" + dav.certificate().string() + "'");
  EXPECT_EQ(trusted.status, 0) << trusted.err;
  EXPECT_TRUE(fs::is_regular_file(dav.folder() / "Sparkfield" / "progress.json"));
}

TEST_F(SyncTest, PlainHttpToAnotherMachineIsRefusedAndThePasswordNeverGoesOnTheCommandLine) {
  const Ran plain = Sparkfield("sync --data-dir '" + Device("phone").string() +
                               "' --url http://192.0.2.1/dav/ --user anna --password-file '" + passwordFile.string() + "'");
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("sends the password unencrypted"), std::string::npos) << plain.err;
  const Ran inAddress = Sparkfield("sync --data-dir '" + Device("phone").string() +
                                   "' --url https://anna:secret@192.0.2.1/ --user anna --password-file '" +
                                   passwordFile.string() + "'");
  EXPECT_EQ(inAddress.status, 1);
  EXPECT_NE(inAddress.err.find("holds a user name or password"), std::string::npos) << inAddress.err;
  EXPECT_EQ(inAddress.err.find("secret"), std::string::npos) << inAddress.err;
  const Ran password = Sparkfield("sync --url https://example.invalid/ --user anna --password secret");
  EXPECT_EQ(password.status, 2);
}

// A synced folder: the copy goes there under the same merge, and a sync tool's conflict copy is merged in and
// removed. Export and import carry the progress to an empty device whole.
TEST_F(SyncTest, AFolderMergesItsConflictCopyAndExportThenImportGivesTheSameProgress) {
  const fs::path folder = root / "Sync";
  fs::create_directories(folder);
  Play("phone", 0, "2,1");
  Play("phone", 3, "3,0;3,1;4,0;3,3");
  const std::string dir = "sync --folder '" + folder.string() + "' --data-dir '";
  ASSERT_EQ(Sparkfield(dir + Device("phone").string() + "'").status, 0);
  ASSERT_TRUE(fs::is_regular_file(folder / "sparkfield-progress.json"));

  // Another device wrote the folder's file at the same moment; the sync tool kept its copy aside.
  PlayerData other;
  other.towersUsedToWin.assign(100, -1);
  other.towersUsedToWin[5] = 1;
  other.strawberryGot = std::vector<int32_t>(100, -1);
  (*other.strawberryGot)[7] = 1;
  const fs::path conflict = folder / "sparkfield-progress.sync-conflict-20270104-101010-ABCDEFG.json";
  const fs::path dropbox = folder / "sparkfield-progress (desk's conflicted copy 2027-01-04).json";
  ASSERT_TRUE(Storage::WriteFileAtomic(conflict, WritePlayerData(other)));
  other.towersUsedToWin[6] = 1;
  ASSERT_TRUE(Storage::WriteFileAtomic(dropbox, WritePlayerData(other)));
  const Ran merged = Sparkfield(dir + Device("desk").string() + "'");
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.j["conflictCopies"].size(), 2u);
  EXPECT_FALSE(fs::exists(conflict));
  EXPECT_FALSE(fs::exists(dropbox));
  ASSERT_EQ(Sparkfield(dir + Device("phone").string() + "'").status, 0);
  const json phone = Progress("phone");
  EXPECT_EQ(Found(phone, "towersUsedToWin"), (std::set<int>{0, 3, 5, 6}));
  EXPECT_EQ(Found(phone, "strawberryGot"), (std::set<int>{3, 7}));

  const fs::path file = root / "exported.json";
  const Ran exported = Sparkfield("progress --export '" + file.string() + "' --data-dir '" + Device("phone").string() + "'");
  ASSERT_EQ(exported.status, 0) << exported.err;
  fs::create_directories(root / "new");
  const Ran imported = Sparkfield("progress --import '" + file.string() + "' --data-dir '" + (root / "new").string() + "'");
  ASSERT_EQ(imported.status, 0) << imported.err;
  json fresh = Sparkfield("progress --json --data-dir '" + (root / "new").string() + "'").j;
  json mine = phone;
  fresh.erase("file");
  mine.erase("file");
  EXPECT_EQ(fresh, mine);

  const Ran bad = Sparkfield("progress --import /etc/hostname --data-dir '" + (root / "new").string() + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("/etc/hostname"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace sf
