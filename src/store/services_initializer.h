// ServicesInitializer: starts the game service on phones, and on each sign-in opens the cloud saved game and
// reads it once. The handlers are shared, so they keep working after the scene that made the initializer is gone.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/game_service.h"

namespace sf {

class ServicesInitializer : public Behaviour {
 public:
  // When the initializer is made: only the first one in a run finds the service runtime uninitialized.
  void Awake() override;

  static void OnUserLoginSucceeded();
  static void OnUserLoginFailed();
  static void OpenSavedGameCallback(const SavedGame& savedGame, const std::string& error);
};

}  // namespace sf
