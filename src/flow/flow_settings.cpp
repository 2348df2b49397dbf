/*
 * Turns JSON text into a FlowSettings that is accepted whole or not at all. LoadFile fetches the
 * text and hands it to Parse, which starts from the struct's defaults, overwrites the keys it
 * finds and gives up at the first bad one.
 */
#include "flow/flow_settings.h"

#include <nlohmann/json.hpp>

#include "platform/storage.h"

namespace sf {

std::optional<FlowSettings> FlowSettings::Parse(const std::string& text, const std::string& fileName,
                                                std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<FlowSettings> {
    if (error) *error = fileName + ": " + what;
    return std::nullopt;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library puts its own exception tag in front; cutting it off leaves the message that says
    // where the text broke.
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    return fail(what);
  }
  if (!doc.is_object()) return fail("must hold one JSON object");
  FlowSettings s;
  for (const auto& [key, value] : doc.items()) {
    if (key == "lastLevelIdBEFOREFAKE") {
      // The range is checked on the 64-bit value, before the narrowing below: as an int,
      // 4294967300 would typically wrap to 4 and pass.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 99)
        return fail("\"lastLevelIdBEFOREFAKE\" must be a level number from 0 to 99");
      s.lastLevelIdBEFOREFAKE = value.get<int>();
    } else if (key == "OPENlastLEVEL") {
      if (!value.is_boolean()) return fail("\"OPENlastLEVEL\" must be true or false");
      s.OPENlastLEVEL = value.get<bool>();
    } else if (key == "delayPowerFx" || key == "delayPowerLargeFx") {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 10)
        return fail("\"" + key + "\" must be a number of seconds from 0 to 10");
      (key == "delayPowerFx" ? s.delayPowerFx : s.delayPowerLargeFx) = value.get<float>();
    } else {
      // A misspelt key fails the file instead of quietly leaving its default in force.
      return fail("unknown setting \"" + key + "\"");
    }
  }
  return s;
}

std::optional<FlowSettings> FlowSettings::LoadFile(const std::filesystem::path& path, std::string* error) {
  const auto text = Storage::ReadFile(path);
  if (!text) {
    if (error) *error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return Parse(*text, path.string(), error);
}

}  // namespace sf
