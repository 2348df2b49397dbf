// The options' Sync page as the player uses it: opened from the options, filled in by typing (the keys the game
// would take for itself type into the field instead), "sync now" against a synced folder, and the state in words.
// Its picture goes to the temporary folder's sparkfield_menus/ (and with SF_SCREENSHOT_DIR=docs to
// docs/sync-window.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/storage.h"
#include "platform/text_field.h"
#include "scenarios/look_game.h"
#include "store/folder_place.h"
#include "store/prefs.h"
#include "store/progress_sync.h"
#include "store/save_control.h"

namespace sf::test {
namespace {

TEST(SyncWindow, TypedSettingsSyncNowAndTheStateInWords) {
  LookGame g(1280, 720);
  const auto folder = g.dataDir / "Synced";
  std::filesystem::create_directories(folder);
  ProgressSync sync(g.dataDir, "");
  ASSERT_TRUE(g.Open("LVL7"));
  SaveControl::instance->UpdateSaveStatus(2, 0, 0, 0, 0, true);
  SaveControl::instance->Save();
  g.Do("ui:MenuTab;ui:OptionsButton;ui:SyncButton");
  Node* page = g.world.Find("SyncPage");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->activeInHierarchy());
  EXPECT_EQ(g.world.Find("ResetButton"), nullptr) << "the page covers the options' controls";

  // A user name with an m and an h in it: typed, not muting the game or asking for a hint.
  const float volume = game::Prefs::GetMasterVolume();
  g.Do("ui:SyncUser");
  g.world.input().Type("mh-annaXY");
  g.Do("key:m;key:h;key:backspace;key:backspace;key:tab");
  auto* user = g.world.Find("SyncUser")->GetComponent<TextField>();
  EXPECT_EQ(user->value(), "mh-anna");
  EXPECT_EQ(game::Prefs::GetMasterVolume(), volume);
  auto* password = g.world.Find("SyncPassword")->GetComponent<TextField>();
  EXPECT_TRUE(password->editing()) << "Tab goes on to the next field";
  g.world.input().Type("app-password-1");
  g.Do("key:enter");
  EXPECT_EQ(g.world.Find("SyncPassword")->GetComponentInChildren<Text>()->text().find("app-password"),
            std::string::npos) << "the password shows as dots";

  // Escape ends the typing and leaves the window open; the next one would close it.
  g.Do("ui:SyncFolder");
  g.world.input().Type(folder.string());
  g.Do("key:escape");
  EXPECT_TRUE(page->activeInHierarchy());
  EXPECT_FALSE(g.world.input().textEntry());
  g.Do("ui:SyncNow");
  ASSERT_TRUE(sync.WaitIdle(std::chrono::seconds(30)));
  g.Do("wait:0.6");
  const std::string state = g.world.Find("SyncState")->GetComponent<Text>()->text();
  EXPECT_EQ(state.rfind("Last synced at ", 0), 0u) << state;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / FolderPlace::kFile));
  EXPECT_EQ(sync.settings().user, "mh-anna");
  EXPECT_EQ(sync.settings().folder, folder.string());

  std::string error;
  const auto shots = std::filesystem::path(::testing::TempDir()) / "sparkfield_menus";
  std::filesystem::create_directories(shots);
  ASSERT_TRUE(g.SavePng(shots / "sync-window.png", &error)) << error;
  if (const char* docs = std::getenv("SF_SCREENSHOT_DIR"); docs && *docs) {
    ASSERT_TRUE(g.SavePng(std::filesystem::path(docs) / "sync-window.png", &error)) << error;
  }

  // Export writes the progress to the home folder; Import merges it back (nothing new on the same device).
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  setenv("HOME", g.dataDir.c_str(), 1);
  g.Do("ui:SyncExport");
  std::string words = g.world.Find("SyncState")->GetComponent<Text>()->text();
  EXPECT_EQ(words.rfind("Exported to ", 0), 0u) << words;
  std::string readError;
  const auto exported = ReadProgressFile(Storage::ReadFile(g.dataDir / "sparkfield-progress.json").value_or(""), &readError);
  ASSERT_TRUE(exported) << readError;
  EXPECT_EQ(exported->List(0)[2], 1);
  g.Do("ui:SyncImport");
  words = g.world.Find("SyncState")->GetComponent<Text>()->text();
  EXPECT_EQ(words.rfind("Nothing new in sparkfield-progress.json", 0), 0u) << words;
  setenv("HOME", oldHome.c_str(), 1);

  // Back, and the options are as they were.
  g.Do("ui:SyncBack");
  EXPECT_FALSE(page->activeInHierarchy());
  Node* reset = g.world.Find("ResetButton");
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->activeInHierarchy());
  ASSERT_TRUE(g.SavePng(shots / "options-with-sync.png", &error)) << error;
}

}  // namespace
}  // namespace sf::test
