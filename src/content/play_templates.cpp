#include "content/play_templates.h"

#include <fmt/format.h>

#include "audio/sound_player.h"
#include "board/destroy_on_done.h"
#include "content/board_templates.h"
#include "content/menu_templates.h"
#include "content/tower_kinds.h"
#include "flow/ending_captions.h"
#include "flow/full_restart.h"
#include "flow/game_manager.h"
#include "flow/keyboard_play.h"
#include "flow/level_hint.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/flare_script.h"
#include "placement/is_over_ui.h"
#include "placement/quit_on_double_escape.h"
#include "placement/tower_box.h"
#include "placement/tower_spawner_pro.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/camera_resize.h"
#include "presentation/ending_close_up.h"
#include "presentation/fade_with_image.h"
#include "presentation/full_screen_tint_script.h"
#include "presentation/full_screen_transition.h"
#include "presentation/notice_label.h"
#include "presentation/notice_texts.h"
#include "presentation/tags.h"
#include "presentation/view_cover.h"
#include "presentation/year_splash_script.h"
#include "store/save_control.h"
#include "store/services_initializer.h"

namespace sf {

namespace {

// Where the interface sits beside the board, in the units of its holder ("Interface", which CameraResize hangs 1.98
// inside the view's right edge), so the gate's right side stays 0.1 inside that edge on every screen, and on the
// narrowest view (9 units, at 4:3 and in portrait) the gate still clears the board's right side (3.1) by 0.1. At
// 16:9 the holder is at x 3.35, y 0.01.
constexpr Vec3 kGateLocal{1.28f, -1.91f, 0};
constexpr Vec3 kRestartLocal{1.28f, 2.24f, 0};
// The hint control on phones hangs from the left panel, under the menu tab: the left of the board has room for it on
// every screen, which the column beside the restart control has not at 4:3.
constexpr Vec3 kHintLocal{0.3f, 0.44f, 0};
constexpr Vec2 kHintSize{0.7f, 0.7f};
constexpr float kSlotSpacing = 0.62f;
// The interface's pictures at the art's own size (20 pixels a unit): the gate 24 x 24, a tower's body 20 x 22, the
// restart control 20 x 20.
constexpr Vec2 kGateSize{1.2f, 1.2f};
constexpr Vec2 kTowerImageSize{1.0f, 1.1f};
constexpr Vec2 kRestartSize{1.0f, 1.0f};
// The flare starts just under the gate's lintel and sweeps 0.7 down to the sill.
constexpr float kFlareTop = 0.25f;
// GUI orders: the belt, the crates riding it (under the gate, so a crate reaching the gate goes into it), the gate
// with the tower in it, its lid and flare (kGateOrder + 2, 5, 6) and the restart flare (kGateOrder + 7).
constexpr int kBeltOrder = -5;
constexpr int kBoxOrder = -3;
constexpr int kGateOrder = 0;
constexpr int kCursorOrder = 20;
// The grounds' size (the art's 300 x 144 pixels).
constexpr Vec2 kGroundSize{15, 7.2f};
// The warp levels' night violet (the palette's darkest warp shade).
constexpr Color kWarpViolet{0.16f, 0.09f, 0.27f, 1};
// The level title's year line, over the middle of the board, and the colour at the top of its night sky.
constexpr float kSplashYearY = 0.45f;
constexpr Color kNightSky{0x11 / 255.0f, 0x14 / 255.0f, 0x1c / 255.0f, 1};
// The skyline's grass at its foot, carried on below it where a tall screen shows more than the art holds.
constexpr Color kNightGrass{0x2c / 255.0f, 0x5a / 255.0f, 0x3a / 255.0f, 1};
constexpr float kSkylineFoot = -3.05f;

Image* AddImage(Node* n, const std::string& sprite, Vec2 size, bool raycast, int order = 0) {
  Image* img = n->AddComponent<Image>();
  img->sprite = sprite;
  img->size = size;
  img->raycastTarget = raycast;
  img->order = order;
  return img;
}

// A control of the interface at its place under `parent`: its picture, and the picture + "_pressed" while it is held.
Button* AddControl(World& w, Node* parent, const std::string& name, Vec3 at, const std::string& sprite, Vec2 size) {
  Node* n = w.CreateNodeAt(name, parent, at);
  Button* b = n->AddComponent<Button>();
  b->sprite = sprite;
  b->pressedSprite = sprite + "_pressed";
  b->size = size;
  return b;
}

SpriteRenderer* AddSprite(Node* n, const std::string& sprite, DrawLayer layer, int order) {
  return AddPicture(*n, sprite, layer, order);
}

// An effect that plays the art's set of its picture once and removes itself after `life` seconds; the picture sits
// `dy` below the effect's origin.
void Effect(World& w, Node& root, const std::string& sprite, float dy, float life) {
  Node* picture = w.CreateNodeAt(sprite, &root, {0, dy, 0});
  AddSprite(picture, sprite, DrawLayer::Effects, 60);
  Animator* a = root.AddComponent<Animator>();
  a->animationSet = sprite;
  a->Play("Play");
  root.AddComponent<DestroyOnDone>()->time = life;
}

// What the scripted wins show over the level: the intermission pictures (which draw over the white tint, 300), the
// strawberry count of the gate, and the ending's deep space, its figure and the light of its flashes. The pictures and
// the figure hang under a holder at 1/100 scale, so that their shakes and the figure's growth are in the ending's own
// units (a shake of 20 is 0.2 world units; the figure is at the art's size at scale 100).
void BuildEnding(World& w, Node& canvas, GameManager& gm) {
  Node* holder = w.CreateNode("Ending", &canvas);
  holder->SetLocalScale({0.01f, 0.01f, 1});
  for (int i = 0; i < 5; ++i) {
    Node* pic = w.CreateNode("intermission" + std::to_string(i), holder);
    pic->SetLocalScale({200, 200, 1});  // twice the art's size
    AddSprite(pic, "intermission" + std::to_string(i), DrawLayer::overEverything, 310);
    pic->SetActive(false);
    gm.win().special().intermissions[static_cast<size_t>(i)] = pic;
  }
  Node* count = w.CreateNode("textStrawberriesFinal", &canvas);
  count->SetPosition({0, -2.5f, 0});
  Text* countText =
      AddTitleLabel(count, 0.55f, {6, 0.8f}, 320, {0.85f, 0.32f, 0.29f, 1}, {0.37f, 0.13f, 0.19f, 0.6f});
  count->SetActive(false);
  gm.win().special().textStrawberriesFinal = countText;

  Node* space = w.CreateNode("spaceBabyOverlay", &canvas);
  SpriteRenderer* spaceSprite = AddSprite(space, "space_overlay", DrawLayer::overEverything, 290);
  spaceSprite->color.a = 0;
  space->SetActive(false);
  gm.win().special().spaceBabyOverlay = space;
  Node* baby = w.CreateNodeAt("spaceBaby", holder, {0, 20, 0});
  baby->SetLocalScale({100, 100, 1});
  AddSprite(baby, "spaceBaby", DrawLayer::overEverything, 295);
  baby->AddComponent<Animator>()->animationSet = "spaceBaby";
  baby->SetActive(false);
  gm.win().special().spaceBaby = baby;
  // The zoom's last step ends on the figure's face drawn for the view (over the figure, under the flashes' light),
  // centred on the view as the figure's eye is.
  Node* closeUp = w.CreateNode("EndingCloseUp", &canvas);
  SpriteRenderer* closeUpPicture = AddSprite(closeUp, "endingCloseUp", DrawLayer::overEverything, 296);
  closeUpPicture->color.a = 0;
  closeUpPicture->SetEnabled(false);
  EndingCloseUp* zoomEnd = closeUp->AddComponent<EndingCloseUp>();
  zoomEnd->figure = baby;
  zoomEnd->picture = closeUpPicture;
  zoomEnd->fromScale = 2000;
  Node* light = w.CreateNode("endingAnimOverlay", &canvas);
  light->SetLocalScale({200, 100, 1});  // the 4 x 4 white picture over 40 x 20 units
  AddSprite(light, "white", DrawLayer::overEverything, 305)->color = {1, 0.97f, 0.88f, 0.55f};
  light->SetActive(false);
  gm.win().special().endingAnimOverlay = light;

  // The ending's words over its pictures, low in the view where the figure leaves room, and the way on.
  Node* words = w.CreateNode("EndingCaptions", &canvas);
  EndingCaptions* captions = gm.node()->AddComponent<EndingCaptions>();
  Node* line = w.CreateNodeAt("EndingLine", words, {0, -1.55f, 0});
  captions->line = AddTitleLabel(line, 0.5f, {10, 0.8f}, 330, {1, 0.95f, 0.82f, 1}, {0.05f, 0.04f, 0.12f, 0.9f});
  // A dark band under the words keeps them readable over whatever the zoom shows (the 4 x 4 white picture, 40 x 1.7).
  Node* band = w.CreateNodeAt("EndingBand", line, {0, -0.45f, 0});
  band->SetLocalScale({200, 8.5f, 1});
  AddSprite(band, "white", DrawLayer::overEverything, 325)->color = {0.04f, 0.03f, 0.1f, 0.55f};
  Node* role = w.CreateNodeAt("EndingRole", words, {0, -2.1f, 0});
  captions->role = AddTitleLabel(role, 0.34f, {10, 0.6f}, 330, {0.85f, 0.88f, 1, 1}, {0.05f, 0.04f, 0.12f, 0.9f});
  Node* tap = w.CreateNodeAt("EndingTap", words, {0, -2.6f, 0});
  captions->tap = AddTitleLabel(tap, 0.22f, {6, 0.4f}, 330, {0.8f, 0.8f, 0.85f, 0.9f}, {0, 0, 0, 0.8f});
  for (Node* n : {line, role, tap}) n->SetActive(false);
}

void BuildManager(World& w, Node& root, const PlaySettings& settings) {
  // The manager first, so that a level's copy finds the live one and removes itself before anything else wakes.
  GameManager* gm = root.AddComponent<GameManager>();
  TowerSpawnerPro* spawner = root.AddComponent<TowerSpawnerPro>();
  IsOverUI* overUI = root.AddComponent<IsOverUI>();
  spawner->towerPrefabs.clear();
  for (int id = 0; id < kTowerKindCount; ++id) spawner->towerPrefabs.push_back(TowerTemplateName(id));
  spawner->towerExplosion = play::kTowerExplosion;
  spawner->towerDust = play::kTowerDust;
  spawner->isOverUI = overUI;
  spawner->gameManager = gm;
  gm->towerspawner = spawner;
  // The keys of a level, and the cursor they move over the board (drawn over the board's pieces, under the markers
  // and the carried tower).
  KeyboardPlay* keys = root.AddComponent<KeyboardPlay>();
  keys->gameManager = gm;
  Node* cursor = w.CreateNode("BoardCursor", &root);
  AddSprite(cursor, "boardCursor", DrawLayer::GUI, kCursorOrder);
  cursor->AddComponent<Animator>()->animationSet = "boardCursor";
  cursor->SetActive(false);
  keys->cursor = cursor;
  gm->parts().keyboardPlay = keys;
  ApplyGameSettings(settings.game, *gm);
  gm->lastLevelId = settings.progress.lastLevelId;
  // The progress store and the sound player live with the manager for the whole run.
  w.CreateNode("SaveControl", &root)->AddComponent<SaveControl>(settings.progress);
  MakeGameSoundPlayer(w, &root);
  // Phones sign in to the game service and mirror every save to the cloud; elsewhere the initializer does nothing.
  w.CreateNode("Services", &root)->AddComponent<ServicesInitializer>();
  // The back key pressed twice quickly leaves the game on Android.
  root.AddComponent<QuitOnDoubleEscape>();

  Node* cam = w.CreateNode("GameCamera", &root);
  cam->SetTag(tag::kMainCamera);
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 3;
  CameraResize* fit = cam->AddComponent<CameraResize>();
  // The warp jump's cover: deep violet diamonds swelling from the middle of the view. The camera survives the
  // jump's scene change, so the pass spans it.
  cam->AddComponent<FullScreenTransition>()->TransitionMaterial = ImageEffect{"diamondWipe", kWarpViolet, {}};

  Node* ground = w.CreateNodeAt("Ground", &root, {0, -0.1f, 5});
  AddSprite(ground, settings.game.grounds[0], DrawLayer::Default, -100);
  ground->AddComponent<ViewCover>()->size = kGroundSize;
  gm->parts().ground = ground;

  // The world-space interface hangs under the camera's canvas so the drop test finds its raycaster. The canvas
  // stays in the middle of the view, with the windows and pictures that show there (menus, endings); the fitting
  // moves the two parts that belong to the edges: the interface beside the board (the gate, the belt, the restart
  // control) by the right edge, the left panel (the menu tab) by the left edge, clear of a notch.
  Node* canvas = w.CreateNodeAt("Canvas", cam, {0, 0, 10});
  canvas->AddComponent<Canvas>();
  Node* side = w.CreateNode("Interface", canvas);
  Node* leftPanel = w.CreateNode("LeftPanel", canvas);
  Node* notch = w.CreateNode("NotchMask", cam);
  fit->guiCanvas = side;
  fit->leftPanel = leftPanel;
  fit->notchMask = notch;
  gm->parts().leftPanel = leftPanel;
  gm->parts().levelInterface = side;

  // The gate button: its control (the stone gate, drawn at the art's own size so its pixels stay square), the tower
  // waiting in it, the lid (authored at scale 100 under a 1/100 holder) over the opening, and the flare that sweeps
  // down the opening while a tower waits. The queue's crates pass under the gate (kBoxOrder).
  Node* gate = w.CreateNodeAt("TowerButton", side, kGateLocal);
  Button* gateControl = gate->AddComponent<Button>();
  gateControl->sprite = "gate";
  gateControl->size = kGateSize;
  gateControl->order = kGateOrder;
  gate->AddComponent<EventTrigger>();
  EventTriggerProxy* proxy = gate->AddComponent<EventTriggerProxy>();
  Node* picture = w.CreateNode("TowerImage", gate);
  Image* towerImage = AddImage(picture, "", kTowerImageSize, false, kGateOrder + 2);
  towerImage->SetEnabled(false);
  towerImage->ambient = true;  // the waiting tower's wobble
  Node* lidHolder = w.CreateNode("GateHolder", gate);
  lidHolder->SetLocalScale({0.01f, 0.01f, 0.01f});
  Node* lid = w.CreateNode("GateFilled", lidHolder);
  lid->SetLocalScale({100, 100, 100});
  SpriteRenderer* lidSprite = AddSprite(lid, "gate_lid", DrawLayer::GUI, kGateOrder + 5);
  Node* flare = w.CreateNodeAt("Flare", gate, {0, kFlareTop, 0});
  AddSprite(flare, "gate_flare", DrawLayer::GUI, kGateOrder + 6)->ambient = true;
  flare->AddComponent<FlareScript>()->isEnabled = true;
  flare->SetActive(false);
  proxy->towerImage = towerImage;
  proxy->gateSpriteFilled = lidSprite;
  gm->towerButton = proxy;

  // The restart control: a tap undoes one turn, a hold or a hard press undoes them all.
  Button* restartControl = AddControl(w, side, "RestartButton", kRestartLocal, "restart", kRestartSize);
  Node* restart = restartControl->node();
  restartControl->interactable = false;
  Ref<GameManager> gmRef = gm;
  restartControl->onClick.push_back([gmRef] {
    if (GameManager* m = gmRef.get()) m->history().Restart();
  });
  EventTrigger* restartTrigger = restart->AddComponent<EventTrigger>();
  restartTrigger->onPointerDown.push_back([gmRef](const PointerEvent&) {
    if (GameManager* m = gmRef.get()) m->history().checkHoldRestart();
  });
  restartTrigger->onPointerUp.push_back([gmRef](const PointerEvent&) {
    if (GameManager* m = gmRef.get()) m->history().checkUpRestart();
  });
  restart->AddComponent<FullRestart>()->gameManager = gm;
  Node* restartFlare = w.CreateNode("RestartFlare", restart);
  AddSprite(restartFlare, "restart_flare", DrawLayer::GUI, kGateOrder + 7);
  // The ring says it in words too, beside the control, towards the board.
  Node* noWin = w.CreateNodeAt("NoWinText", restartFlare, {-2.2f, -0.05f, 0});
  Text* noWinLine = noWin->AddComponent<Text>();
  noWinLine->size = {3.2f, 0.7f};
  noWinLine->fontSize = 0.26f;
  noWinLine->align = TextAlign::Right;
  noWinLine->color = {1, 0.9f, 0.55f, 1};
  noWinLine->shadowColor = {0, 0, 0, 0.8f};
  noWinLine->layer = DrawLayer::GUI;
  noWinLine->order = kGateOrder + 8;
  NoticeLabel* noWinWords = noWin->AddComponent<NoticeLabel>();
  noWinWords->table = &NoticeTexts::NO_WIN_FROM_HERE();
  noWinWords->keepRight = true;
  // A dark plate keeps the words readable over the board's top row.
  Image* plate = w.CreateNode("NoWinPlate", noWin)->AddComponent<Image>();
  plate->sprite = "white";
  plate->color = {0.05f, 0.05f, 0.1f, 0.7f};
  plate->size = {3.4f, 0.72f};
  plate->raycastTarget = false;
  plate->layer = DrawLayer::GUI;
  plate->order = kGateOrder + 7;
  restartFlare->SetActive(false);
  gm->parts().restartButton = restartControl;
  gm->parts().restartFlareFx = restartFlare;

  // The hint: the H key, and on phones a small control beside the restart control.
  LevelHint* hint = root.AddComponent<LevelHint>();
  hint->source = settings.hints;
  Button* hintControl = AddControl(w, leftPanel, "HintButton", kHintLocal, "hint", kHintSize);
  Ref<LevelHint> hintRef = hint;
  hintControl->onClick.push_back([hintRef] {
    if (LevelHint* h = hintRef.get()) h->Request();
  });
  hintControl->node()->SetActive(w.device().isPhone() && settings.hints != nullptr);

  // The tower queue: six slots rising from the gate, and the belt.
  Node* queue = w.CreateNodeAt("BoxController", side, kGateLocal);
  BoxController* boxes = queue->AddComponent<BoxController>();
  for (int i = 0; i < 6; ++i) {
    Node* slot = w.CreateNodeAt("Slot" + std::to_string(i), queue, {0, i == 0 ? 0 : 0.45f + kSlotSpacing * i, 0});
    boxes->slots[static_cast<size_t>(i)] = slot;
  }
  Node* belt = w.CreateNodeAt("Belt", queue, {0, 2.3f, 0});
  boxes->beltRenderer = AddSprite(belt, "belt0", DrawLayer::GUI, kBeltOrder);
  boxes->beltFrames = {"belt0", "belt1", "belt2", "belt3"};
  boxes->boxPrefab = play::kTowerBox;
  // The tag on the crate beside the gate: that tower comes after the one waiting at the gate. A small amber ribbon
  // across the crate's foot, over the belt, so it needs no room beside the belt on any screen; the ribbon is as wide
  // as its word at the player's text size.
  Node* nextTag = w.CreateNode("NextTowerTag", queue);
  auto ribbon = [&](const std::string& name, Color color, int order) {
    Image* part = w.CreateNode(name, nextTag)->AddComponent<Image>();
    part->sprite = "white";
    part->color = color;
    part->raycastTarget = false;
    part->layer = DrawLayer::GUI;
    part->order = order;
    return part;
  };
  boxes->nextTagRim = ribbon("NextTowerRim", {0.07f, 0.08f, 0.11f, 1}, kGateOrder + 9);
  boxes->nextTagPlate = ribbon("NextTowerPlate", {1, 0.78f, 0.3f, 1}, kGateOrder + 10);
  Node* word = w.CreateNode("NextTowerText", nextTag);
  Text* nextWord = word->AddComponent<Text>();
  nextWord->size = {1.2f, 0.4f};
  nextWord->fontSize = 0.17f;
  nextWord->color = {0.12f, 0.08f, 0.05f, 1};
  nextWord->layer = DrawLayer::GUI;
  nextWord->order = kGateOrder + 11;
  word->AddComponent<NoticeLabel>()->table = &NoticeTexts::NEXT_TOWER();
  nextTag->SetActive(false);
  boxes->nextTagWord = nextWord;
  boxes->nextTag = nextTag;
  boxes->gameManager = gm;
  gm->parts().boxController = boxes;

  BuildMenus(w, *canvas, *gm);
  fit->menus = gm->parts().menus;
  fit->Fit();

  Node* tutorialSpot = w.CreateNodeAt("TowerDragTutorialContainer", side, kGateLocal);
  gm->parts().towerDragTutorialContainer = tutorialSpot;
  BuildEnding(w, *canvas, *gm);
}

void BuildTowerBox(World&, Node& root) {
  AddSprite(&root, "", DrawLayer::GUI, kBoxOrder)->SetEnabled(false);
  TowerBox* box = root.AddComponent<TowerBox>();
  box->towerArc_0 = "towerArc_0";
  box->towerUp_1 = "towerUp_1";
  box->towerSide_2 = "towerSide_2";
  box->towerHorizontal_3 = "towerHorizontal_3";
  box->towerVertical_4 = "towerVertical_4";
  box->towerBomb_5 = "towerBomb_5";
}

// A decoration of the splash at the art's own size, fading with the backdrop.
SpriteRenderer* SplashDecoration(World& w, Node& root, const std::string& sprite, Vec3 at, int order, Image* backdrop) {
  Node* n = w.CreateNodeAt(sprite, &root, at);
  SpriteRenderer* r = AddSprite(n, sprite, DrawLayer::overEverything, order);
  n->AddComponent<FadeWithImage>()->leader = backdrop;
  return r;
}

void BuildSplash(World& w, Node& root, const GameSettings& settings) {
  YearSplashScript* splash = root.AddComponent<YearSplashScript>();
  splash->markerLevels = settings.specialLevels.yearMarkerLevels;
  splash->restartMusicLevel = settings.specialLevels.rocketLevel;
  // The night over the village: a plain fill of the sky's top colour, stretched over the view by the level flow,
  // and the sky, its stars and the skyline at the art's own size, fading with it.
  Node* bg = w.CreateNode("bg", &root);
  Image* back = AddImage(bg, "white", {1, 1}, false, 200);
  back->layer = DrawLayer::overEverything;
  back->color = kNightSky;
  splash->bg = bg;
  SplashDecoration(w, root, "splash_sky", {0, 0, 0}, 201, back);
  SplashDecoration(w, root, "splash_stars", {0, 0.4f, 0}, 202, back);
  SplashDecoration(w, root, "splash_skyline", {0, kSkylineFoot, 0}, 203, back);
  Node* grass = w.CreateNodeAt("grass", &root, {0, kSkylineFoot - 5, 0});
  Image* ground = AddImage(grass, "white", {40, 10}, false, 203);
  ground->layer = DrawLayer::overEverything;
  ground->color = kNightGrass;
  grass->AddComponent<FadeWithImage>()->leader = back;
  Node* label = w.CreateNodeAt("Year", &root, {0, kSplashYearY, 0});
  AddTitleLabel(label, 0.8f, {10, 1.2f}, 205, {1, 0.96f, 0.84f, 1}, {0.05f, 0.04f, 0.12f, 0.85f});
  label->AddComponent<FadeWithImage>()->leader = back;
  Ref<Node>* markers[] = {&splash->m1, &splash->m2, &splash->m3, &splash->m4, &splash->m5};
  for (int i = 0; i < 5; ++i) {
    Node* m = w.CreateNodeAt(fmt::format("m{}", i + 1), &root, {0, kSplashYearY - 0.8f, 0});
    AddImage(m, "year_marker" + std::to_string(i + 1), {2.75f, 0.55f}, false, 206)->layer = DrawLayer::overEverything;
    m->SetActive(false);
    *markers[i] = m;
  }
}

void BuildTint(World&, Node& root) {
  Image* img = AddImage(&root, "white", {40, 20}, false, 300);
  img->layer = DrawLayer::overEverything;
  img->color = {1, 1, 1, 0};
  root.AddComponent<FullScreenTintScript>();
}

}  // namespace

Text* AddTitleLabel(Node* node, float fontSize, Vec2 size, int order, Color color, Color shadow) {
  Text* t = node->AddComponent<Text>();
  t->fontSize = fontSize;
  t->size = size;
  t->layer = DrawLayer::overEverything;
  t->order = order;
  t->color = color;
  t->shadowColor = shadow;
  t->shadowOffset = {fontSize * 0.06f, -fontSize * 0.06f};
  return t;
}

void RegisterPlayTemplates(World& world, const PlaySettings& settings) {
  TemplateRegistry& t = world.templates();
  const GameSettings& g = settings.game;
  t.Register(play::kManager, [settings](World& w, Node& root) { BuildManager(w, root, settings); });
  t.Register(play::kTowerBox, BuildTowerBox);
  t.Register(g.splash, [g](World& w, Node& root) { BuildSplash(w, root, g); });
  t.Register(g.tint, BuildTint);
  // The creep panel is made at the queue's gate; it hangs just above the gate, over the belt's foot.
  t.Register(g.creepedUIPrefab, [](World& w, Node& root) {
    Node* panel = w.CreateNodeAt("creeped_panel", &root, {0, 0.95f, 0});
    AddSprite(panel, "creeped_panel", DrawLayer::GUI, 30);
    root.AddComponent<Animator>()->animationSet = "creeped_panel";
  });
  // The puff is centred on the tower it takes away; the dust is made at the tower's origin and rises from its foot.
  t.Register(play::kTowerExplosion, [](World& w, Node& root) { Effect(w, root, "towerExplosion", 0.2f, 0.6f); });
  t.Register(play::kTowerDust, [](World& w, Node& root) { Effect(w, root, "towerDust", -0.4f, 0.6f); });
  t.Register(g.towerDragTutorial, [](World&, Node& root) {
    root.SetName("GhostTutorial(Clone)");
    AddSprite(&root, "ghost_hand", DrawLayer::overEverything, 40)->ambient = true;
    root.AddComponent<Animator>()->animationSet = "ghost_hand";
  });
  for (const std::string& bloom : g.blooms)
    t.Register(bloom, [bloom](World&, Node& root) { AddSprite(&root, bloom, DrawLayer::Default, -90); });
  for (const std::string& vignette : g.vignettes)
    t.Register(vignette, [vignette](World&, Node& root) { AddSprite(&root, vignette, DrawLayer::Effects, 90); });
}

}  // namespace sf
