/*
 * Holds the service pointer and the saved-game handle between Open and Close, and passes save
 * bytes to and from the service. Writes and reads finish in callbacks. Downloaded bytes go on to
 * SaveControl, while errors are only logged.
 */
#include "store/cloud_save_control.h"

#include "platform/debug.h"
#include "store/save_control.h"

namespace sf {

void CloudSaveControl::Open(GameService& service, const SavedGame& game) {
  service_ = &service;
  savedGame = game;
}

void CloudSaveControl::Close() {
  service_ = nullptr;
  savedGame.reset();
}

void CloudSaveControl::SaveCloud(const std::string& bytes) {
  if (!savedGame || !service_) return;
  // Holding a handle is not enough: the service is asked again before every write, as it is before
  // every read.
  if (!service_->IsSavedGameOpen(*savedGame)) {
    Debug::Log("You must open the saved game before writing to it.");
    return;
  }
  service_->WriteSavedGame(*savedGame, bytes, [](const SavedGame&, const std::string& error) {
    if (error.empty()) Debug::Log("Saved game data has been written successfully!");
    else Debug::Log("Writing saved game data failed with error: " + error);
  });
}

void CloudSaveControl::ReadSavedGame() {
  if (!savedGame || !service_) return;
  if (!service_->IsSavedGameOpen(*savedGame)) {
    Debug::Log("You must open the saved game before reading its data.");
    return;
  }
  service_->ReadSavedGame(*savedGame, [](const SavedGame&, const std::string& data, const std::string& error) {
    if (!error.empty()) {
      Debug::Log("Reading saved game data failed with error: " + error);
      return;
    }
    Debug::Log("Saved game data has been retrieved successfully!");
    if (data.empty()) {
      Debug::Log("The saved game has no data!");
      return;
    }
    // Reached only with no error and some data. The lambda captures nothing, so it does not depend
    // on this object.
    if (SaveControl::instance) SaveControl::instance->ProcessDataFromCloud(data);
  });
}

}  // namespace sf
