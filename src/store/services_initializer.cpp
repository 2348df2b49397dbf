#include "store/services_initializer.h"

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

namespace {
GameService* Service() { return World::current() ? World::current()->gameService() : nullptr; }
}  // namespace

void ServicesInitializer::Awake() {
  if (!world().device().isPhone()) return;
  GameService* service = world().gameService();
  if (!service) {
    Debug::Log("ServicesInitializer: no game service on this device");
    return;
  }
  if (service->IsRuntimeInitialized()) return;
  service->InitializeRuntime();
  service->AddSignInListener([](bool succeeded) {
    if (succeeded) OnUserLoginSucceeded();
    else OnUserLoginFailed();
  });
}

void ServicesInitializer::OnUserLoginSucceeded() {
  if (GameService* service = Service()) service->OpenSavedGame(CloudSaveControl::kSavedGameName, OpenSavedGameCallback);
}

void ServicesInitializer::OnUserLoginFailed() {}

void ServicesInitializer::OpenSavedGameCallback(const SavedGame& savedGame, const std::string& error) {
  // Without the saved game the cloud copy stays closed for this run.
  if (!error.empty()) return;
  // The cloud copy belongs to the run of the live store; without one there is nothing to mirror.
  GameService* service = Service();
  if (!service || !SaveControl::instance) return;
  SaveControl::cloudSave.Open(*service, savedGame);
  SaveControl::instance->TryReadCloud();
}

}  // namespace sf
