#include "app/run_language.h"

#include <charconv>

#include "platform/world.h"
#include "presentation/language_manager.h"

namespace sf {

std::optional<int> ParseLanguageId(const std::string& v, std::string* error) {
  int id = -1;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || id < 0 || id >= LanguageManager::kLanguageCount) {
    *error = "--language needs a language id from 0 to 12 (0 English ... 8 Arabic, 9 Hindi ... 12 Japanese), not '" +
             v + "'";
    return std::nullopt;
  }
  return id;
}

void UseLanguage(World& world, int id) { LanguageManager::FixLanguage(world.device(), id); }

}  // namespace sf
