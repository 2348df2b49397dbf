/*
 * Reports achievements and opens their screen through the current world's game service. Both
 * routes ask PhoneService first, and its null result (no world, not a phone, or no service) ends
 * the call quietly.
 */
#include "store/services_manager.h"

#include "platform/device.h"
#include "platform/game_service.h"
#include "platform/world.h"

namespace sf {

namespace {

GameService* PhoneService() {
  World* world = World::current();
  if (!world || !world->device().isPhone()) return nullptr;
  return world->gameService();
}

void Unlock(const char* name) {
  if (GameService* service = PhoneService()) service->UnlockAchievement(name);
}

}  // namespace

void ServicesManager::UnlockRocketAchievement() { Unlock(kRocketLaunched); }
void ServicesManager::FreeganinAchievement() { Unlock(kFreeganin); }
void ServicesManager::CrazyStrawberryAchievement() { Unlock(kWhatsGoingOnThere); }
void ServicesManager::WhatNowAchievement() { Unlock(kWhatNow); }
void ServicesManager::SpaceBabyAchievement() { Unlock(kSpaceBaby); }

void ServicesManager::ShowAchievements() {
  GameService* service = PhoneService();
  if (!service) return;
  // The sign-in branch does not come back to show the screen; that takes another call once signed
  // in.
  if (service->IsSignedIn()) service->ShowAchievements();
  else service->SignIn();
}

}  // namespace sf
