// CloudSaveControl: the cloud copy of the progress, one saved game of the game service holding the save file's
// bytes. Closed until the service has opened the saved game; every operation returns at once while closed.
#pragma once

#include <optional>
#include <string>

#include "platform/game_service.h"

namespace sf {

class CloudSaveControl {
 public:
  static constexpr const char* kSavedGameName = "My_Saved_Game";

  bool IsWorking() const { return savedGame.has_value(); }
  void SaveCloud(const std::string& bytes);
  void ReadSavedGame();

  // The service opened the saved game.
  void Open(GameService& service, const SavedGame& game);
  // The run ended: the service and its handle are gone.
  void Close();

  std::optional<SavedGame> savedGame;

 private:
  GameService* service_ = nullptr;
};

}  // namespace sf
