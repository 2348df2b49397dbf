/*
 * Turns the value of --language into an id and makes a world's device and the text lookup use that
 * language until ForgetLanguage is called.
 */
#include "app/run_language.h"

#include <charconv>

#include "platform/device.h"
#include "platform/world.h"
#include "presentation/language_manager.h"

namespace sf {

std::optional<int> ParseLanguageId(const std::string& v, std::string* error) {
  int id = -1;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
  // The whole value must be a number in range: "12" passes, while "12x", "+3", "-1" and "13" are
  // refused.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || id < 0 || id >= LanguageManager::kLanguageCount) {
    *error = "--language needs a language id from 0 to 12 (0 English ... 8 Arabic, 9 Hindi ... 12 Japanese), not '" +
             v + "'";
    return std::nullopt;
  }
  return id;
}

void UseLanguage(World& world, int id) {
  // The id is an index without a range check here, so it must come from ParseLanguageId.
  const LanguageManager::LanguageCode code = LanguageManager::LANGUAGE_IDS[static_cast<size_t>(id)];
  Device& device = world.device();
  // Hindi is told by its locale code, with the system language Unknown; for the others the code is
  // cleared.
  if (code == LanguageManager::HINDI) {
    device.language = SystemLanguage::Unknown;
    device.localeCode = "hi";
  } else {
    device.language = static_cast<SystemLanguage>(code);
    device.localeCode = "";
  }
  LanguageManager::USE_DEBUG_LANGUAGE = true;
  LanguageManager::DEBUG_LANGUAGE = code;
}

void ForgetLanguage() { LanguageManager::USE_DEBUG_LANGUAGE = false; }

}  // namespace sf
