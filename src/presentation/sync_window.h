// SyncWindow: the options' Sync page: the server's address, the user name, the app password and a synced folder,
// "sync now", and the sync's state in words (last synced when, or what went wrong), with where the password is kept.
// It opens over the options' own controls and hands back to them; it talks to the running game's ProgressSync.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Button;
class Node;
class Text;
class TextField;

class SyncWindow : public Behaviour {
 public:
  Ref<Node> page;                    // the Sync page itself
  std::vector<Ref<Node>> optionsContent;  // the options' controls it covers
  Ref<TextField> address, user, password, folder;
  Ref<Text> stateLine, secretLine;
  Ref<Button> plainHttpButton;
  Ref<Text> plainHttpLabel;

  // Whether the game syncs here at all, and whether the page is drawn in the game (the desktop) or is the browser
  // page's own dialog (web_sync.js), which Open then opens.
  static bool Available();
  static bool InGame();

  void Open();
  void Back();
  void SyncNow();
  void TogglePlainHttp();
  // The progress to a file in the home folder (ExportFile), and that file merged back in; the state line says how
  // it went.
  void Export();
  void Import();
  static std::filesystem::path ExportFile();
  bool isOpen() const;

  void OnEnable() override { Back(); }
  void Update() override;
  // The state lines and the plain-HTTP question as things stand.
  void Refresh();

 private:
  std::vector<Ref<Node>> hidden_;  // what Open put away, for Back to bring back
  void Say(std::string words);
  bool plainHttp_ = false;
  float sinceRefresh_ = 0;
  std::string said_;       // the outcome of an export or import, shown for a while instead of the state
  float saidFor_ = 0;
};

}  // namespace sf
