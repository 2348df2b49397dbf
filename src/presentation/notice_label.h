// NoticeLabel: a label that shows one of the game's short notices in the player's language, looked up each time it
// is shown, so a language picked since shows at once.
#pragma once

#include "platform/behaviour.h"
#include "presentation/language_manager.h"

namespace sf {

class NoticeLabel : public Behaviour {
 public:
  const LanguageManager::Dictionary* table = nullptr;

  // Whenever it is shown (its node is activated).
  void OnEnable() override;
};

}  // namespace sf
