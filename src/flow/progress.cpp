#include "flow/progress.h"

#include <array>
#include <string>

#include "platform/device.h"
#include "platform/world.h"

namespace sf {

void Progress::Record(int, int, int, int, int, bool) {}

int Progress::LastWonLevel() { return 0; }

int Progress::UserLanguageId(World& world) {
  static const std::array<const char*, 13> names = {"English", "Italian", "Spanish",  "German",  "Polish",
                                                    "French",  "Portuguese", "Russian", "Arabic", "Hindi",
                                                    "Chinese", "Korean",  "Japanese"};
  const std::string& lang = world.device().language;
  for (size_t i = 0; i < names.size(); ++i)
    if (lang == names[i]) return static_cast<int>(i);
  return 0;
}

}  // namespace sf
