// `--language ID` of `run` and `render`: the options' language ids (0 English ... 12 Japanese) as the language of a
// run's device, whatever the data folder has stored.
#pragma once

#include <optional>
#include <string>

namespace sf {

class World;

// The id of `--language VALUE`; nullopt and `error` when VALUE is not one.
std::optional<int> ParseLanguageId(const std::string& value, std::string* error);
// The device speaks that language and every text is looked up in it, even where a stored choice names another.
void UseLanguage(World& world, int id);
// Back to the stored choice (after the run).
void ForgetLanguage();

}  // namespace sf
