// LanguageManager: the few texts the game carries for its 13 languages, which language the player sees (the one
// chosen in the options, else the device's, with the locale code as the only way to tell Hindi), and the small
// language ids the save record and the options' buttons use.
#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/device.h"
#include "platform/object.h"

namespace sf {

class Device;
class Node;
class Text;

// The language code of a device language (see LanguageManager::LanguageCode).
constexpr int LanguageCodeOf(SystemLanguage language) { return static_cast<int>(language); }

class LanguageManager {
 public:
  // A language: a value of the device's enumeration, or HINDI, the game's own code for a language the enumeration
  // lacks.
  using LanguageCode = int;
  // A translation table: text by language code. Every table has an English entry, the fall-back.
  using Dictionary = std::map<LanguageCode, std::string>;

  static constexpr LanguageCode Code(SystemLanguage language) { return LanguageCodeOf(language); }
  static constexpr LanguageCode HINDI = 101;
  static constexpr LanguageCode ENGLISH = LanguageCodeOf(SystemLanguage::English);
  static constexpr LanguageCode ARABIC = LanguageCodeOf(SystemLanguage::Arabic);
  static constexpr LanguageCode UNKNOWN = LanguageCodeOf(SystemLanguage::Unknown);

  // Id to language, in the order of the options' language buttons and of the save record's `languageChosen`.
  static constexpr std::array<LanguageCode, 13> LANGUAGE_IDS = {
      LanguageCodeOf(SystemLanguage::English),    LanguageCodeOf(SystemLanguage::Italian),
      LanguageCodeOf(SystemLanguage::Spanish),    LanguageCodeOf(SystemLanguage::German),
      LanguageCodeOf(SystemLanguage::Polish),     LanguageCodeOf(SystemLanguage::French),
      LanguageCodeOf(SystemLanguage::Portuguese), LanguageCodeOf(SystemLanguage::Russian),
      LanguageCodeOf(SystemLanguage::Arabic),     HINDI,
      LanguageCodeOf(SystemLanguage::Chinese),    LanguageCodeOf(SystemLanguage::Korean),
      LanguageCodeOf(SystemLanguage::Japanese)};
  static constexpr int kLanguageCount = static_cast<int>(LANGUAGE_IDS.size());


  // The tables, built on first use and never changed; Arabic entries hold the shaped text (presentation forms in
  // display order), and the Chinese entry stands under the plain and the simplified Chinese code.
  static const Dictionary& endingEnd();
  static const Dictionary& RESET_PROGRESS();
  static const Dictionary& VEXAwork();
  static const Dictionary& TOLIMwork();
  static const Dictionary& DRAVIKwork();
  static const Dictionary& OSRUwork();
  static const Dictionary& YEAR_PREFIX();
  static const Dictionary& YEAR_SUFFIX();
  static const Dictionary& END_SCREEN_1ST_LINE();
  static const Dictionary& END_SCREEN_2ND_LINE();
  // The end screen's second line where there is no store to review the game in (the desktop, the browser).
  static const Dictionary& END_SCREEN_THANKS();
  // The quit question (asked when leaving would lose the towers placed) and its two answers.
  static const Dictionary& QUIT_QUESTION();
  static const Dictionary& QUIT_YES();
  static const Dictionary& QUIT_NO();
  // The notice shown when the progress could not be written (a full disk, a folder that cannot be written).
  static const Dictionary& SAVE_FAILED();
  static const Dictionary& SAVE_UNREADABLE();

  // The language the player sees: the stored choice when it is an id of LANGUAGE_IDS, else the device language when
  // the device knows it, else HINDI when the locale code is "hi", else UNKNOWN.
  static LanguageCode getUserLanguage();
  // The language a device reports (Hindi by its locale code), UNKNOWN for one the game has no texts in.
  static LanguageCode DeviceLanguage(const Device& device);
  // Makes the device report language `id` (an index of LANGUAGE_IDS) and the texts use it whatever the player chose.
  static void FixLanguage(Device& device, int id);
  // The code to look `table` up with: the player's (or the debug) language when the table has it, else English.
  static LanguageCode getUserLanguageForDict(const Dictionary& table);
  static const std::string& GetTranslated(const Dictionary& table);
  // The id of the player's language, or -1 for a language the game has no id for.
  static int getUserLanguageId();
  // Whether a table asks for the fall-back font. None does: the text drawer picks, line by line, a font that covers
  // the script of each run of text.
  static bool shouldUseArial(const Dictionary& table);

  // Whether `table`'s text for the player reads right to left.
  static bool IsRightToLeft(const Dictionary& table);
  // Puts the player's text of `table` on a label, with its direction.
  static void SetTranslated(Text& label, const Dictionary& table);
  // The same for the first text label on `holder` or among its children (nothing when there is none).
  static void FillLabel(const Ref<Node>& holder, const Dictionary& table);
  // The level title's year line: prefix, year and suffix in the player's language, set on a label with its direction.
  static void SetYearLine(Text& label, const std::string& year);
  static std::string YearLine(const std::string& year);

  // A language's name, for logs and tools ("Arabic", "Hindi").
  static std::string NameOf(LanguageCode code);
};

}  // namespace sf
