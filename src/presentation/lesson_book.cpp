/*
 * Keeps the how-to-play lessons as data: small boards drawn in letters, a few frames for each,
 * with one sentence in thirteen languages. A board is written as cell words, and SpritesOf turns
 * one word into a list of sprite names, so the cards themselves never name a sprite. All builds
 * the list on first use, and Find and Names read that same list, so a card added there is found
 * and listed without further work. The texts go through TextTable into the kind of dictionary
 * LanguageManager looks up, which leaves the choice of language to the moment a text is asked for.
 */
#include "presentation/lesson_book.h"

#include <initializer_list>
#include <utility>

#include "presentation/text_table.h"

namespace sf {

namespace {

using Dictionary = LanguageManager::Dictionary;

using Frame = std::vector<std::vector<std::string>>;

// A card's line, in line heights: the card's text box less a margin.
constexpr float kSentenceWidth = 27;

// Builds one card from literals. A frame is a list of rows from the top of the board down, and a
// row is a list of cells from left to right, so {{"."}, {"."}, {"e"}, {"w"}} is one column of four
// with water at the bottom. That order is what makes the sentences true: in "up" the house stands
// in the first row and the tower in the third, straight below it.
Lesson Card(const char* name, int cols, int rows, std::initializer_list<Frame> frames, const TableWords& words) {
  Lesson l;
  l.name = name;
  // Must be kept in step with the frames by hand, since nothing here compares them: each frame
  // needs `rows` rows of `cols` cells. "rocket" says 3 and 2, and its frames hold two rows of
  // three; "slide-column" says 1 and 4, and its frames hold four rows of one.
  l.cols = cols;
  l.rows = rows;
  // Each frame is written as a whole board, not as a change to the one before, so whatever stays
  // has to be repeated: "mine" writes its tower "es" in four frames. A slide is shown by writing
  // the cells one place further on, as when "slide-row" ends with "w" and "eh" in the second and
  // third cells instead of the first and second. The number of frames is free: "crystal" has
  // three, "arc" four, "creep" five.
  l.frames = frames;
  // The words stand in the order of LanguageManager::LANGUAGE_IDS: English, Italian, Spanish,
  // German, Polish, French, Portuguese, Russian, Arabic, Hindi, Chinese, Korean, Japanese. Two
  // texts in each other's places would give players a sentence in another language, and nothing in
  // this code would notice. The width goes along only for these long sentences; the two short
  // tables at the end are made without one.
  l.sentence = TextTable(words, kSentenceWidth);
  return l;
}

// What each letter of a cell word draws.
struct Layer {
  // Case matters: 'h' is the horizontal tower and 'H' a house, while 'm' and 'M' are two looks of
  // a mine. SpritesOf gives '.' and '_' a meaning of their own, so neither is free for a layer.
  char letter;
  // Passed on as written, including any part after a colon; nothing here takes it apart.
  const char* sprite;
};
// Holds one entry per letter, and some things have a letter for each look. In the cards 'H' and
// 'L' are the house before and after it is powered, 'T' and 't' the toggle rocks while they block
// and while they are open, 'x' and 'X' the violet crystal at rest and while it refuses a tower.
// The digits draw towers that still wait off the board, as in "loop-towers"; the letters a, u, s,
// h, v and b draw them standing on a tile.
constexpr Layer kLayers[] = {
    {'e', "crystal"},         {'w', "water"},           {'p', "powerUpFlash:3"},    {'q', "waterUpFlash:3"},
    {'H', "house"},           {'L', "house:1"},         {'a', "towerArcBody"},      {'u', "towerUpBody"},
    {'s', "towerSideBody"},   {'h', "towerHorizontalBody"}, {'v', "towerVerticalBody"}, {'b', "towerBombBody"},
    {'m', "mineBody:3"},      {'M', "mineBody"},        {'r', "rocks"},             {'t', "toggleRocks"},
    {'T', "toggleRocks:4"},   {'c', "creep"},           {'x', "enemyCrystal"},      {'X', "enemyCrystal:3"},
    {'g', "wormHead"},        {'o', "wormBody"},        {'z', "warp"},              {'S', "warp_spark"},
    {'k', "rocket"},          {'O', "powerOff"},        {'I', "powerOn"},           {'f', "willPowerMarker:4"},
    {'n', "willPowerMarker"}, {'B', "bombExplosion:2"}, {'D', "towerDust:1"},       {'0', "towerArc_0"},
    {'1', "towerUp_1"},       {'2', "towerSide_2"},     {'3', "towerHorizontal_3"}, {'4', "towerVertical_4"},
    {'5', "towerBomb_5"}};

}  // namespace

// Reads a cell word from left to right and gives one sprite per letter, in that order, after a
// leading tile. "ea" gives tile, crystal, towerArcBody; "." gives just the tile; "_2" gives only
// towerSide_2; "_" alone gives nothing and is still valid. So an empty result does not by itself
// mean a mistake: a caller that needs to know has to pass `ok`, which may also be null.
std::vector<std::string> LessonBook::SpritesOf(const std::string& cell, bool* ok) {
  std::vector<std::string> out;
  // Set before the loop, so the caller's variable holds a definite answer on each way out; only an
  // unknown letter turns it to false.
  if (ok) *ok = true;
  size_t i = 0;
  // A leading '_' stands for a place with no tile, such as those of the queue in "loop-towers",
  // and reading then starts after it. Further along in a word '_' is an unknown letter, and the
  // word fails.
  if (!cell.empty() && cell[0] == '_') i = 1;
  else out.push_back("tile");
  // The order of the letters is kept, so it is part of a cell's meaning: for "ezaS" in the "warp"
  // card the rounds add crystal, warp, towerArcBody and warp_spark after the tile, with the gate
  // before the tower and the spark last.
  for (; i < cell.size(); ++i) {
    // The dot adds no layer, so "." is a bare tile; among other letters it has no effect.
    if (cell[i] == '.') continue;
    // Cleared for each letter; a match left over from the letter before would hide an unknown one.
    const Layer* found = nullptr;
    // The whole table is searched with no early stop, so the last match counts. The letters are
    // all different, and a new entry has to keep them so, or it would take over that letter in the
    // cards already using it.
    for (const Layer& l : kLayers)
      if (l.letter == cell[i]) found = &l;
    // One unknown letter drops the whole word, including the sprites gathered so far, so the
    // caller does not get half a cell: "ea?" gives an empty list, not tile, crystal and tower.
    if (!found) {
      if (ok) *ok = false;
      return {};
    }
    out.emplace_back(found->sprite);
  }
  return out;
}

// Gives the cards in a fixed order, which Names repeats. The list is made on the first call, when
// the sentences also go through TextTable, and stays unchanged until the program ends; that is why
// Find may hand out pointers into it. Many cards follow one pattern across their frames, and "arc"
// shows it: the bare board, the tower placed, the power spreading as 'p' flashes, then the house
// lit as 'L'.
const std::vector<Lesson>& LessonBook::All() {
  // The frames have to obey the rules their sentences state, which can be checked by counting. In
  // "edge-loop" the side tower in column 0 reaches two tiles each way on a board four wide: 1 and
  // 2 on the right, and on the left -1 and -2, which come round as 3 and 2, so the house in column
  // 3 is powered. In "creep" each turn adds the tiles beside the creep, not those at its corners:
  // 1, 3, 6, 8 and then 9 tiles, the house in the far corner last.
  static const std::vector<Lesson> lessons = {
      Card("arc", 3, 3,
           {{{".", "H", "."}, {".", ".", "."}, {".", "e", "."}},
            {{".", "H", "."}, {".", ".", "."}, {".", "ea", "."}},
            {{".", "Hp", "."}, {"p", ".", "p"}, {".", "ea", "."}},
            {{".", "L", "."}, {".", ".", "."}, {".", "ea", "."}}},
           {"Drag a tower from the gate onto energy: it powers the arch of tiles above it, and a house there lights up.",
            "Trascina una torre dal cancello sull'energia: alimenta l'arco di caselle sopra di lei e accende la casa che vi si trova.",
            "Arrastra una torre desde la puerta hasta la energía: alimenta el arco de casillas que tiene encima y enciende la casa que haya allí.",
            "Zieh einen Turm vom Tor auf Energie: Er versorgt den Bogen aus Feldern über sich, und ein Haus dort leuchtet auf.",
            "Przeciągnij wieżę z bramy na energię: zasila łuk pól nad sobą, a stojący tam dom się zapala.",
            "Fais glisser une tour de la porte jusqu'à l'énergie : elle alimente l'arc de cases au-dessus d'elle, et la maison qui s'y trouve s'allume.",
            "Arraste uma torre do portão para a energia: ela alimenta o arco de casas acima dela, e a casa que lá estiver acende.",
            "Перетащите башню от ворот на энергию: она питает дугу клеток над собой, и дом там загорается.",
            "اسحب برجًا من البوابة إلى الطاقة: يغذي قوس المربعات فوقه، فيضيء البيت الذي هناك.",
            "द्वार से एक मीनार को ऊर्जा पर खींचें: वह अपने ऊपर के खानों के चाप को शक्ति देती है, और वहाँ का घर जगमगा उठता है।",
            "把塔从闸门拖到能量上：它为上方呈拱形的格子供能，那里的房子就会亮起来。",
            "게이트에서 탑을 에너지 위로 끌어다 놓으세요. 탑이 위쪽 아치 모양의 칸에 전력을 보내고, 그곳의 집에 불이 켜집니다.",
            "ゲートからタワーをエネルギーの上へドラッグしよう。タワーは上のアーチ状のマスに電力を送り、そこの家に明かりがともる。"}),
      Card("up", 3, 3,
           {{{".", "H", "."}, {".", ".", "."}, {".", "e", "."}},
            {{".", "H", "."}, {".", ".", "."}, {".", "eu", "."}},
            {{".", "Hp", "."}, {".", "p", "."}, {".", "eu", "."}},
            {{".", "L", "."}, {".", ".", "."}, {".", "eu", "."}}},
           {"The up tower powers every tile straight above it, up to the top row.",
            "La torre verso l'alto alimenta ogni casella direttamente sopra di lei, fino alla riga più alta.",
            "La torre hacia arriba alimenta todas las casillas justo encima de ella, hasta la fila superior.",
            "Der Aufwärtsturm versorgt jedes Feld direkt über sich, bis zur obersten Reihe.",
            "Wieża w górę zasila każde pole dokładnie nad sobą, aż do górnego rzędu.",
            "La tour vers le haut alimente chaque case juste au-dessus d'elle, jusqu'à la rangée du haut.",
            "A torre para cima alimenta todas as casas logo acima dela, até a fila de cima.",
            "Башня «вверх» питает все клетки прямо над собой, до самого верхнего ряда.",
            "البرج العلوي يغذي كل مربع فوقه مباشرة حتى الصف الأعلى.",
            "ऊपर वाली मीनार अपने ठीक ऊपर के हर खाने को, सबसे ऊपर की पंक्ति तक, शक्ति देती है।",
            "向上塔为它正上方的每一格供能，一直到最上面一行。",
            "위쪽 탑은 바로 위에 있는 모든 칸에 맨 윗줄까지 전력을 보냅니다.",
            "上向きタワーは、真上のマスすべてに一番上の列まで電力を送る。"}),
      Card("side", 5, 1,
           {{{"H", ".", "e", ".", "H"}},
            {{"H", ".", "es", ".", "H"}},
            {{"Hp", "p", "es", "p", "Hp"}},
            {{"L", ".", "es", ".", "L"}}},
           {"The side tower powers the two tiles on each side of it.",
            "La torre laterale alimenta le due caselle su ciascun lato.",
            "La torre lateral alimenta las dos casillas a cada lado.",
            "Der Seitenturm versorgt die zwei Felder auf jeder Seite.",
            "Wieża boczna zasila po dwa pola z każdej strony.",
            "La tour latérale alimente les deux cases de chaque côté.",
            "A torre lateral alimenta as duas casas de cada lado.",
            "Боковая башня питает по две клетки с каждой стороны.",
            "البرج الجانبي يغذي مربعين على كل جانب منه.",
            "बगल वाली मीनार अपने दोनों ओर के दो-दो खानों को शक्ति देती है।",
            "侧向塔为左右两边各两格供能。",
            "옆쪽 탑은 양옆으로 두 칸씩 전력을 보냅니다.",
            "横向きタワーは、左右それぞれ2マスに電力を送る。"}),
      Card("slide-row", 4, 1,
           {{{"w", "e", ".", "."}},
            {{"w", "eh", ".", "."}},
            {{"wp", "eh", "p", "."}},
            {{".", "w", "eh", "."}}},
           {"This tower powers its two neighbours, then slides its whole row one tile to the right (to the left when built on water).",
            "Questa torre alimenta le due caselle vicine, poi fa scorrere tutta la sua riga di una casella a destra (a sinistra se costruita sull'acqua).",
            "Esta torre alimenta sus dos vecinas y luego desliza toda su fila una casilla a la derecha (a la izquierda si se construye sobre agua).",
            "Dieser Turm versorgt seine beiden Nachbarn und schiebt dann seine ganze Reihe um ein Feld nach rechts (nach links, wenn er auf Wasser steht).",
            "Ta wieża zasila dwóch sąsiadów, a potem przesuwa cały swój rząd o jedno pole w prawo (w lewo, gdy stoi na wodzie).",
            "Cette tour alimente ses deux voisines, puis fait glisser toute sa rangée d'une case vers la droite (vers la gauche si elle est posée sur l'eau).",
            "Esta torre alimenta as duas vizinhas e depois desliza a fila inteira uma casa para a direita (para a esquerda se estiver na água).",
            "Эта башня питает двух соседей, а затем сдвигает весь свой ряд на клетку вправо (влево, если стоит на воде).",
            "يغذي هذا البرج جاريه ثم يزيح صفه كله مربعًا واحدًا إلى اليمين (إلى اليسار إذا بُني على الماء).",
            "यह मीनार अपने दोनों पड़ोसियों को शक्ति देती है, फिर अपनी पूरी पंक्ति को एक खाना दाईं ओर खिसका देती है (पानी पर बनी हो तो बाईं ओर)।",
            "这座塔为左右相邻的两格供能，然后把整行向右滑动一格（建在水上时向左）。",
            "이 탑은 양옆 칸에 전력을 보낸 뒤 줄 전체를 오른쪽으로 한 칸 밉니다(물 위에 지으면 왼쪽으로).",
            "このタワーは左右の隣に電力を送り、それから横の列全体を右へ1マスずらす（水の上なら左へ）。"}),
      Card("slide-column", 1, 4,
           {{{"."}, {"."}, {"e"}, {"w"}},
            {{"."}, {"."}, {"ev"}, {"w"}},
            {{"."}, {"p"}, {"ev"}, {"wp"}},
            {{"."}, {"ev"}, {"w"}, {"."}}},
           {"This tower powers the tiles above and below it, then slides its whole column one tile up (down when built on water).",
            "Questa torre alimenta le caselle sopra e sotto, poi fa scorrere tutta la sua colonna di una casella in alto (in basso se costruita sull'acqua).",
            "Esta torre alimenta las casillas de arriba y de abajo y luego desliza toda su columna una casilla hacia arriba (hacia abajo si se construye sobre agua).",
            "Dieser Turm versorgt die Felder über und unter sich und schiebt dann seine ganze Spalte um ein Feld nach oben (nach unten, wenn er auf Wasser steht).",
            "Ta wieża zasila pola nad sobą i pod sobą, a potem przesuwa całą swoją kolumnę o jedno pole w górę (w dół, gdy stoi na wodzie).",
            "Cette tour alimente les cases au-dessus et au-dessous d'elle, puis fait glisser toute sa colonne d'une case vers le haut (vers le bas si elle est posée sur l'eau).",
            "Esta torre alimenta as casas acima e abaixo dela e depois desliza a coluna inteira uma casa para cima (para baixo se estiver na água).",
            "Эта башня питает клетки над и под собой, а затем сдвигает весь свой столбец на клетку вверх (вниз, если стоит на воде).",
            "يغذي هذا البرج المربعين فوقه وتحته ثم يزيح عموده كله مربعًا واحدًا إلى الأعلى (إلى الأسفل إذا بُني على الماء).",
            "यह मीनार अपने ऊपर और नीचे के खानों को शक्ति देती है, फिर अपना पूरा स्तंभ एक खाना ऊपर खिसका देती है (पानी पर बनी हो तो नीचे)।",
            "这座塔为上下相邻的格子供能，然后把整列向上滑动一格（建在水上时向下）。",
            "이 탑은 위아래 칸에 전력을 보낸 뒤 열 전체를 위로 한 칸 밉니다(물 위에 지으면 아래로).",
            "このタワーは上下のマスに電力を送り、それから縦の列全体を上へ1マスずらす（水の上なら下へ）。"}),
      Card("mine", 3, 3,
           {{{".", "H", "."}, {"e", "m", "."}, {".", "H", "."}},
            {{".", "H", "."}, {"es", "m", "."}, {".", "H", "."}},
            {{".", "H", "."}, {"es", "Mp", "p"}, {".", "H", "."}},
            {{".", "Hp", "."}, {"es", "M", "p"}, {".", "Hp", "."}},
            {{".", "L", "."}, {"es", "M", "."}, {".", "L", "."}}},
           {"Power that reaches a mine sets it off: it passes the power on to the four tiles around it.",
            "L'energia che raggiunge una mina la fa scattare: passa l'energia alle quattro caselle intorno.",
            "La energía que llega a una mina la activa: pasa la energía a las cuatro casillas de su alrededor.",
            "Erreicht Energie eine Mine, löst sie aus: Sie gibt die Energie an die vier Felder um sich weiter.",
            "Energia, która dotrze do miny, odpala ją: mina przekazuje ją dalej czterem polom wokół.",
            "L'énergie qui atteint une mine la déclenche : elle transmet l'énergie aux quatre cases qui l'entourent.",
            "A energia que chega a uma mina a ativa: ela passa a energia para as quatro casas à sua volta.",
            "Энергия, дошедшая до мины, запускает её: мина передаёт энергию четырём клеткам вокруг.",
            "الطاقة التي تصل إلى لغم تفجّره: فينقلها إلى المربعات الأربعة حوله.",
            "जो शक्ति किसी सुरंग तक पहुँचती है, वह उसे चालू कर देती है: सुरंग उसे अपने आसपास के चार खानों तक पहुँचा देती है।",
            "能量到达地雷时会引爆它：地雷把能量传给周围的四格。",
            "에너지가 지뢰에 닿으면 지뢰가 터지며 주변 네 칸으로 에너지를 전달합니다.",
            "電力が地雷に届くと起動し、周りの4マスへ電力を伝える。"}),
      Card("bomb", 3, 3,
           {{{"r", "c", "."}, {"c", "e", "r"}, {".", "o", "g"}},
            {{"r", "c", "."}, {"c", "eb", "r"}, {".", "o", "g"}},
            {{"rB", "cB", "B"}, {"cB", "eb", "rB"}, {"B", "oB", "gB"}},
            {{".", ".", "."}, {".", "eb", "."}, {".", ".", "."}}},
           {"The bomb powers nothing: it clears the rocks, creep and worms from the eight tiles around it.",
            "La bomba non alimenta nulla: toglie rocce, melma e vermi dalle otto caselle intorno.",
            "La bomba no alimenta nada: limpia de rocas, biomateria y gusanos las ocho casillas de su alrededor.",
            "Die Bombe versorgt nichts: Sie räumt Felsen, Kriecher und Würmer von den acht Feldern um sich.",
            "Bomba niczego nie zasila: usuwa skały, maź i robaki z ośmiu pól wokół siebie.",
            "La bombe n'alimente rien : elle débarrasse les huit cases autour d'elle des rochers, du mucus et des vers.",
            "A bomba não alimenta nada: limpa rochas, gosma e minhocas das oito casas à sua volta.",
            "Бомба ничего не питает: она убирает камни, слизь и червей с восьми клеток вокруг.",
            "القنبلة لا تغذي شيئًا: تزيل الصخور والطبقة الزاحفة والديدان من المربعات الثمانية حولها.",
            "बम किसी को शक्ति नहीं देता: वह अपने आसपास के आठ खानों से चट्टानें, फैलती परत और कीड़े हटा देता है।",
            "炸弹不供能：它清除周围八格的岩石、菌毯和蠕虫。",
            "폭탄은 전력을 보내지 않고, 주변 여덟 칸의 바위와 크립과 벌레를 없앱니다.",
            "爆弾は電力を送らない。周りの8マスから岩とクリープとワームを取り除く。"}),
      Card("creep", 3, 3,
           {{{"H", ".", "."}, {".", ".", "."}, {".", ".", "c"}},
            {{"H", ".", "."}, {".", ".", "c"}, {".", "c", "c"}},
            {{"H", ".", "c"}, {".", "c", "c"}, {"c", "c", "c"}},
            {{"H", "c", "c"}, {"c", "c", "c"}, {"c", "c", "c"}},
            {{"Hc", "c", "c"}, {"c", "c", "c"}, {"c", "c", "c"}}},
           {"Creep spreads to its neighbours after every turn: no tower can stand on it, and it overruns any house not yet powered.",
            "Dopo ogni turno la melma si espande alle caselle vicine: non ci si può costruire sopra e invade ogni casa non ancora alimentata.",
            "Tras cada turno la biomateria se extiende a sus vecinas: no se puede construir encima e invade cualquier casa aún sin energía.",
            "Nach jedem Zug breitet sich der Kriecher auf die Nachbarfelder aus: Darauf steht kein Turm, und er überwuchert jedes Haus, das noch keine Energie hat.",
            "Po każdej turze maź rozlewa się na sąsiednie pola: nie da się na niej budować i zalewa każdy dom, który nie jest jeszcze zasilony.",
            "Après chaque tour, le mucus s'étend aux cases voisines : aucune tour ne peut s'y poser, et il envahit toute maison pas encore alimentée.",
            "Depois de cada turno a gosma se espalha para as vizinhas: nenhuma torre fica sobre ela, e ela invade qualquer casa ainda sem energia.",
            "После каждого хода слизь расползается на соседние клетки: на ней нельзя строить, и она захватывает дом, который ещё не запитан.",
            "بعد كل دور تنتشر الطبقة الزاحفة إلى المربعات المجاورة: لا يُبنى عليها برج، وتكتسح كل بيت لم يُغذَّ بعد.",
            "हर चाल के बाद फैलती परत पड़ोसी खानों तक फैल जाती है: उस पर कोई मीनार नहीं बनती, और वह हर उस घर को ढक लेती है जिसे अभी शक्ति नहीं मिली।",
            "每回合后菌毯会蔓延到相邻的格子：上面不能建塔，还会吞没尚未供能的房子。",
            "크립은 매 턴 뒤 이웃 칸으로 퍼집니다. 그 위에는 탑을 지을 수 없고, 아직 전력이 없는 집을 뒤덮습니다.",
            "クリープは毎ターン後に隣のマスへ広がる。その上にはタワーを建てられず、まだ電力のない家をのみこむ。"}),
      Card("worm", 4, 1,
           {{{"eo", "eg", "e", "e"}},
            {{"e", "eo", "g", "e"}},
            {{"e", ".", "o", "g"}},
            {{"e", ".", "o", "g"}}},
           {"After every turn a worm crawls up to two tiles and eats the energy or water of each tile it enters.",
            "Dopo ogni turno un verme striscia fino a due caselle e mangia l'energia o l'acqua di ogni casella in cui entra.",
            "Tras cada turno un gusano se arrastra hasta dos casillas y se come la energía o el agua de cada casilla en la que entra.",
            "Nach jedem Zug kriecht ein Wurm bis zu zwei Felder weit und frisst die Energie oder das Wasser jedes Feldes, das er betritt.",
            "Po każdej turze robak pełznie o dwa pola i zjada energię lub wodę z każdego pola, na które wejdzie.",
            "Après chaque tour, un ver rampe jusqu'à deux cases et mange l'énergie ou l'eau de chaque case où il entre.",
            "Depois de cada turno uma minhoca rasteja até duas casas e come a energia ou a água de cada casa em que entra.",
            "После каждого хода червь проползает до двух клеток и съедает энергию или воду каждой клетки, на которую заползает.",
            "بعد كل دور تزحف الدودة حتى مربعين وتأكل الطاقة أو الماء من كل مربع تدخله.",
            "हर चाल के बाद कीड़ा दो खानों तक रेंगता है और जिस खाने में जाता है उसकी ऊर्जा या पानी खा जाता है।",
            "每回合后蠕虫最多爬行两格，吃掉它进入的每一格的能量或水。",
            "매 턴 뒤 벌레는 최대 두 칸을 기어가며 들어가는 칸의 에너지나 물을 먹어 치웁니다.",
            "毎ターン後、ワームは最大2マス這い進み、入ったマスのエネルギーや水を食べてしまう。"}),
      Card("toggle-rocks", 3, 1,
           {{{"e", "eT", "e"}},
            {{"ea", "eT", "e"}},
            {{"ea", "et", "e"}},
            {{"ea", "etu", "e"}}},
           {"These rocks rise and sink after every turn: build on their tile while it is open.",
            "Queste rocce si alzano e si abbassano dopo ogni turno: costruisci sulla loro casella mentre è libera.",
            "Estas rocas suben y bajan tras cada turno: construye en su casilla mientras esté libre.",
            "Diese Felsen heben und senken sich nach jedem Zug: Bau auf ihrem Feld, solange es frei ist.",
            "Te skały wysuwają się i chowają po każdej turze: buduj na ich polu, gdy jest wolne.",
            "Ces rochers montent et descendent après chaque tour : construis sur leur case tant qu'elle est libre.",
            "Estas rochas sobem e descem depois de cada turno: construa na casa delas enquanto estiver livre.",
            "Эти камни поднимаются и опускаются после каждого хода: стройте на их клетке, пока она свободна.",
            "ترتفع هذه الصخور وتنخفض بعد كل دور: ابنِ على مربعها ما دام مفتوحًا.",
            "ये चट्टानें हर चाल के बाद उठती और धँसती हैं: जब उनका खाना खुला हो तब उस पर बनाएँ।",
            "这些岩石每回合后升起或沉下：趁格子空出来时在上面建塔。",
            "이 바위들은 매 턴 뒤 솟았다가 가라앉습니다. 칸이 열려 있을 때 그 위에 지으세요.",
            "この岩は毎ターン後に上がったり下がったりする。マスが空いているうちに建てよう。"}),
      Card("warp", 3, 1,
           {{{".", "ez", "."}},
            {{".", "eza", "."}},
            {{"S", "ezaS", "S"}},
            {{"S", "S", "S"}}},
           {"Drop any tower on a warp gate to jump to a secret level.",
            "Lascia una torre qualsiasi su un portale per saltare in un livello segreto.",
            "Suelta cualquier torre en un portal para saltar a un nivel secreto.",
            "Setz einen beliebigen Turm auf ein Warptor, um in ein geheimes Level zu springen.",
            "Upuść dowolną wieżę na portal, aby przenieść się do tajnego poziomu.",
            "Pose n'importe quelle tour sur un portail pour sauter vers un niveau secret.",
            "Solte qualquer torre num portal para saltar para um nível secreto.",
            "Поставьте любую башню на портал, чтобы перенестись на секретный уровень.",
            "ضع أي برج على بوابة الانتقال لتقفز إلى مستوى سري.",
            "किसी भी मीनार को वार्प द्वार पर छोड़ें और एक गुप्त स्तर में कूद जाएँ।",
            "把任意一座塔放到传送门上，就能跳到一个秘密关卡。",
            "아무 탑이나 워프 게이트에 놓으면 비밀 레벨로 이동합니다.",
            "ワープゲートにどれかのタワーを置くと、秘密のレベルへ飛べる。"}),
      Card("crystal", 3, 1,
           {{{"e", "x", "."}},
            {{"esf", "X", "."}},
            {{"e", "x", "."}}},
           {"A violet crystal refuses any tower whose power would reach it.",
            "Un cristallo viola rifiuta ogni torre la cui energia lo raggiungerebbe.",
            "Un cristal violeta rechaza cualquier torre cuya energía lo alcanzaría.",
            "Ein violetter Kristall verbietet jeden Turm, dessen Energie ihn erreichen würde.",
            "Fioletowy kryształ nie pozwala postawić wieży, której energia by go dosięgła.",
            "Un cristal violet refuse toute tour dont l'énergie l'atteindrait.",
            "Um cristal violeta recusa qualquer torre cuja energia o alcançaria.",
            "Фиолетовый кристалл не даёт поставить башню, чья энергия достала бы до него.",
            "البلورة البنفسجية ترفض أي برج قد تصل طاقته إليها.",
            "बैंगनी क्रिस्टल ऐसी किसी मीनार को नहीं बनने देता जिसकी शक्ति उस तक पहुँचे।",
            "紫色水晶不允许放置任何能量会碰到它的塔。",
            "보라색 수정은 전력이 자신에게 닿을 탑을 허락하지 않습니다.",
            "紫の結晶は、電力が自分に届くタワーを置かせない。"}),
      Card("edge-loop", 4, 1,
           {{{"e", ".", ".", "H"}},
            {{"es", ".", ".", "H"}},
            {{"es", "p", "p", "Hp"}},
            {{"es", ".", ".", "L"}}},
           {"The edges of this board meet: power that leaves one side comes back on the other.",
            "I bordi di questo tabellone si toccano: l'energia che esce da un lato rientra dall'altro.",
            "Los bordes de este tablero se unen: la energía que sale por un lado vuelve por el otro.",
            "Die Ränder dieses Spielfelds treffen sich: Energie, die auf einer Seite hinausgeht, kommt auf der anderen zurück.",
            "Krawędzie tej planszy się łączą: energia, która wyjdzie z jednej strony, wraca z drugiej.",
            "Les bords de ce plateau se rejoignent : l'énergie qui sort d'un côté revient de l'autre.",
            "As bordas deste tabuleiro se encontram: a energia que sai por um lado volta pelo outro.",
            "Края этого поля сходятся: энергия, ушедшая за один край, возвращается с другого.",
            "حواف هذه اللوحة متصلة: الطاقة التي تخرج من جانب تعود من الجانب الآخر.",
            "इस बोर्ड के किनारे आपस में जुड़े हैं: जो शक्ति एक ओर से निकलती है वह दूसरी ओर से लौट आती है।",
            "这块棋盘的边缘是相连的：从一边出去的能量会从另一边回来。",
            "이 판의 가장자리는 서로 이어져 있어서, 한쪽으로 나간 전력이 반대쪽에서 돌아옵니다.",
            "この盤の端はつながっている。片側から出た電力は反対側から戻ってくる。"}),
      Card("loop-towers", 3, 1,
           {{{"_2", "_1", "_2"}},
            {{"_1", "_2", "_1"}},
            {{"_2", "_1", "_2"}},
            {{"_1", "_2", "_1"}}},
           {"This queue never runs out: its towers come round again and again.",
            "Questa fila non finisce mai: le sue torri tornano ancora e ancora.",
            "Esta cola nunca se acaba: sus torres vuelven una y otra vez.",
            "Diese Reihe geht nie zu Ende: Ihre Türme kommen immer wieder.",
            "Ta kolejka nigdy się nie kończy: jej wieże wracają raz po raz.",
            "Cette file ne s'épuise jamais : ses tours reviennent encore et encore.",
            "Esta fila nunca acaba: as torres voltam uma e outra vez.",
            "Эта очередь не кончается: её башни приходят снова и снова.",
            "هذا الطابور لا ينفد أبدًا: تعود أبراجه مرة بعد مرة.",
            "यह कतार कभी खत्म नहीं होती: इसकी मीनारें बार-बार लौटकर आती हैं।",
            "这条队列永远不会用完：它的塔会一次又一次地循环出现。",
            "이 대기열은 끝나지 않습니다. 탑이 계속해서 다시 돌아옵니다.",
            "この列は尽きない。タワーが何度でも巡ってくる。"}),
      Card("rocket", 3, 2,
           {{{".", "k", "."}, {".", "e", "."}},
            {{".", "k", "."}, {".", "eu", "."}},
            {{".", "kp", "."}, {".", "eu", "."}},
            {{".", "kS", "."}, {".", "eu", "."}}},
           {"The rocket is a house too: one spark of energy is all it needs to take off.",
            "Anche il razzo è una casa: gli basta una scintilla di energia per decollare.",
            "El cohete también es una casa: le basta una chispa de energía para despegar.",
            "Auch die Rakete ist ein Haus: Ein einziger Energiefunke genügt ihr zum Abheben.",
            "Rakieta to też dom: do startu wystarczy jej jedna iskra energii.",
            "La fusée est aussi une maison : une seule étincelle d'énergie lui suffit pour décoller.",
            "O foguete também é uma casa: basta-lhe uma faísca de energia para decolar.",
            "Ракета — тоже дом: для взлёта ей хватит одной искры энергии.",
            "الصاروخ بيت أيضًا: تكفيه شرارة طاقة واحدة للإقلاع.",
            "रॉकेट भी एक घर है: उड़ान भरने के लिए उसे बस एक ऊर्जा-चिंगारी चाहिए।",
            "火箭也是一座房子：只要一点能量就能起飞。",
            "로켓도 집입니다. 에너지 불꽃 하나면 이륙합니다.",
            "ロケットも家のひとつ。エネルギーの火花ひとつで飛び立つ。"}),
      Card("auto-move", 3, 2,
           {{{"_0", "_", "_"}, {"e", "e", "e"}},
            {{"_", "_", "_"}, {"e", "en", "e"}},
            {{"_", "_", "_"}, {"e", "eaD", "e"}},
            {{"_", "_", "_"}, {"e", "ea", "e"}}},
           {"Some towers fly to their own tile as soon as you take them: watch where they land.",
            "Alcune torri volano da sole verso la loro casella appena le prendi: guarda dove atterrano.",
            "Algunas torres vuelan solas a su casilla en cuanto las coges: fíjate en dónde caen.",
            "Manche Türme fliegen von selbst auf ihr Feld, sobald du sie nimmst: Achte darauf, wo sie landen.",
            "Niektóre wieże same lecą na swoje pole, gdy tylko je weźmiesz: patrz, gdzie wylądują.",
            "Certaines tours s'envolent seules vers leur case dès que tu les prends : regarde où elles se posent.",
            "Algumas torres voam sozinhas para a sua casa assim que você as pega: veja onde elas pousam.",
            "Некоторые башни сами летят на свою клетку, как только вы их берёте: смотрите, куда они сядут.",
            "بعض الأبراج تطير وحدها إلى مربعها حالما تأخذها: راقب أين تهبط.",
            "कुछ मीनारें उठाते ही अपने आप अपने खाने पर उड़ जाती हैं: देखें वे कहाँ उतरती हैं।",
            "有些塔一拿起就会自己飞到它的格子上：留意它们落在哪里。",
            "어떤 탑은 집자마자 스스로 자기 칸으로 날아갑니다. 어디에 내려앉는지 지켜보세요.",
            "タワーの中には、取ったとたん自分のマスへ飛んでいくものがある。どこに降りるか見ておこう。"}),
  };
  // Has to stay a reference to the static list: Find walks what this returns, and with a copy its
  // pointer would outlive the list it points into.
  return lessons;
}

// Walks the list and compares names exactly, so "Slide-row" does not find "slide-row". With two
// cards of one name the first would hide the second; the names are all different, and a new card
// needs one of its own. The pointer leads into the list of All, stays valid while the program runs
// and must not be deleted.
const Lesson* LessonBook::Find(const std::string& name) {
  for (const Lesson& l : All())
    if (l.name == name) return &l;
  // Reached for an unknown name, so the caller has to test the pointer before using it.
  return nullptr;
}

// Copies the names in the order of All, from "arc" to "auto-move", and Find accepts each of them.
// The result belongs to the caller, who may sort or cut it without touching the lessons.
std::vector<std::string> LessonBook::Names() {
  std::vector<std::string> out;
  for (const Lesson& l : All()) out.push_back(l.name);
  return out;
}

// Made on the first call and kept, so the reference stays valid. LanguageManager::GetTranslated or
// SetTranslated picks the player's entry from it, with English for a language it lacks.
const LanguageManager::Dictionary& LessonBook::HOW_TO_PLAY() {
  // The place of a text decides its language, as in the cards: the tenth text, Hindi, belongs to
  // id 9 of LANGUAGE_IDS.
  static const Dictionary table = TextTable({"How to play", "Come si gioca", "Cómo jugar", "Spielanleitung", "Jak grać",
                                         "Comment jouer", "Como jogar", "Как играть", "طريقة اللعب", "कैसे खेलें",
                                         "玩法说明", "게임 방법", "遊び方"});
  return table;
}

const LanguageManager::Dictionary& LessonBook::TAP_TO_CONTINUE() {
  // A new language has to be added here, in HOW_TO_PLAY, in the card sentences and in LANGUAGE_IDS
  // together, at the same position in each, because the texts carry no language code to tell them
  // apart.
  static const Dictionary table =
      TextTable({"Tap to continue", "Tocca per continuare", "Toca para continuar", "Tippen zum Fortfahren",
             "Dotknij, aby kontynuować", "Touchez pour continuer", "Toque para continuar", "Нажмите, чтобы продолжить",
             "انقر للمتابعة", "जारी रखने के लिए टैप करें", "轻触继续", "탭하여 계속", "タップして続ける"});
  return table;
}

}  // namespace sf
