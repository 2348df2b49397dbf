#include "content/menu_templates.h"

#include <string>

#include "audio/toggle_sfx.h"
#include "content/sync_page_template.h"
#include "flow/game_manager.h"
#include "flow/lesson_card.h"
#include "flow/locked_notice.h"
#include "flow/menu_navigator.h"
#include "flow/studio_link.h"
#include "placement/disable_on_device.h"
#include "platform/collider.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/touch_pad.h"
#include "presentation/camera_resize.h"
#include "presentation/lesson_book.h"
#include "presentation/options_window.h"
#include "presentation/quit_dialog.h"
#include "presentation/reset_progress_script.h"
#include "presentation/tags.h"

namespace sf {

namespace {

// A sprite pixel in canvas units (20 pixels a world unit, 100 canvas units a world unit).
constexpr float kPx = 5;
constexpr float kCanvasUnit = 0.01f;

// Draw orders on the GUI layer: the menu bar over the board's interface, the level select over the bar, the
// options over the level select, the question over those, and the focus frame over what it frames.
// All of them over the house markers (99) and the carried tower (101).
constexpr int kMenuOrder = 200;
constexpr int kLevelsOrder = 210;
constexpr int kOptionsOrder = 220;
constexpr int kQuitOrder = 230;
constexpr int kLessonOrder = 240;  // its picture takes 242 to 265, its words 270
constexpr int kFocusOrder = 280;

constexpr Color kLabel{0.95f, 0.92f, 0.84f, 1};   // cream on the slate panels
constexpr Color kCreditName{1, 0.85f, 0.3f, 1};  // amber

struct Ui {
  World& w;
  GameManager& gm;
  // The menus' pieces as they are made; handed to the manager's menus at the end.
  MenuParts parts;

