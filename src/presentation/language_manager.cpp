/*
 * Holds the game's texts as one table per phrase and finds the entry the player should read. A
 * lookup settles the language first (a language fixed on the device, else the saved choice, else
 * the device's own), falls back to English when the table lacks it, and hands out a reference into
 * the table. The label helpers build on that lookup and set text and reading direction together,
 * since the two must match. Apart from the tables, the state it relies on lies elsewhere: in the
 * save store, which is loaded on demand, and in the current world's device.
 */
#include "presentation/language_manager.h"

#include <initializer_list>
#include <utility>

#include "platform/node.h"
#include "platform/text_shaping.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

namespace {

using Code = LanguageManager::LanguageCode;

// The languages of the tables below.
namespace L {
constexpr Code English = LanguageCodeOf(SystemLanguage::English);
constexpr Code Polish = LanguageCodeOf(SystemLanguage::Polish);
constexpr Code Japanese = LanguageCodeOf(SystemLanguage::Japanese);
constexpr Code French = LanguageCodeOf(SystemLanguage::French);
constexpr Code German = LanguageCodeOf(SystemLanguage::German);
constexpr Code Korean = LanguageCodeOf(SystemLanguage::Korean);
constexpr Code Italian = LanguageCodeOf(SystemLanguage::Italian);
constexpr Code Russian = LanguageCodeOf(SystemLanguage::Russian);
constexpr Code Arabic = LanguageCodeOf(SystemLanguage::Arabic);
constexpr Code Portuguese = LanguageCodeOf(SystemLanguage::Portuguese);
constexpr Code Spanish = LanguageCodeOf(SystemLanguage::Spanish);
constexpr Code Chinese = LanguageCodeOf(SystemLanguage::Chinese);
constexpr Code ChineseSimplified = LanguageCodeOf(SystemLanguage::ChineseSimplified);
// Stands outside the device's enumeration, so it is taken from the class and not converted; it
// must not equal one of the codes above, or two languages would share a table key.
constexpr Code Hindi = LanguageManager::HINDI;
}  // namespace L

// A table from its rows: Arabic is shaped once here, so every lookup hands out text ready to draw; the Chinese text
// also stands under the simplified Chinese code, which some devices report instead of the plain one.
LanguageManager::Dictionary Build(std::initializer_list<std::pair<Code, const char*>> rows) {
  LanguageManager::Dictionary table;
  for (const auto& [language, text] : rows) {
    // Rows hold Arabic in plain reading order, because shaping happens here and the lookups do not
    // repeat it; text that was already shaped would be shaped twice.
    table[language] = language == L::Arabic ? ShapeArabic(text) : std::string(text);
    // One row fills two keys, so a correction to the Chinese text is made once; a separate
    // simplified row placed after it would replace this copy.
    if (language == L::Chinese) table[L::ChineseSimplified] = text;
  }
  return table;
}

}  // namespace

