// NoticeLabel: a label that shows one of the game's short notices in the player's language: looked up each time it
// is shown, and again when the player picks another language while it shows.
#pragma once

#include "platform/behaviour.h"
#include "presentation/language_manager.h"

namespace sf {

class NoticeLabel : public Behaviour {
 public:
  const LanguageManager::Dictionary* table = nullptr;
  // The lines keep to the label's right edge in either direction of writing (a right-to-left label's alignment
  // names the side its lines start on, so it is mirrored for it).
  bool keepRight = false;

  // Whenever it is shown (its node is activated).
  void OnEnable() override;
  // While shown: a language picked since follows at once.
  void Update() override;

 private:
  LanguageManager::LanguageCode shown_ = LanguageManager::UNKNOWN;
};

}  // namespace sf
