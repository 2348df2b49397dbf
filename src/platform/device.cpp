/*
 * Works out the device's language from a locale name and logs haptic requests. DetectLanguage
 * picks a locale, from the system first and then from the environment, and passes it to SetLocale.
 * SetLocale splits it into a language code and a region, and LanguageOf maps those to a
 * SystemLanguage through the table, with special cases ahead of it.
 */
#include "platform/device.h"

#include <cstdlib>
#include <map>

#include "platform/debug.h"
#include "platform/system.h"

namespace sf {

namespace {

// One row links a language to its printed name and to the code that selects it; an empty code
// means no code leads to the row.
struct LanguageEntry {
  SystemLanguage language;
  const char* name;
  const char* code;  // ISO 639-1
};

// Both lookups scan this table from the top. A new enumerator needs a row here, or
// SystemLanguageName gives "Unknown" for it. The two Chinese variants have no code because
// LanguageOf picks them by region.
constexpr LanguageEntry kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},   {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},         {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},   {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},       {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},         {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},       {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},       {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},         {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},           {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},   {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"}, {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},     {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},       {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},   {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"}, {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},       {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},         {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},       {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},             {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},   {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Unknown, "Unknown", ""},
};

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  for (const LanguageEntry& e : kLanguages)
    if (e.language == language) return e.name;
  return "Unknown";
}

// Case does not matter in either argument, and the region is looked at only for Chinese.
SystemLanguage Device::LanguageOf(const std::string& code, const std::string& region) {
  const std::string c = Lower(code);
  // Norwegian Bokmål and Nynorsk, and the Serbian, Croatian and Bosnian codes, are one language each here.
  if (c == "nb" || c == "nn") return SystemLanguage::Norwegian;
  if (c == "sr" || c == "hr" || c == "bs") return SystemLanguage::SerboCroatian;
  // The region may be a country or a script: "zh" with "HK" or "Hant" is traditional, with "SG" or
  // "Hans" simplified. With no region, or another one, it stays plain Chinese. This must come
  // before the table, whose "zh" row would hide the difference.
  if (c == "zh") {
    const std::string r = Lower(region);
    if (r == "cn" || r == "sg" || r == "hans") return SystemLanguage::ChineseSimplified;
    if (r == "tw" || r == "hk" || r == "mo" || r == "hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
  }
  // The empty check keeps an empty code from matching the rows that have none, which would report
  // simplified Chinese.
  for (const LanguageEntry& e : kLanguages)
    if (!c.empty() && c == e.code) return e.language;
  return SystemLanguage::Unknown;
}

void Device::SetLocale(const std::string& locale) {
  // "pt_BR.UTF-8@euro": the language, then a country or script after '_' or '-'.
  std::string s = locale.substr(0, locale.find_first_of(".@"));
  const size_t sep = s.find_first_of("_-");
  const std::string code = Lower(s.substr(0, sep));
  // Only the part up to the next separator counts: in "zh-Hant-TW" the separators are at 2 and 7,
  // so 7 - 2 - 1 = 4 characters give "Hant". Without a second separator the count wraps to a huge
  // number and substr stops at the end of the string.
  const std::string region = sep == std::string::npos ? "" : s.substr(sep + 1, s.find_first_of("_-", sep + 1) - sep - 1);
  // A locale with no language part, such as ".UTF-8", falls back to English. The code is kept even
  // when LanguageOf does not know it.
  localeCode = code.empty() ? "en" : code;
  language = LanguageOf(localeCode, region);
}

void Device::DetectLanguage() {
  // A locale from the system wins, and the environment is then not read.
  std::string locale = system::PreferredLocale();
  if (locale.empty()) {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      // "C", "C.UTF-8" and "POSIX" name no language; LANGUAGE may list several ("de:en"), the first counts.
      std::string value = v ? v : "";
      // With no colon, find gives npos and the whole value is kept. An empty first entry, as in
      // ":en", moves the search on to the next variable.
      value = value.substr(0, value.find(':'));
      if (!value.empty() && value != "C" && value.rfind("C.", 0) != 0 && value != "POSIX") {
        locale = value;
        break;
      }
    }
  }
  // SetLocale runs even when nothing was found, so language and localeCode are set together.
  SetLocale(locale.empty() ? "en" : locale);
}

void Device::Vibrate(Haptic kind) {
  // Indexed by the enum's value, so the order must match Haptic's.
  static const char* names[] = {"light impact", "heavy impact", "failure"};
  Debug::Log(std::string("Haptic: ") + names[static_cast<int>(kind)]);
}

}  // namespace sf