const LanguageManager::Dictionary& LanguageManager::endingEnd() {
  // Built on the first call and kept until the program ends, so the references handed out stay
  // valid. The language is chosen at lookup, so a change of language needs no rebuilding. The
  // other tables work the same way.
  static const Dictionary table = Build({
      {L::English, "THE END"},
      {L::Polish, "KONIEC"},
      {L::Japanese, "終わり"},
      {L::French, "LA FIN"},
      {L::German, "DAS ENDE"},
      {L::Korean, "끝"},
      {L::Italian, "FINE"},
      {L::Russian, "конец"},
      {L::Arabic, "النهاية"},
      {L::Portuguese, "O FIM"},
      {L::Spanish, "EL FIN"},
      {L::Chinese, "结束"},
      {L::Hindi, "समाप्त"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::RESET_PROGRESS() {
  static const Dictionary table = Build({
      {L::English, "Reset progress"},
      {L::Polish, "Resetuj postęp"},
      {L::Japanese, "進行状況をリセットする"},
      {L::French, "Réinitialiser le progrès"},
      {L::German, "Fortschritt zurücksetzen"},
      {L::Korean, "진행 상황 재설정"},
      {L::Italian, "Resetta progresso"},
      {L::Russian, "Сбросить прогресс"},
      {L::Arabic, "إعادة ضبط التقدم"},
      {L::Portuguese, "Repor progresso"},
      {L::Spanish, "Restablecer progreso"},
      {L::Chinese, "重置进度"},
      {L::Hindi, "प्रगति रीसेट करें"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::VEXAwork() {
  static const Dictionary table = Build({
      {L::English, "Pixel Artist"},
      {L::Polish, "Piksele kładł"},
      {L::Japanese, "ピクセルアーティスト"},
      {L::French, "Artiste pixel"},
      {L::German, "Pixel-Künstler"},
      {L::Korean, "픽셀 아티스트"},
      {L::Italian, "Artista pixel"},
      {L::Russian, "пиксель-художник"},
      {L::Arabic, "فنان البكسل"},
      {L::Portuguese, "Artista de pixel art"},
      {L::Spanish, "Artista de píxeles"},
      {L::Chinese, "像素美术师"},
      {L::Hindi, "पिक्सेल कलाकार"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::TOLIMwork() {
  static const Dictionary table = Build({
      {L::English, "Programmer, Tool Specialist"},
      {L::Polish, "Kodził, Narzędzia robił"},
      {L::Japanese, "プログラマー、ツール担当"},
      {L::French, "Programmeur, spécialiste des outils"},
      {L::German, "Programmierer, Werkzeugspezialist"},
      {L::Korean, "프로그래머, 도구 전문가"},
      {L::Italian, "Programmatore, specialista degli strumenti"},
      {L::Russian, "программист, инструменты"},
      {L::Arabic, "مبرمج، متخصص أدوات"},
      {L::Portuguese, "Programador, especialista em ferramentas"},
      {L::Spanish, "Programador, especialista en herramientas"},
      {L::Chinese, "程序员，工具专家"},
      {L::Hindi, "प्रोग्रामर, टूल विशेषज्ञ"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::DRAVIKwork() {
  static const Dictionary table = Build({
      {L::English, "Programmer, Additional design"},
      {L::Polish, "Kodził, Pomagał z designem"},
      {L::Japanese, "プログラマー、追加デザイン"},
      {L::French, "Programmeur, conception additionnelle"},
      {L::German, "Programmierer, zusätzliches Design"},
      {L::Korean, "프로그래머, 추가 디자인"},
      {L::Italian, "Programmatore, design aggiuntivo"},
      {L::Russian, "программист, дополнительный дизайн"},
      {L::Arabic, "مبرمج، تصميم إضافي"},
      {L::Portuguese, "Programador, design adicional"},
      {L::Spanish, "Programador, diseño adicional"},
      {L::Chinese, "程序员，附加设计"},
      {L::Hindi, "प्रोग्रामर, अतिरिक्त डिज़ाइन"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::OSRUwork() {
  static const Dictionary table = Build({
      {L::English, "Game Design, Art Direction, Sounds"},
      {L::Polish, "Kładł design, Nadzorował, Polerował"},
      {L::Japanese, "ゲームデザイン、アートディレクション、サウンド"},
      {L::French, "Conception, direction artistique, sons"},
      {L::German, "Spieldesign, künstlerische Leitung, Sounds"},
      {L::Korean, "게임 디자인, 아트 디렉션, 사운드"},
      {L::Italian, "Game design, direzione artistica, suoni"},
      {L::Russian, "геймдизайн, арт-дирекция, звуки"},
      {L::Arabic, "تصميم اللعبة، الإدارة الفنية، الأصوات"},
      {L::Portuguese, "Design do jogo, direção de arte, sons"},
      {L::Spanish, "Diseño, dirección de arte, sonidos"},
      {L::Chinese, "游戏设计、美术指导、音效"},
      {L::Hindi, "गेम डिज़ाइन, कला निर्देशन, ध्वनियाँ"},
  });
  return table;
}

// Needs a row for each language: a missing one means the English prefix, so Japanese without a row
// would get "YEAR  " in front of its number. The spaces inside the texts matter, as YearLine adds
// none of its own.
const LanguageManager::Dictionary& LanguageManager::YEAR_PREFIX() {
  static const Dictionary table = Build({
      {L::English, "YEAR  "},
      {L::Polish, "ROK  "},
      {L::Japanese, ""},
      {L::French, "ANNÉE "},
      {L::German, "JAHR "},
      {L::Korean, ""},
      {L::Italian, "ANNO "},
      {L::Russian, "ГОД "},
      {L::Arabic, ""},
      {L::Portuguese, "ANO "},
      {L::Spanish, "AÑO "},
      {L::Chinese, "第 "},
      {L::Hindi, "वर्ष "},
  });
  return table;
}

// Languages without a row here, such as Polish and French, take the English entry through
// getUserLanguageForDict. The Arabic word is stored in display order and follows the number on the
// line, which puts it on the right, where an Arabic reader begins.
const LanguageManager::Dictionary& LanguageManager::YEAR_SUFFIX() {
  static const Dictionary table = Build({
      {L::English, ""},
      {L::Japanese, "年目"},
      {L::Korean, "년차"},
      {L::Russian, "-Й"},
      {L::Arabic, " السنة"},
      {L::Chinese, "年"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::END_SCREEN_1ST_LINE() {
  static const Dictionary table = Build({
      {L::English, "Thank you for your time!"},
      {L::Polish, "Dziękujemy za granie!"},
      {L::Japanese, "ご協力ありがとうございました！"},
      {L::French, "Merci de nous avoir consacré votre temps !"},
      {L::German, "Vielen Dank für Ihre Zeit!"},
      {L::Korean, "시간을 내 주셔서 감사합니다!"},
      {L::Italian, "Grazie per il tempo dedicato!"},
      {L::Russian, "Спасибо за ваше время!"},
      {L::Arabic, "شكرا لك لتخصيص وقت لنا!"},
      {L::Portuguese, "Obrigado pela atenção!"},
      {L::Spanish, "¡Gracias por tu tiempo!"},
      {L::Chinese, "感谢你抽出时间！"},
      {L::Hindi, "आपके समय के लिए धन्\u200Dयवाद!"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::END_SCREEN_THANKS() {
  static const Dictionary table = Build({
      {L::English, "Thanks for playing!"},
      {L::Polish, "Dzięki za grę!"},
      {L::Japanese, "遊んでくれてありがとう！"},
      {L::French, "Merci d'avoir joué !"},
      {L::German, "Danke fürs Spielen!"},
      {L::Korean, "플레이해 주셔서 감사합니다!"},
      {L::Italian, "Grazie per aver giocato!"},
      {L::Russian, "Спасибо за игру!"},
      {L::Arabic, "شكرًا على اللعب!"},
      {L::Portuguese, "Obrigado por jogar!"},
      {L::Spanish, "¡Gracias por jugar!"},
      {L::Chinese, "感谢游玩！"},
      {L::Hindi, "खेलने के लिए धन्यवाद!"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::END_SCREEN_2ND_LINE() {
  static const Dictionary table = Build({
      {L::English, "Please leave a review!"},
      {L::Polish, "Prosimy o recenzję!"},
      {L::Japanese, "レビューをお聞かせください！"},
      {L::French, "N'hésitez pas à rédiger un avis !"},
      {L::German, "Bitte geben Sie eine Bewertung ab!"},
      {L::Korean, "평가를 남겨 주세요!"},
      {L::Italian, "Lascia una recensione!"},
      {L::Russian, "Оставьте отзыв!"},
      {L::Arabic, "رجاء، اكتب تعليقا!"},
      {L::Portuguese, "Por favor, deixe a sua avaliação!"},
      {L::Spanish, "¡Por favor, deja un comentario!"},
      {L::Chinese, "请留下你的评论！"},
      {L::Hindi, "कृपया एक समीक्षा करें!"},
  });
  return table;
}
const LanguageManager::Dictionary& LanguageManager::QUIT_QUESTION() {
  // The line break parts the question from its warning and belongs in each translation; the Arabic
  // one goes through ShapeArabic with the break inside.
  static const Dictionary table = Build({
      {L::English, "Quit now?\nThe towers placed in this level will be lost."},
      {L::Polish, "Wyjść teraz?\nWieże postawione na tym poziomie przepadną."},
      {L::Japanese, "今すぐ終了しますか？\nこのレベルに置いたタワーは失われます。"},
      {L::French, "Quitter maintenant ?\nLes tours posées dans ce niveau seront perdues."},
      {L::German, "Jetzt beenden?\nDie Türme dieses Levels gehen verloren."},
      {L::Korean, "지금 종료할까요?\n이 레벨에 놓은 타워는 사라집니다."},
      {L::Italian, "Uscire ora?\nLe torri di questo livello andranno perse."},
      {L::Russian, "Выйти сейчас?\nБашни этого уровня пропадут."},
      {L::Arabic, "الخروج الآن؟\nستضيع الأبراج الموضوعة في هذا المستوى."},
      {L::Portuguese, "Sair agora?\nAs torres colocadas neste nível serão perdidas."},
      {L::Spanish, "¿Salir ahora?\nLas torres de este nivel se perderán."},
      {L::Chinese, "现在退出吗？\n本关放置的塔将会丢失。"},
      {L::Hindi, "अभी बाहर निकलें?\nइस स्तर में रखे गए टावर खो जाएँगे।"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::QUIT_YES() {
  static const Dictionary table = Build({
      {L::English, "Quit"},
      {L::Polish, "Wyjdź"},
      {L::Japanese, "終了"},
      {L::French, "Quitter"},
      {L::German, "Beenden"},
      {L::Korean, "종료"},
      {L::Italian, "Esci"},
      {L::Russian, "Выйти"},
      {L::Arabic, "خروج"},
      {L::Portuguese, "Sair"},
      {L::Spanish, "Salir"},
      {L::Chinese, "退出"},
      {L::Hindi, "बाहर निकलें"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::QUIT_NO() {
  static const Dictionary table = Build({
      {L::English, "Stay"},
      {L::Polish, "Zostań"},
      {L::Japanese, "続ける"},
      {L::French, "Rester"},
      {L::German, "Bleiben"},
      {L::Korean, "계속"},
      {L::Italian, "Resta"},
      {L::Russian, "Остаться"},
      {L::Arabic, "البقاء"},
      {L::Portuguese, "Ficar"},
      {L::Spanish, "Quedarse"},
      {L::Chinese, "留下"},
      {L::Hindi, "रुकें"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::SAVE_UNREADABLE() {
  static const Dictionary table = Build({
      {L::English, "The saved progress could not be read"},
      {L::Polish, "Nie udało się odczytać zapisanego postępu"},
      {L::Japanese, "保存された進行状況を読み込めませんでした"},
      {L::French, "La progression enregistrée n'a pas pu être lue"},
      {L::German, "Der gespeicherte Fortschritt konnte nicht gelesen werden"},
      {L::Korean, "저장된 진행 상황을 읽지 못했습니다"},
      {L::Italian, "Impossibile leggere i progressi salvati"},
      {L::Russian, "Не удалось прочитать сохранённый прогресс"},
      {L::Arabic, "تعذّرت قراءة التقدّم المحفوظ"},
      {L::Portuguese, "Não foi possível ler o progresso guardado"},
      {L::Spanish, "No se pudo leer el progreso guardado"},
      {L::Chinese, "无法读取已保存的进度"},
      {L::Hindi, "सहेजी गई प्रगति पढ़ी नहीं जा सकी"},
  });
  return table;
}

const LanguageManager::Dictionary& LanguageManager::SAVE_FAILED() {
  static const Dictionary table = Build({
      {L::English, "Progress could not be saved"},
      {L::Polish, "Nie udało się zapisać postępu"},
      {L::Japanese, "進行状況を保存できませんでした"},
      {L::French, "La progression n'a pas pu être enregistrée"},
      {L::German, "Der Fortschritt konnte nicht gespeichert werden"},
      {L::Korean, "진행 상황을 저장하지 못했습니다"},
      {L::Italian, "Impossibile salvare i progressi"},
      {L::Russian, "Не удалось сохранить прогресс"},
      {L::Arabic, "تعذّر حفظ التقدّم"},
      {L::Portuguese, "Não foi possível guardar o progresso"},
      {L::Spanish, "No se pudo guardar el progreso"},
      {L::Chinese, "无法保存进度"},
      {L::Hindi, "प्रगति सहेजी नहीं जा सकी"},
  });
  return table;
}

// Three sources are tried in turn: the saved choice, the device, then UNKNOWN when there is no
// current world. The result may be a language without texts, so table lookups go through
// getUserLanguageForDict and ids through getUserLanguageId.
LanguageManager::LanguageCode LanguageManager::getUserLanguage() {
  if (SaveControl* store = SaveControl::instance.get()) {
    // A lookup before the save file was read would not know the player's choice.
    if (!store->loaded) store->Load();
    // An id outside 0 to 12 means no usable choice and falls through to the device; otherwise it
    // is a position in LANGUAGE_IDS, so 4 gives Polish and 9 gives Hindi. Reordering that list
    // would change the language of existing saves.
    const int id = store->languageChosen;
    if (id >= 0 && id < kLanguageCount) return LANGUAGE_IDS[static_cast<size_t>(id)];
  }
  World* world = World::current();
  return world ? DeviceLanguage(world->device()) : UNKNOWN;
}

// The enumeration wins, and the locale code counts only when it reports Unknown, as for Hindi. A
// known language that has no texts comes back as its own code and turns into English only at the
// table lookup.
LanguageManager::LanguageCode LanguageManager::DeviceLanguage(const Device& device) {
  if (device.language != SystemLanguage::Unknown) return Code(device.language);
  if (device.localeCode == "hi") return HINDI;
  return UNKNOWN;
}

// The caller must pass an id from 0 to 12, as the index is not checked; the -1 of
// getUserLanguageId must not reach it. Hindi is written as the pair DeviceLanguage reads back,
// Unknown with "hi", because no enumeration value stands for it.
void LanguageManager::FixLanguage(Device& device, int id) {
  const LanguageCode code = LANGUAGE_IDS[static_cast<size_t>(id)];
  if (code == HINDI) {
    device.language = SystemLanguage::Unknown;
    device.localeCode = "hi";
  } else {
    device.language = static_cast<SystemLanguage>(code);
    device.localeCode = "";
  }
  // Makes getUserLanguageForDict skip the saved choice. getUserLanguage does not look at this
  // flag, so it and getUserLanguageId still put the saved choice first.
  device.languageFixed = true;
}

LanguageManager::LanguageCode LanguageManager::getUserLanguageForDict(const Dictionary& table) {
  World* world = World::current();
  const LanguageCode language =
      world && world->device().languageFixed ? DeviceLanguage(world->device()) : getUserLanguage();
  // Decided table by table: a Polish player gets the Polish prefix, while the suffix table, with
  // no Polish row, gives its English entry. UNKNOWN has no row in the tables above and so also
  // ends at English.
  return table.count(language) ? language : ENGLISH;
}

// The reference points into the table, so the table must outlive its use; the static ones above
// do. kNone is static for the same reason, and is reached only when a table lacks even English.
const std::string& LanguageManager::GetTranslated(const Dictionary& table) {
  static const std::string kNone;
  const auto it = table.find(getUserLanguageForDict(table));
  return it == table.end() ? kNone : it->second;
}

// Turns the language back into its place in LANGUAGE_IDS: Polish gives 4, plain and simplified
// Chinese both give 10.
int LanguageManager::getUserLanguageId() {
  LanguageCode language = getUserLanguage();
  // The simplified Chinese code has the Chinese texts, so it takes the Chinese id; without it the start-up would
  // store English for every player whose device reports simplified Chinese.
  if (language == L::ChineseSimplified) language = L::Chinese;
  for (int id = 0; id < kLanguageCount; ++id)
    if (LANGUAGE_IDS[static_cast<size_t>(id)] == language) return id;
  // UNKNOWN and languages without an id end here; the caller has to test for -1 before using the
  // result as an index.
  return -1;
}

bool LanguageManager::shouldUseArial(const Dictionary&) { return false; }

// Asks about the entry the table will really give, not about the player: an Arabic player whose
// table has no Arabic row gets English text, and so false.
bool LanguageManager::IsRightToLeft(const Dictionary& table) { return getUserLanguageForDict(table) == ARABIC; }

void LanguageManager::SetTranslated(Text& label, const Dictionary& table) {
  label.SetText(GetTranslated(table));
  // Set each time, also to false, so that a label that held Arabic does not keep its direction
  // after a change of language.
  label.rightToLeft = IsRightToLeft(table);
}

void LanguageManager::FillLabel(const Ref<Node>& holder, const Dictionary& table) {
  Node* n = holder.get();
  if (Text* label = n ? n->GetComponentInChildren<Text>(true) : nullptr) SetTranslated(*label, table);
}

// Looks the two halves up separately and adds no spaces: year "5" gives "第 5年" in Chinese and "ГОД
// 5-Й" in Russian.
std::string LanguageManager::YearLine(const std::string& year) {
  return GetTranslated(YEAR_PREFIX()) + year + GetTranslated(YEAR_SUFFIX());
}

void LanguageManager::SetYearLine(Text& label, const std::string& year) {
  label.SetText(YearLine(year));
  // Either half in Arabic is enough, since each table falls back on its own and one of them might
  // lack the Arabic row.
  label.rightToLeft = IsRightToLeft(YEAR_PREFIX()) || IsRightToLeft(YEAR_SUFFIX());
}

std::string LanguageManager::NameOf(LanguageCode code) {
  // Tested first, because HINDI is not an enumeration value and must not reach the range test or
  // the cast below.
  if (code == HINDI) return "Hindi";
  // UNKNOWN is taken as the highest value of the enumeration, so a code above it or below zero is
  // not cast.
  if (code < 0 || code > UNKNOWN) return "Unknown";
  return SystemLanguageName(static_cast<SystemLanguage>(code));
}

}  // namespace sf
