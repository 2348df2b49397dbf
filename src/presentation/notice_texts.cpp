/*
 * Holds the notices' translations in function-local static tables, each built the first time its
 * function is called and kept at one address from then on, so a NoticeLabel can hold a plain
 * pointer to it. A text's language is given only by its place in the list: English, Italian,
 * Spanish, German, Polish, French, Portuguese, Russian, Arabic, Hindi, Chinese, Korean, Japanese.
 * SetWithNumber is for the table whose texts carry a '#'; the others are complete as they stand.
 */
#include "presentation/notice_texts.h"

#include "platform/ui.h"
#include "presentation/text_table.h"

namespace sf {

// The number's place is a '#', which neither shaping nor mirroring moves, so Arabic is shaped once with it in place.
const NoticeTexts::Dictionary& NoticeTexts::WIN_LEVEL_FIRST() {
  // Each text needs exactly one '#', since SetWithNumber fills in the first and would leave a
  // second on screen.
  static const Dictionary table = TextTable(
      {"Win level # first", "Prima vinci il livello #", "Primero gana el nivel #", "Gewinne zuerst Level #",
       "Najpierw wygraj poziom #", "Gagne d'abord le niveau #", "Vença primeiro o nível #",
       "Сначала пройдите уровень #", "اربح المستوى # أولًا", "पहले स्तर # जीतें", "请先通过第 # 关", "레벨 #부터 깨세요",
       "先にレベル#をクリアしよう"});
  return table;
}

const NoticeTexts::Dictionary& NoticeTexts::FIND_EVERY_STRAWBERRY() {
  static const Dictionary table = TextTable(
      {"Find every strawberry first", "Prima trova tutte le fragole", "Primero encuentra todas las fresas",
       "Finde zuerst alle Erdbeeren", "Najpierw znajdź wszystkie truskawki", "Trouve d'abord toutes les fraises",
       "Encontre primeiro todos os morangos", "Сначала найдите всю клубнику", "اعثر على كل الفراولة أولًا",
       "पहले सारी स्ट्रॉबेरी खोजें", "请先找到所有草莓", "먼저 딸기를 모두 찾으세요", "先にイチゴを全部見つけよう"});
  return table;
}

// One table per count: the words for "once more" and for the dual differ from the plural's in several languages.
const NoticeTexts::Dictionary& NoticeTexts::RESET_COUNTDOWN(int left) {
  // The first call builds all three tables, whichever count it asks for.
  static const Dictionary three = TextTable(
      {"Tap 3 more times to reset", "Tocca altre 3 volte per azzerare", "Toca 3 veces más para borrar",
       "Noch 3-mal tippen zum Löschen", "Dotknij jeszcze 3 razy, by skasować", "Touchez encore 3 fois pour effacer",
       "Toque mais 3 vezes para apagar", "Нажмите ещё 3 раза для сброса", "انقر 3 مرات أخرى للمسح",
       "मिटाने के लिए 3 बार और टैप करें", "再点 3 次即可重置", "3번 더 누르면 초기화됩니다", "あと3回タップでリセット"});
  static const Dictionary two = TextTable(
      {"Tap 2 more times to reset", "Tocca altre 2 volte per azzerare", "Toca 2 veces más para borrar",
       "Noch 2-mal tippen zum Löschen", "Dotknij jeszcze 2 razy, by skasować", "Touchez encore 2 fois pour effacer",
       "Toque mais 2 vezes para apagar", "Нажмите ещё 2 раза для сброса", "انقر مرتين أخريين للمسح",
       "मिटाने के लिए 2 बार और टैप करें", "再点 2 次即可重置", "2번 더 누르면 초기화됩니다", "あと2回タップでリセット"});
  static const Dictionary one = TextTable(
      {"Tap once more to reset", "Tocca ancora una volta per azzerare", "Toca una vez más para borrar",
       "Noch einmal tippen zum Löschen", "Dotknij jeszcze raz, by skasować", "Touchez encore une fois pour effacer",
       "Toque mais uma vez para apagar", "Нажмите ещё раз для сброса", "انقر مرة أخرى للمسح",
       "मिटाने के लिए एक बार और टैप करें", "再点 1 次即可重置", "한 번 더 누르면 초기화됩니다", "あと1回タップでリセット"});
  // Three or more gives the first table and anything below 2, zero included, the last, so no count
  // is left without a text.
  return left >= 3 ? three : left == 2 ? two : one;
}

// Two lines each: what is wrong, then what to do.
const NoticeTexts::Dictionary& NoticeTexts::NO_WIN_FROM_HERE() {
  static const Dictionary table = TextTable(
      {"No win from here:\ntake a turn back", "Da qui non si vince:\nannulla un turno",
       "Desde aquí no se gana:\ndeshaz un turno", "Von hier aus kein Sieg:\nNimm einen Zug zurück",
       "Stąd nie da się wygrać:\ncofnij ruch", "Plus de victoire possible :\nreviens d'un tour",
       "Daqui não há vitória:\ndesfaça uma jogada", "Отсюда не выиграть:\nотмените ход",
       "لا فوز من هنا:\nتراجع عن دور", "यहाँ से जीत संभव नहीं:\nएक चाल वापस लें", "此局面无法获胜：\n请撤销一步",
       "여기서는 이길 수 없습니다.\n한 턴 되돌리세요", "ここからは勝てない。\n1手戻そう"});
  return table;
}

// One short word: it stands in the narrow strip between the board and the belt.
const NoticeTexts::Dictionary& NoticeTexts::NEXT_TOWER() {
  static const Dictionary table = TextTable({"Next", "Dopo", "Luego", "Danach", "Potem", "Ensuite", "Depois", "Далее",
                                             "التالي", "अगला", "下一个", "다음", "次"});
  return table;
}

// Translating first brings the '#' back, so the same label can take a new number later. With 12,
// "Win level # first" becomes "Win level 12 first"; the number is shown as passed, with nothing
// added.
void NoticeTexts::SetWithNumber(Text& label, const Dictionary& table, int number) {
  LanguageManager::SetTranslated(label, table);
  // Read back from the label, not from the table, to keep the text as SetTranslated prepared it
  // for display.
  std::string text = label.text();
  // '#' is a single byte that is never part of a longer UTF-8 character, so swapping it cannot
  // split a letter. A text without one stays as it is.
  if (const size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, std::to_string(number));
  label.SetText(text);
}

}  // namespace sf
