#include "content/play_templates.h"

#include <fmt/format.h>

#include "audio/sound_player.h"
#include "content/board_templates.h"
#include "content/tower_kinds.h"
#include "flow/full_restart.h"
#include "flow/game_manager.h"
#include "flow/keyboard_play.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/flare_script.h"
#include "placement/is_over_ui.h"
#include "placement/tower_box.h"
#include "placement/tower_spawner_pro.h"
#include "presentation/camera_resize.h"
#include "presentation/destroy_on_done.h"
#include "presentation/full_screen_tint_script.h"
#include "presentation/full_screen_transition.h"
#include "presentation/view_cover.h"
#include "presentation/year_splash_script.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "store/save_control.h"

namespace sf {

namespace {

// Where the interface sits beside the board, in the canvas's own units: the canvas hangs 1.98 inside the view's
// right edge (CameraResize), so the gate's right side stays 0.1 inside that edge on every screen, and on the
// narrowest view (9 units, at 4:3 and in portrait) the gate still clears the board's right side (3.1) by 0.1. At
// 16:9 the canvas is at x 3.35, y 0.01.
constexpr Vec3 kGateLocal{1.28f, -1.91f, 0};
constexpr Vec3 kRestartLocal{1.28f, 2.24f, 0};
// The menus and the exit hang from the left panel, which sits 0.2 inside the view's left edge at y 1.01.
constexpr Vec3 kMenusLocal{0.3f, 1.39f, 0};
constexpr Vec3 kExitLocal{0.3f, -3.51f, 0};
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

Image* AddImage(Node* n, const std::string& sprite, Vec2 size, bool raycast, int order = 0) {
  Image* img = n->AddComponent<Image>();
  img->sprite = sprite;
  img->size = size;
  img->raycastTarget = raycast;
  img->order = order;
  return img;
}

SpriteRenderer* AddSprite(Node* n, const std::string& sprite, DrawLayer layer, int order) {
  SpriteRenderer* r = n->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  return r;
}

// An effect that plays the art's set of its picture once and removes itself after `life` seconds; the picture sits
// `dy` below the effect's origin.
void Effect(World& w, Node& root, const std::string& sprite, float dy, float life) {
  Node* picture = w.CreateNode(sprite, &root);
  picture->SetLocalPosition({0, dy, 0});
  AddSprite(picture, sprite, DrawLayer::Efects, 60);
  Animator* a = root.AddComponent<Animator>();
  a->animationSet = sprite;
  a->Play("Play");
  root.AddComponent<DestroyOnDone>()->time = life;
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
  gm->keyboardPlay = keys;
  ApplyGameSettings(settings.game, *gm);
  gm->lastLevelId = settings.progress.lastLevelId;
  // The progress store and the sound player live with the manager for the whole run.
  w.CreateNode("SaveControl", &root)->AddComponent<SaveControl>(settings.progress);
  MakeGameSoundPlayer(w, &root, settings.silent);

  Node* cam = w.CreateNode("GameCamera", &root);
  cam->SetTag("MainCamera");
  cam->SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 3;
  CameraResize* fit = cam->AddComponent<CameraResize>();
  // The warp jump's cover: deep violet diamonds swelling from the middle of the view.
  cam->AddComponent<FullScreenTransition>()->TransitionMaterial = ImageEffect{"diamondWipe", kWarpViolet, {}};

  Node* ground = w.CreateNode("Ground", &root);
  ground->SetLocalPosition({0, -0.1f, 5});
  AddSprite(ground, settings.game.grounds[0], DrawLayer::Default, -100);
  ground->AddComponent<ViewCover>()->size = kGroundSize;
  gm->ground = ground;

  // The world-space interface hangs under the camera's canvas so the drop test finds its raycaster.
  Node* canvas = w.CreateNode("Canvas", cam);
  canvas->SetLocalPosition({0, 0, 10});
  canvas->AddComponent<Canvas>();
  // The left panel is placed by the fitting in world units; it hangs under the canvas so that it shakes and draws
  // with the rest of the interface.
  Node* leftPanel = w.CreateNode("LeftPanel", canvas);
  Node* notch = w.CreateNode("NotchMask", cam);
  fit->guiCanvas = canvas;
  fit->leftPanel = leftPanel;
  fit->notchMask = notch;
  gm->leftPanel = leftPanel;

  // The gate button: its control (the stone gate, drawn at the art's own size so its pixels stay square), the tower
  // waiting in it, the lid (authored at scale 100 under a 1/100 holder) over the opening, and the flare that sweeps
  // down the opening while a tower waits. The queue's crates pass under the gate (kBoxOrder).
  Node* gate = w.CreateNode("TowerButton", canvas);
  gate->SetLocalPosition(kGateLocal);
  Button* gateControl = gate->AddComponent<Button>();
  gateControl->sprite = "gate";
  gateControl->size = kGateSize;
  gateControl->order = kGateOrder;
  gate->AddComponent<EventTrigger>();
  EventTriggerProxy* proxy = gate->AddComponent<EventTriggerProxy>();
  Node* picture = w.CreateNode("TowerImage", gate);
  Image* towerImage = AddImage(picture, "", kTowerImageSize, false, kGateOrder + 2);
  towerImage->SetEnabled(false);
  Node* lidHolder = w.CreateNode("GateHolder", gate);
  lidHolder->SetLocalScale({0.01f, 0.01f, 0.01f});
  Node* lid = w.CreateNode("GateFilled", lidHolder);
  lid->SetLocalScale({100, 100, 100});
  SpriteRenderer* lidSprite = AddSprite(lid, "gate_lid", DrawLayer::GUI, kGateOrder + 5);
  Node* flare = w.CreateNode("Flare", gate);
  flare->SetLocalPosition({0, kFlareTop, 0});
  AddSprite(flare, "gate_flare", DrawLayer::GUI, kGateOrder + 6);
  flare->AddComponent<FlareScript>()->isEnabled = true;
  flare->SetActive(false);
  proxy->towerImage = towerImage;
  proxy->gateSpriteFilled = lidSprite;
  gm->towerButton = proxy;

  // The restart control: a tap undoes one turn, a hold or a hard press undoes them all.
  Node* restart = w.CreateNode("RestartButton", canvas);
  restart->SetLocalPosition(kRestartLocal);
  Button* restartControl = restart->AddComponent<Button>();
  restartControl->sprite = "restart";
  restartControl->pressedSprite = "restart_pressed";
  restartControl->size = kRestartSize;
  restartControl->interactable = false;
  Ref<GameManager> gmRef = gm;
  restartControl->onClick.push_back([gmRef] {
    if (GameManager* m = gmRef.get()) m->Restart();
  });
  EventTrigger* restartTrigger = restart->AddComponent<EventTrigger>();
  restartTrigger->onPointerDown.push_back([gmRef](const PointerEvent&) {
    if (GameManager* m = gmRef.get()) m->checkHoldRestart();
  });
  restartTrigger->onPointerUp.push_back([gmRef](const PointerEvent&) {
    if (GameManager* m = gmRef.get()) m->checkUpRestart();
  });
  restart->AddComponent<FullRestart>()->gameManager = gm;
  Node* restartFlare = w.CreateNode("RestartFlare", restart);
  AddSprite(restartFlare, "restart_flare", DrawLayer::GUI, kGateOrder + 7);
  restartFlare->SetActive(false);
  gm->restartButton = restartControl;
  gm->restartFlareFx = restartFlare;

  // The tower queue: six slots rising from the gate, and the belt.
  Node* queue = w.CreateNode("BoxController", canvas);
  queue->SetLocalPosition(kGateLocal);
  BoxController* boxes = queue->AddComponent<BoxController>();
  for (int i = 0; i < 6; ++i) {
    Node* slot = w.CreateNode("Slot" + std::to_string(i), queue);
    slot->SetLocalPosition({0, i == 0 ? 0 : 0.45f + kSlotSpacing * i, 0});
    boxes->slots[static_cast<size_t>(i)] = slot;
  }
  Node* belt = w.CreateNode("Belt", queue);
  belt->SetLocalPosition({0, 2.3f, 0});
  boxes->beltRenderer = AddSprite(belt, "belt0", DrawLayer::GUI, kBeltOrder);
  boxes->beltFrames = {"belt0", "belt1", "belt2", "belt3"};
  boxes->boxPrefab = play::kTowerBox;
  boxes->gameManager = gm;
  gm->boxController = boxes;

  // Menus: their windows are laid out in the canvas units of the menu art (1/100 of a world unit).
  Node* menus = w.CreateNode("Menus", leftPanel);
  menus->SetLocalPosition(kMenusLocal);
  menus->SetLocalScale({0.01f, 0.01f, 1});
  Node* menuBar = w.CreateNode("MenuBtnHolder", menus);
  menuBar->SetTag("BtnHolder");
  menuBar->SetLocalPosition({-136, 0, 0});
  gm->MenuBtnHolder = menuBar;
  Node* options = w.CreateNode("OptionsMenu", menus);
  options->SetLocalPosition({0, 600, 0});
  options->SetActive(false);
  gm->optionsMenu = options;
  Node* levels = w.CreateNode("LevelSelect", menus);
  levels->SetLocalPosition({0, -600, 0});
  Node* left = w.CreateNode("ChangePageLeft", levels);
  gm->changePageLeft = left->AddComponent<Button>();
  Node* right = w.CreateNode("ChangePageRight", levels);
  gm->changePageRight = right->AddComponent<Button>();
  levels->SetActive(false);
  gm->levelSelect = levels;
  Node* exit = w.CreateNode("ExitButton", leftPanel);
  exit->SetLocalPosition(kExitLocal);
  gm->exitBtn = exit;

  Node* tutorialSpot = w.CreateNode("TowerDragTutorialContainer", canvas);
  tutorialSpot->SetLocalPosition(kGateLocal);
  gm->towerDragTutorialContainer = tutorialSpot;
  // The intermission pictures show while a won level fades to white, so they draw over the tint (300); they hang
  // from the camera, in the middle of the view whatever its shape.
  for (int i = 0; i < 5; ++i) {
    Node* pic = w.CreateNode("intermission" + std::to_string(i), cam);
    pic->SetLocalPosition({0, 0, 10});
    AddSprite(pic, "intermission" + std::to_string(i), DrawLayer::overEverything, 310);
    pic->SetActive(false);
    gm->intermissions[static_cast<size_t>(i)] = pic;
  }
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

void BuildSplash(World& w, Node& root) {
  YearSplashScript* splash = root.AddComponent<YearSplashScript>();
  Node* bg = w.CreateNode("bg", &root);
  Image* back = AddImage(bg, "splash_bg", {1, 1}, false, 200);
  back->layer = DrawLayer::overEverything;
  back->color = {0.05f, 0.06f, 0.1f, 1};
  splash->bg = bg;
  Node* label = w.CreateNode("Year", &root);
  Text* text = label->AddComponent<Text>();
  text->layer = DrawLayer::overEverything;
  text->order = 201;
  text->fontSize = 0.45f;
  text->size = {8, 1};
  Ref<Node>* markers[] = {&splash->m1, &splash->m2, &splash->m3, &splash->m4, &splash->m5};
  for (int i = 0; i < 5; ++i) {
    Node* m = w.CreateNode(fmt::format("m{}", i + 1), &root);
    m->SetLocalPosition({0, -0.6f, 0});
    AddImage(m, "year_marker" + std::to_string(i + 1), {0.4f, 0.4f}, false, 202)->layer = DrawLayer::overEverything;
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

void RegisterPlayTemplates(World& world, const PlaySettings& settings) {
  TemplateRegistry& t = world.templates();
  const GameSettings& g = settings.game;
  t.Register(play::kManager, [settings](World& w, Node& root) { BuildManager(w, root, settings); });
  t.Register(play::kTowerBox, BuildTowerBox);
  t.Register(g.splash, BuildSplash);
  t.Register(g.tint, BuildTint);
  // The creep panel is made at the queue's gate; it hangs just above the gate, over the belt's foot.
  t.Register(g.creepedUIPrefab, [](World& w, Node& root) {
    Node* panel = w.CreateNode("creeped_panel", &root);
    panel->SetLocalPosition({0, 0.95f, 0});
    AddSprite(panel, "creeped_panel", DrawLayer::GUI, 30);
    root.AddComponent<Animator>()->animationSet = "creeped_panel";
  });
  // The puff is centred on the tower it takes away; the dust is made at the tower's origin and rises from its foot.
  t.Register(play::kTowerExplosion, [](World& w, Node& root) { Effect(w, root, "towerExplosion", 0.2f, 0.6f); });
  t.Register(play::kTowerDust, [](World& w, Node& root) { Effect(w, root, "towerDust", -0.4f, 0.6f); });
  t.Register(g.towerDragTutorial, [](World&, Node& root) {
    root.SetName("GhostTutorial(Clone)");
    AddSprite(&root, "ghost_hand", DrawLayer::overEverything, 40);
    root.AddComponent<Animator>()->animationSet = "ghost_hand";
  });
  for (const std::string& bloom : g.blooms)
    t.Register(bloom, [bloom](World&, Node& root) { AddSprite(&root, bloom, DrawLayer::Default, -90); });
  for (const std::string& vignette : g.vignettes)
    t.Register(vignette, [vignette](World&, Node& root) { AddSprite(&root, vignette, DrawLayer::Efects, 90); });
}

}  // namespace sf