  Node* NodeAt(Node* parent, const std::string& name, Vec2 at) {
    Node* n = w.CreateNodeAt(name, parent, {at.x, at.y, 0});
    return n;
  }
  Image* Picture(Node* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 px, int order,
                 bool raycast = false) {
    Image* img = NodeAt(parent, name, at)->AddComponent<Image>();
    img->sprite = sprite;
    img->size = px * kPx;
    img->order = order;
    img->raycastTarget = raycast;
    return img;
  }
  // A control with its picture, a pressed picture named sprite + "_pressed" and, when asked, a disabled one.
  Button* Control(Node* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 px, int order,
                  bool hasDisabled = false) {
    Button* b = NodeAt(parent, name, at)->AddComponent<Button>();
    b->sprite = sprite;
    b->pressedSprite = sprite + "_pressed";
    if (hasDisabled) b->disabledSprite = sprite + "_off";
    b->size = px * kPx;
    b->order = order;
    return b;
  }
  // A window's close cross is small; on phones a finger's margin round it takes presses for it.
  Button* CloseCross(Node* parent, const std::string& name, Vec2 at, int order) {
    Button* b = Control(parent, name, "button_close", at, {9, 9}, order);
    if (w.device().isPhone()) TouchPad::Add(*b->node(), b->size, order);
    return b;
  }
  Text* Label(Node* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, float fontSize,
              int order, Color color = kLabel) {
    Text* t = NodeAt(parent, name, at)->AddComponent<Text>();
    t->SetText(text);
    t->size = size;
    t->fontSize = fontSize;
    t->order = order;
    t->color = color;
    return t;
  }
  // The tag the menu checks look for, over a window's whole panel.
  void Catch(Node* n, const std::string& tag, Vec2 px) {
    n->SetTag(tag);
    n->AddComponent<BoxCollider2D>()->size = px * kPx;
  }
  template <class F>
  void OnClick(Button* b, F f) {
    Ref<GameManager> ref = &gm;
    b->onClick.push_back([ref, f] {
      if (GameManager* m = ref.get()) f(*m);
    });
  }
};

// The menu tab in the top left corner and the bar that slides out under it: levels, options and (on desktop) quit.
void BuildMenuBar(Ui& ui, Node* menus) {
  // The view's left edge: the left panel (which the fitting keeps 0.2 inside it, a notch's width further in when
  // there is one, and a unit above the middle) less that inset.
  Node* panel = ui.gm.parts().leftPanel.get();
  Node* edge = ui.w.CreateNode("LeftEdge", panel ? panel : menus);
  if (panel) edge->SetLocalPosition({-CameraResize::kPanelInset, -1, 0});
  edge->SetLocalScale({kCanvasUnit, kCanvasUnit, 1});

  Button* tab = ui.Control(edge, "MenuTab", "menu_tab", {50, 255}, {14, 14}, kMenuOrder + 2);
  // A press on the tab is a press on the bar: the check that closes the bar leaves it to the tab's own click.
  ui.Catch(tab->node(), tag::kMenuButtons, {14, 14});
  ui.OnClick(tab, [](GameManager& m) { m.menus().ShowMenu(); });

  // Where the game has the level editor, the bar has a fourth bay on top for its button, and hangs lower to keep
  // clear of the tab.
  const bool editor = static_cast<bool>(StudioLink::openEditor);
  const float bay = editor ? 44 : 88;  // the levels button; the bays are 88 apart
  Node* bar = ui.NodeAt(edge, "MenuBtnHolder", {-136, editor ? 35.0f : 80.0f});
  ui.parts.MenuBtnHolder = bar;
  const Vec2 barPx{18, editor ? 72.0f : 54.0f};
  ui.Picture(bar, "MenuBar", editor ? "menu_bar_tall" : "menu_bar", {-32, 0}, barPx, kMenuOrder, true);
  ui.Catch(bar, tag::kMenuButtons, barPx);
  bar->GetComponent<BoxCollider2D>()->offset = {-32, 0};
  if (editor) {
    Button* edit = ui.Control(bar, "EditorButton", "icon_editor", {-32, bay + 88}, {14, 14}, kMenuOrder + 1);
    edit->onClick.push_back([] {
      if (StudioLink::openEditor) StudioLink::openEditor();
    });
  }
  Button* levels = ui.Control(bar, "LevelsButton", "icon_levels", {-32, bay}, {14, 14}, kMenuOrder + 1);
  ui.OnClick(levels, [](GameManager& m) { m.menus().ShowLevels(); });
  Button* options = ui.Control(bar, "OptionsButton", "icon_options", {-32, bay - 88}, {14, 14}, kMenuOrder + 1);
  ui.OnClick(options, [](GameManager& m) { m.menus().ShowOptions(); });
  Button* quit = ui.Control(bar, "QuitButton", "icon_quit", {-32, bay - 176}, {14, 14}, kMenuOrder + 1);
  ui.OnClick(quit, [](GameManager& m) { m.menus().AskQuit(); });
  quit->node()->AddComponent<DisableOnDevice>();
  ui.parts.exitBtn = quit->node();
}

// The level select: 18 slots a page in three rows of six, page arrows, the page number, and on the last page the
// final buttons with their padlocks and the strawberry and warp counts.
void BuildLevelSelect(Ui& ui, Node* menus) {
  GameManager& gm = ui.gm;
  Node* anchor = ui.NodeAt(menus, "LevelsAnchor", {0, 3.15f});
  // The slide covers 390 units; a larger anchor scale carries the window off the bottom of any screen.
  anchor->SetLocalScale({0.015f, 0.015f, 1});
  Node* window = ui.NodeAt(anchor, "LevelSelect", {0, -600});
  window->SetLocalScale({kCanvasUnit / 0.015f, kCanvasUnit / 0.015f, 1});
  ui.Catch(window, tag::kLevelsWindow, {168, 104});
  ui.parts.levelSelect = window;
  ui.parts.canvasLEVELS = window->AddComponent<Canvas>();
  ui.parts.bgLEVELS = ui.Picture(window, "LevelsBackground", "window_levels", {0, 0}, {168, 104}, kLevelsOrder, true)->node();
  ui.parts.pageText = ui.Label(window, "PageText", "1 / 5", {0, 222}, {200, 40}, 30, kLevelsOrder + 2);
  Button* close = ui.CloseCross(window, "LevelsClose", {388, 218}, kLevelsOrder + 2);
  ui.OnClick(close, [](GameManager& m) { m.menus().HideLevels(); });

  ui.parts.levelBtn = "level_slot";
  ui.parts.levelDisBtn = "level_slot_locked";
  ui.parts.clickedLevelBtn = "level_slot_current";
  ui.parts.strawlevelBtn = "level_slot_straw";
  ui.parts.strawlevelDisBtn = "level_slot_straw_locked";
  ui.parts.strawclickedLevelBtn = "level_slot_straw_current";
  ui.parts.warpclickedLevelBtn = "level_slot_warp_current";
  for (int j = 0; j < 18; ++j) {
    const Vec2 at{-300.0f + 120 * (j % 6), 100.0f - 118 * (j / 6)};
    Button* slot = ui.Control(window, "LevelSlot" + std::to_string(j), ui.parts.levelBtn, at, {20, 20}, kLevelsOrder + 1);
    slot->pressedSprite = "level_slot_pressed";
    ui.OnClick(slot, [j](GameManager& m) { m.menus().ClickLevel(j); });
    const size_t i = static_cast<size_t>(j);
    ui.parts.lvlBtns[i] = slot;
    ui.parts.lvltxtsBtns[i] = ui.Label(slot->node(), "Number", std::to_string(j + 1), {0, 2}, {90, 50}, 40,
                                 kLevelsOrder + 2)->node();
    ui.parts.lvlstrawberriesBtns[i] = ui.Picture(slot->node(), "Strawberry", "slot_strawberry", {25, -2.5f}, {8, 9},
                                           kLevelsOrder + 3)->node();
    ui.parts.lvlwarpsBtns[i] = ui.Picture(slot->node(), "Warp", "slot_warp", {30, 30}, {7, 7}, kLevelsOrder + 3)->node();
    ui.parts.lvlstrawberriesBtns[i]->SetActive(false);
    ui.parts.lvlwarpsBtns[i]->SetActive(false);
  }
  ui.parts.changePageLeft = ui.Control(window, "PageLeft", "page_left", {-388, -18}, {10, 16}, kLevelsOrder + 2, true);
  ui.OnClick(ui.parts.changePageLeft.get(), [](GameManager& m) { m.menus().ChangeLevelPage(-1); });
  ui.parts.changePageRight = ui.Control(window, "PageRight", "page_right", {388, -18}, {10, 16}, kLevelsOrder + 2, true);
  ui.OnClick(ui.parts.changePageRight.get(), [](GameManager& m) { m.menus().ChangeLevelPage(1); });

  // The last page: its six levels fill the top row; under them the final level's gate and the warp gate.
  Node* last = ui.NodeAt(window, "LastPageRow", {0, 0});
  ui.parts.lastPageRow = last;
  for (int j = 18; j < 20; ++j) {
    // The two places of the final buttons among the slots; the final buttons themselves stand there instead.
    Node* place = ui.NodeAt(last, "LevelSlot" + std::to_string(j), {j == 18 ? -200.0f : 200.0f, -95});
    Button* b = place->AddComponent<Button>();
    b->sprite = ui.parts.levelBtn;
    b->size = {20 * kPx, 20 * kPx};
    b->interactable = false;
    place->SetActive(false);
    ui.parts.lvlBtns[static_cast<size_t>(j)] = b;
  }
  ui.parts.finalbtn = ui.Control(last, "FinalButton", "final_button", {-200, -95}, {44, 26}, kLevelsOrder + 1, true);
  ui.OnClick(ui.parts.finalbtn.get(), [](GameManager& m) { m.menus().ClickLevel(7); });
  ui.parts.finalWarpbtn = ui.Control(last, "FinalWarpButton", "final_warp_button", {200, -95}, {44, 26}, kLevelsOrder + 1,
                               true);
  ui.OnClick(ui.parts.finalWarpbtn.get(), [](GameManager& m) { m.menus().ClickLevel(7); });
  ui.Picture(last, "FinalWarpFrame", "final_warp_frame", {200, -95}, {44, 26}, kLevelsOrder);
  ui.parts.padlockfinale = ui.Picture(last, "PadlockFinal", "padlock", {-200, -90}, {10, 12}, kLevelsOrder + 4)->node();
  ui.parts.padlockfinalewarp =
      ui.Picture(last, "PadlockFinalWarp", "padlock", {200, -90}, {10, 12}, kLevelsOrder + 4)->node();
  ui.parts.lvltxtsBtns[18] = ui.Label(last, "FinalNumber", "?", {-200, -150}, {90, 40}, 30, kLevelsOrder + 2)->node();
  ui.parts.lvltxtsBtns[19] = ui.Label(last, "FinalWarpNumber", "?", {200, -150}, {90, 40}, 30, kLevelsOrder + 2)->node();
  // The counts sit under the gates, each beside its icon (the strawberry one is the final button's icon 18).
  ui.parts.lvlstrawberriesBtns[18] = ui.Picture(last, "FinalStrawberry", "slot_strawberry", {-265, -200}, {8, 9},
                                          kLevelsOrder + 3)->node();
  ui.parts.lvlwarpsBtns[18] = ui.Picture(last, "FinalWarp", "slot_warp", {-265, -200}, {7, 7}, kLevelsOrder + 3)->node();
  ui.parts.lvlwarpsBtns[19] = ui.Picture(last, "FinalWarpWarp", "slot_warp", {135, -200}, {7, 7}, kLevelsOrder + 3)->node();
  ui.parts.lvlstrawberriesBtns[19] = ui.Picture(last, "FinalWarpStrawberry", "slot_strawberry", {135, -200}, {8, 9},
                                          kLevelsOrder + 3)->node();
  ui.parts.lvlstrawberriesBtns[19]->SetActive(false);
  ui.parts.lvlwarpsBtns[18]->SetActive(false);
  ui.parts.strawberryText = ui.Label(last, "StrawberryCount", "0 / 0", {-185, -200}, {140, 40}, 30, kLevelsOrder + 2);
  ui.parts.warpText = ui.Label(last, "WarpCount", "0 / 0", {215, -200}, {140, 40}, 30, kLevelsOrder + 2);
  last->SetActive(false);

  // Why a shut door stays shut, under the slots.
  LockedNotice* notice = gm.node()->AddComponent<LockedNotice>();
  notice->gameManager = &gm;
  notice->label = ui.Label(window, "LockedNotice", "", {0, -238}, {700, 36}, 26, kLevelsOrder + 5, kCreditName);
  notice->label->node()->SetActive(false);
  window->SetActive(false);
}

// The options: sound, achievements and the reset countdown on the top row, the thirteen languages under them.
void BuildOptions(Ui& ui, Node* menus) {
  Node* anchor = ui.NodeAt(menus, "OptionsAnchor", {0, -1.2f});
  anchor->SetLocalScale({kCanvasUnit, kCanvasUnit, 1});
  Node* window = ui.NodeAt(anchor, "OptionsMenu", {0, 600});
  ui.Catch(window, tag::kOptionsWindow, {150, 112});
  ui.parts.optionsMenu = window;
  OptionsWindow* texts = window->AddComponent<OptionsWindow>();
  Image* background =
      ui.Picture(window, "OptionsBackground", "window_options", {0, 0}, {150, 112}, kOptionsOrder, true);
  Button* close = ui.CloseCross(window, "OptionsClose", {342, 236}, kOptionsOrder + 2);
  ui.OnClick(close, [](GameManager& m) { m.menus().HideOptions(); });

  Button* sound = ui.Control(window, "SoundButton", "sound_on", {-300, 180}, {14, 14}, kOptionsOrder + 1);
  ToggleSFX* toggle = sound->node()->AddComponent<ToggleSFX>();
  toggle->on = "sound_on";
  toggle->onPressed = "sound_on_pressed";
  toggle->off = "sound_off";
  toggle->offPressed = "sound_off_pressed";
  toggle->button = sound;
  toggle->buttonBackground = sound;
  Ref<ToggleSFX> toggleRef = toggle;
  sound->onClick.push_back([toggleRef] {
    if (ToggleSFX* t = toggleRef.get()) t->Toggle();
  });
  Button* trophies = ui.Control(window, "AchievementsButton", "icon_trophy", {-215, 180}, {14, 14}, kOptionsOrder + 1);
  ui.OnClick(trophies, [](GameManager& m) { m.menus().ShowAchievements(); });
  // Only phones have the game service's achievements screen.
  if (!ui.w.device().isPhone()) trophies->node()->SetActive(false);

  // The reset's label is in the player's language (the window's texts fill it); its countdown resets through the
  // level flow.
  Button* reset = ui.Control(window, "ResetButton", "wide_button", {212, 180}, {64, 13}, kOptionsOrder + 1);
  ResetProgressScript* countdown = reset->node()->AddComponent<ResetProgressScript>();
  countdown->buttonText = ui.Label(reset->node(), "Label", "Reset progress", {0, 2}, {300, 50}, 24, kOptionsOrder + 2);
  texts->ResetButton = reset->node();
  Ref<ResetProgressScript> countdownRef = countdown;
  reset->onClick.push_back([countdownRef] {
    if (ResetProgressScript* c = countdownRef.get()) c->ResetProgress();
  });

  // Every lesson card again, one after another, over the level.
  Button* lessons = ui.Control(window, "HowToPlayButton", "dialog_button", {-62, 180}, {40, 13}, kOptionsOrder + 1);
  ui.Label(lessons->node(), "Label", "How to play", {0, 2}, {190, 50}, 22, kOptionsOrder + 2);
  texts->HowToPlayButton = lessons->node();
  ui.OnClick(lessons, [](GameManager& m) { m.menus().ShowHowToPlay(); });

  // Each language under its own name.
  struct Language {
    const char* node;
    const char* label;
  };
  static const Language kLanguages[13] = {
      {"English", "English"},   {"Italian", "Italiano"}, {"Spanish", "Español"},    {"German", "Deutsch"},
      {"Polish", "Polski"},     {"French", "Français"},  {"Portuguese", "Português"}, {"Russian", "Русский"},
      {"Arabic", "العربية"},    {"Hindi", "हिन्दी"},       {"Chinese", "中文"},          {"Korean", "한국어"},
      {"Japanese", "日本語"}};
  ui.parts.langaugeBtn = "lang_button";
  ui.parts.clickedLangaugeBtn = "lang_button_chosen";
  ui.parts.languageBtns.clear();
  for (int id = 0; id < 13; ++id) {
    const int row = id / 5, col = id % 5;
    // The last row of three is centred under the others.
    const float x = -290.0f + 145 * col + (row == 2 ? 145 : 0);
    const Vec2 at{x, 70.0f - 68 * row};
    Button* b = ui.Control(window, std::string("Language") + kLanguages[id].node, ui.parts.langaugeBtn, at, {28, 11},
                           kOptionsOrder + 1);
    b->pressedSprite = "lang_button_pressed";
    Text* t = ui.Label(b->node(), "Label", kLanguages[id].label, {0, 2}, {130, 45}, 24, kOptionsOrder + 2);
    t->rightToLeft = id == 8;
    ui.OnClick(b, [id](GameManager& m) { m.menus().ClickLanguage(id); });
    ui.parts.languageBtns.emplace_back(b);
  }

  // The reading and motion settings fill the last row's two free places.
  Button* motion = ui.Control(window, "MotionButton", "lang_button", {-290, -66}, {28, 11}, kOptionsOrder + 1);
  motion->pressedSprite = "lang_button_pressed";
  ui.Label(motion->node(), "Label", "", {0, 2}, {130, 45}, 19, kOptionsOrder + 2);
  texts->MotionButton = motion->node();
  texts->switchOff = "lang_button";
  texts->switchOn = "lang_button_chosen";
  Ref<OptionsWindow> textsRef = texts;
  motion->onClick.push_back([textsRef] {
    if (OptionsWindow* o = textsRef.get()) o->ToggleReducedMotion();
  });
  Button* size = ui.Control(window, "TextSizeButton", "lang_button", {290, -66}, {28, 11}, kOptionsOrder + 1);
  size->pressedSprite = "lang_button_pressed";
  ui.Label(size->node(), "Label", "", {0, 2}, {130, 45}, 22, kOptionsOrder + 2);
  texts->TextSizeButton = size->node();
  size->onClick.push_back([textsRef] {
    if (OptionsWindow* o = textsRef.get()) o->NextTextSize();
  });

  // The credits: each name beside its role, the roles in the player's language.
  struct Credit {
    const char* name;
    Ref<Node> OptionsWindow::*role;
  };
  const Credit credits[] = {{"Vexa", &OptionsWindow::VexaText},
                            {"Tolim", &OptionsWindow::TolimText},
                            {"Dravik", &OptionsWindow::DravikText},
                            {"Osru", &OptionsWindow::OsruText}};
  for (size_t i = 0; i < std::size(credits); ++i) {
    const float y = -125.0f - 35 * static_cast<float>(i);
    ui.Label(window, std::string(credits[i].name) + "Name", credits[i].name, {-250, y}, {180, 34}, 22,
             kOptionsOrder + 2, kCreditName);
    Node* role = ui.NodeAt(window, std::string(credits[i].name) + "Text", {90, y});
    Text* line = role->AddComponent<Text>();
    line->size = {460, 34};
    line->fontSize = 22;
    line->order = kOptionsOrder + 2;
    line->color = kLabel;
    line->align = TextAlign::Left;
    texts->*credits[i].role = role;
  }
  BuildSyncPage(ui.w, *window, kOptionsOrder, background->node(), close->node());
  window->SetActive(false);
}

// Asked before quitting would lose the towers placed in the level.
void BuildQuitDialog(Ui& ui, Node* menus) {
  Node* anchor = ui.NodeAt(menus, "QuitAnchor", {0, 0.2f});
  anchor->SetLocalScale({kCanvasUnit, kCanvasUnit, 1});
  Node* dialog = ui.NodeAt(anchor, "QuitDialog", {0, 0});
  ui.Catch(dialog, "QuitDialog", {112, 50});
  ui.parts.quitDialog = dialog;
  ui.Picture(dialog, "QuitBackground", "window_quit", {0, 0}, {112, 50}, kQuitOrder, true);
  // The texts are in the player's language, looked up as the question opens.
  QuitDialog* texts = dialog->AddComponent<QuitDialog>();
  texts->Question =
      ui.Label(dialog, "QuitQuestion", "", {0, 45}, {520, 110}, 28, kQuitOrder + 2)->node();
  Button* yes = ui.Control(dialog, "QuitYes", "dialog_button", {-120, -70}, {40, 13}, kQuitOrder + 1);
  ui.Label(yes->node(), "Label", "", {0, 2}, {190, 50}, 28, kQuitOrder + 2);
  texts->YesButton = yes->node();
  ui.OnClick(yes, [](GameManager& m) { m.menus().QuitApplication(); });
  Button* no = ui.Control(dialog, "QuitNo", "dialog_button", {120, -70}, {40, 13}, kQuitOrder + 1);
  ui.Label(no->node(), "Label", "", {0, 2}, {190, 50}, 28, kQuitOrder + 2);
  texts->NoButton = no->node();
  ui.OnClick(no, [](GameManager& m) { m.menus().CloseQuitDialog(); });
  dialog->SetActive(false);
}

// The lesson card: a press anywhere closes it (the whole view catches the press, so the gate takes none while it
// shows); its panel is the control the keys press.
void BuildLessonCard(Ui& ui, Node* menus) {
  GameManager& gm = ui.gm;
  Node* anchor = ui.NodeAt(menus, "LessonAnchor", {0, 0.1f});
  anchor->SetLocalScale({kCanvasUnit, kCanvasUnit, 1});
  Node* window = ui.NodeAt(anchor, "LessonWindow", {0, 0});
  LessonCard* card = gm.node()->AddComponent<LessonCard>();
  ui.parts.lessonCard = card;
  card->window = window;
  Ref<LessonCard> cardRef = card;
  Image* catcher = ui.Picture(window, "LessonShade", "white", {0, 0}, {300, 200}, kLessonOrder, true);
  catcher->color = {0.02f, 0.02f, 0.06f, 0.55f};
  EventTrigger* press = catcher->node()->AddComponent<EventTrigger>();
  press->onPointerClick.push_back([cardRef](const PointerEvent&) {
    if (LessonCard* c = cardRef.get()) c->Next();
  });
  Button* panel = ui.Control(window, "LessonCard", "window_quit", {0, 0}, {130, 100}, kLessonOrder + 1);
  panel->pressedSprite.clear();
  panel->onClick.push_back([cardRef] {
    if (LessonCard* c = cardRef.get()) c->Next();
  });
  Node* board = ui.NodeAt(window, "LessonBoard", {0, 80});
  card->board = board;
  card->boardWidth = 3.4f;
  card->boardHeight = 2.3f;
  card->sentence = ui.Label(window, "LessonText", "", {0, -120}, {600, 150}, 24, kLessonOrder + 30);
  card->hint = ui.Label(window, "LessonHint", "", {0, -210}, {400, 30}, 18, kLessonOrder + 30, {0.8f, 0.78f, 0.7f, 1});
  card->counter = ui.Label(window, "LessonCount", "", {-250, 215}, {120, 30}, 18, kLessonOrder + 30,
                           {0.8f, 0.78f, 0.7f, 1});
  Button* close = ui.CloseCross(window, "LessonClose", {292, 212}, kLessonOrder + 30);
  close->onClick.push_back([cardRef] {
    if (LessonCard* c = cardRef.get()) c->Close();
  });
  // Over everything, the level's title splash included: the card is what the player reads first.
  for (UIElement* e : window->GetComponentsInChildren<UIElement>(true)) e->layer = DrawLayer::overEverything;
  window->SetActive(false);
}

}  // namespace

void BuildMenus(World& world, Node& canvas, GameManager& gm) {
  Ui ui{world, gm, {}};
  Node* menus = world.CreateNode("Menus", &canvas);
  gm.parts().menus = menus;
  BuildMenuBar(ui, menus);
  BuildLevelSelect(ui, menus);
  BuildOptions(ui, menus);
  BuildQuitDialog(ui, menus);
  BuildLessonCard(ui, menus);

  MenuNavigator* keys = gm.node()->AddComponent<MenuNavigator>();
  keys->gameManager = &gm;
  Node* frame = world.CreateNode("FocusFrame", menus);
  for (size_t i = 0; i < keys->focusCorners.size(); ++i) {
    Node* c = world.CreateNode("FocusCorner" + std::to_string(i), frame);
    Image* img = c->AddComponent<Image>();
    img->sprite = "focus_corner";
    img->size = {0.25f, 0.25f};
    img->pivot = {0, 1};  // the corner's point; the others are mirrored
    img->order = kFocusOrder;
    img->raycastTarget = false;
    c->SetActive(false);
    keys->focusCorners[i] = img;
  }
  gm.menus().Wire(std::move(ui.parts));
}

}  // namespace sf
