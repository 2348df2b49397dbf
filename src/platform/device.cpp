#include "platform/device.h"

#include <cstdlib>
#include <map>

#include "platform/debug.h"
#include "platform/system.h"

namespace sf {

std::string Device::LanguageName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"en", "English"}, {"it", "Italian"},    {"es", "Spanish"}, {"de", "German"},  {"pl", "Polish"},
      {"fr", "French"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"ar", "Arabic"},  {"hi", "Hindi"},
      {"zh", "Chinese"}, {"ko", "Korean"},     {"ja", "Japanese"}};
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}

void Device::DetectLanguage() {
  std::string code = system::PreferredLanguageCode();
  if (code.empty()) {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      // "C", "C.UTF-8" and "POSIX" name no language.
      const std::string value = v ? v : "";
      if (!value.empty() && value != "C" && value.rfind("C.", 0) != 0 && value != "POSIX") {
        code = v;
        break;
      }
    }
  }
  code = code.substr(0, 2);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (code.empty()) code = "en";
  localeCode = code;
  language = LanguageName(code);
}

void Device::Vibrate(Haptic kind) {
  static const char* names[] = {"light impact", "heavy impact", "failure"};
  Debug::Log(std::string("Haptic: ") + names[static_cast<int>(kind)]);
}

}  // namespace sf
