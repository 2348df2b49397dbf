/*
 * Builds four scenes in code: the title with its loading bar, a false ending over a painted level,
 * a rating card and the real ending. RegisterStoryScenes gives the scene manager one builder for
 * each; a builder opens a batch, makes its nodes through the small helpers, hands the scene's
 * script the parts it drives, then closes the batch. The title makes its own camera and progress
 * store, while the other three instantiate the play flow's manager. Stacking rests on layers and
 * order numbers, so a new part needs an order that fits between its neighbours.
 */
#include "content/story_scenes.h"

#include <string>

#include "audio/sound_bank.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/change_scene_async.h"
#include "presentation/end_script.h"
#include "presentation/fade_with_image.h"
#include "presentation/fake_end_script.h"
#include "presentation/play_area_fit.h"
#include "presentation/rate_me_script.h"
#include "presentation/scene_names.h"
#include "presentation/show_last_year.h"
#include "presentation/tags.h"
#include "presentation/update_load_percent_slider.h"
#include "presentation/update_load_percent_text.h"
#include "presentation/year_splash_script.h"
#include "store/save_control.h"

namespace sf {

namespace {

// Large enough to cover the view on any screen shape.
constexpr Vec2 kCover{40, 20};
const Color kWarmWhite{1, 0.96f, 0.84f, 1};
const Color kNightShadow{0.05f, 0.04f, 0.12f, 0.85f};

Node* At(World& w, const std::string& name, Node* parent, Vec3 position) {
  Node* n = w.CreateNodeAt(name, parent, position);
  return n;
}

// The default layer suits the night scenes; the fake end passes lower layers for its painted level
// and tower, so that the night can cover them. The renderer is returned so a caller can tint it.
SpriteRenderer* Sprite(Node* n, const std::string& sprite, int order, DrawLayer layer = DrawLayer::overEverything) {
  SpriteRenderer* r = n->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  return r;
}

// A picture is only for show, so it is no raycast target; taps belong to the buttons and the
// tower.
Image* Picture(Node* n, const std::string& sprite, Vec2 size, int order, Color color = Color::White()) {
  Image* img = n->AddComponent<Image>();
  img->sprite = sprite;
  img->size = size;
  img->layer = DrawLayer::overEverything;
  img->order = order;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

Text* Label(Node* n, float fontSize, Vec2 size, int order, Color color) {
  return AddTitleLabel(n, fontSize, size, order, color, kNightShadow);
}

// The night over the village of the titles: a fill of the sky's top colour behind everything, the sky, the stars and
// the skyline.
Image* NightBackdrop(World& w, Node* parent, int order) {
  // Takes up four orders, from `order` to `order` + 3: with 100 the fill is 100 and the skyline
  // and grass share 103. Callers put their own parts at 110 and above. The colours are bytes
  // divided by 255, so 0x11 becomes about 0.067.
  Image* fill = Picture(At(w, "bg", parent, {}), "white", kCover, order, {0x11 / 255.0f, 0x14 / 255.0f, 0x1c / 255.0f, 1});
  Sprite(At(w, "splash_sky", parent, {}), "splash_sky", order + 1);
  Sprite(At(w, "splash_stars", parent, {0, 0.4f, 0}), "splash_stars", order + 2);
  // The grass below is 10 high and centred 5 under this height, which puts its top edge at -3.05
  // too; move both together.
  Sprite(At(w, "splash_skyline", parent, {0, -3.05f, 0}), "splash_skyline", order + 3);
  // The grass at the skyline's foot goes on below it on a tall screen.
  Picture(At(w, "grass", parent, {0, -3.05f - 5, 0}), "white", {40, 10}, order + 3, {0x2c / 255.0f, 0x5a / 255.0f, 0x3a / 255.0f, 1});
  return fill;
}

// The node's name doubles as the sound's key in the bank, except that "finalWin" is stored as
// "final_win". When the bank has no such sound the source is still returned, just without a clip.
AudioSource* Source(World& w, Node* parent, const std::string& name, const SoundBank& bank) {
  AudioSource* a = w.CreateNode(name, parent)->AddComponent<AudioSource>();
  if (const SoundAsset* asset = bank.Find(name == "finalWin" ? "final_win" : name)) {
    a->SetClip(asset->clip);
    a->SetVolume(asset->volume);
  }
  return a;
}

void BuildTitle(World& w, const PlaySettings& settings) {
  w.BeginBatch();
  // Its own camera: the manager's comes with the first level. The progress store comes first, so that the title
  // finds the player's progress; the level flow takes it over.
  Node* cam = At(w, "Main Camera", nullptr, {0, 0, -10});
  cam->SetTag(tag::kMainCamera);
  Camera* camera = cam->AddComponent<Camera>();
  camera->background = {0.07f, 0.08f, 0.11f, 1};
  cam->AddComponent<PlayAreaFit>();
  w.CreateNode("SaveControl")->AddComponent<SaveControl>(settings.progress);

  Node* title = w.Instantiate(settings.game.splash, nullptr, {});
  YearSplashScript* splash = title ? title->GetComponent<YearSplashScript>() : nullptr;
  // Only the name and the last year's display depend on the splash. The loader and its bar are
  // built either way, so the title can still lead on to the level.
  if (splash) {
    title->SetName("Title");
    if (Node* bg = splash->bg.get()) bg->SetLocalScale({kCover.x, 8, 1});
    // Stays null when the splash has no background or the background has no Image; the name's fade
    // then gets no leader.
    Image* back = splash->bg.get() ? splash->bg->GetComponent<Image>() : nullptr;
    Node* name = At(w, "GameName", title, {0, 1.6f, 0});
    Text* nameText = Label(name, 0.6f, {10, 0.9f}, 205, {1, 0.85f, 0.3f, 1});
    nameText->SetText("SPARKFIELD");
    name->AddComponent<FadeWithImage>()->leader = back;
    title->AddComponent<ShowLastYear>()->yearSplashScript = splash;
  }

  Node* loader = w.CreateNode("Loader");
  loader->AddComponent<ChangeSceneAsync>()->sceneToLoad = scene::kLastLevel;
  Node* bar = At(w, "LoadSlider", nullptr, {0, -1.0f, 0});
  Slider* slider = bar->AddComponent<Slider>();
  slider->size = {3, 0.25f};
  slider->layer = DrawLayer::overEverything;
  slider->order = 210;
  slider->backgroundSprite = "loader_track";
  slider->fillSprite = "loader_fill";
  // The bar only shows progress, so it takes no input.
  slider->raycastTarget = false;
  bar->AddComponent<UpdateLoadPercentSlider>();
  Node* percent = At(w, "LoadPercent", nullptr, {0, -1.35f, 0});
  Label(percent, 0.24f, {4, 0.35f}, 210, {0.78f, 0.83f, 0.92f, 1});
  percent->AddComponent<UpdateLoadPercentText>();
  w.EndBatch();
}

void BuildFakeEnd(World& w, const PlaySettings&) {
  w.BeginBatch();
  w.Instantiate(play::kManager, nullptr, {});
  // The painted level, and its tower: a tap carries the game on.
  Sprite(At(w, "PaintedLevel", nullptr, {0, 0.15f, 0}), "painted_level", 0, DrawLayer::Default);
  Node* tower = At(w, "TapTower", nullptr, {-0.05f, -0.35f, 0});  // its foot on the painting's middle tile
  tower->SetTag(tag::kTapTower);
  Sprite(tower, "towerArcBody", 97, DrawLayer::Buildings);
  // SpriteAnimator looks at this set name before it falls back on the sprite's own name.
  tower->AddComponent<Animator>()->animationSet = "towerArcBody";
  tower->AddComponent<BoxCollider2D>()->size = {1.2f, 1.6f};
  Node* hint = At(w, "TapHint", tower, {0, 0, 0});
  // Order 96 keeps the flare just behind the tower's 97 in the same layer.
  Sprite(hint, "restart_flare", 96, DrawLayer::Buildings);
  // Grows to 1.25 in 0.6 s and shrinks back in another 0.6 s, a pulse of 1.2 s that repeats
  // without end.
  w.tweens().Scale(hint, 1.25f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  // Over it until 6 s: the star on the night, and the white it shows through.
  Node* starAndBg = w.CreateNode("StarAndBg");
  Sprite(At(w, "Night", starAndBg, {}), "white", 100)->color = {0.03f, 0.04f, 0.08f, 1};
  // Night is the only renderer under this node so far, so the search can find no other; keep this
  // ahead of the stars. The scale comes to 200 by 100.
  starAndBg->GetComponentInChildren<SpriteRenderer>()->node()->SetLocalScale({kCover.x * 5, kCover.y * 5, 1});
  Sprite(At(w, "Stars", starAndBg, {0, 0.4f, 0}), "splash_stars", 101);
  Node* star = At(w, "Star", starAndBg, {0, 0.3f, 0});
  star->SetLocalScale({3, 3, 1});
  Sprite(star, "fakeend_star", 102);
  Animator* starAnim = star->AddComponent<Animator>();
  starAnim->animationSet = "fakeend_star";
  Node* white = w.CreateNode("EndBg");
  // Order 110 lies over the night, stars and star (100 to 102). It has a node of its own, outside
  // StarAndBg, so the script can handle the two separately.
  Image* endbg = Picture(white, "white", kCover, 110);

  Node* script = w.CreateNode("FakeEnd");
  FakeEndScript* fake = script->AddComponent<FakeEndScript>();
  fake->star = starAnim;
  fake->endbg = endbg;
  fake->starandbg = starAndBg;
  const SoundBank& bank = SoundBank::Shared();  // each sound is made the first time it plays
  fake->finalWin = Source(w, script, "finalWin", bank);
  fake->light = Source(w, script, "light", bank);
  w.EndBatch();
}

void BuildRateMe(World& w, const PlaySettings&) {
  w.BeginBatch();
  w.Instantiate(play::kManager, nullptr, {});
  Node* card = w.CreateNode("RateMe");
  NightBackdrop(w, card, 100);
  Node* stars = At(w, "Stars", card, {0, 0.7f, 0});
  stars->SetLocalScale({2, 2, 1});
  Sprite(stars, "year_marker5", 110);
  RateMeScript* rate = card->AddComponent<RateMeScript>();
  Node* go = At(w, "Continue", card, {0, -0.8f, 0});
  Button* button = go->AddComponent<Button>();
  button->sprite = "continue_button";
  button->size = {1.1f, 1.1f};
  button->layer = DrawLayer::overEverything;
  button->order = 120;
  // The click handler holds a Ref and checks it, so a click after the script is gone does nothing.
  Ref<RateMeScript> ref = rate;
  button->onClick.push_back([ref] {
    if (RateMeScript* r = ref.get()) r->GoNext();
  });
  w.EndBatch();
}

void BuildEnd(World& w, const PlaySettings&) {
  w.BeginBatch();
  w.Instantiate(play::kManager, nullptr, {});
  Node* end = w.CreateNode("End");
  Image* sky = NightBackdrop(w, end, 100);
  EndScript* script = end->AddComponent<EndScript>();
  // The script gets the backdrop's bottom fill, which lies beneath the sky, stars and skyline.
  script->endbg = sky;
  script->endline = Label(At(w, "EndLine", end, {0, 1.1f, 0}), 1.05f, {10, 1.4f}, 110, {1, 0.85f, 0.3f, 1});
  script->thank = Label(At(w, "Thank", end, {0, -0.1f, 0}), 0.38f, {10, 0.6f}, 110, kWarmWhite);
  script->review = Label(At(w, "Review", end, {0, -0.65f, 0}), 0.3f, {10, 0.5f}, 110, {0.72f, 0.78f, 0.9f, 1});
  // A tap anywhere goes back to the first level.
  Node* tap = At(w, "TapAnywhere", end, {});
  Button* button = tap->AddComponent<Button>();
  button->size = kCover;
  // Fully transparent, so the button stays unseen although it covers the view above the labels
  // (130 over 110).
  button->color = {1, 1, 1, 0};
  button->layer = DrawLayer::overEverything;
  button->order = 130;
  Ref<EndScript> ref = script;
  button->onClick.push_back([ref] {
    if (EndScript* e = ref.get()) e->GoBack();
  });
  w.EndBatch();
}

}  // namespace

// Each builder keeps its own copy of the settings, because it runs later, when the caller's
// reference may no longer be valid. Changes the caller makes afterwards do not reach the scenes,
// though the copies share one hint source.
void RegisterStoryScenes(World& world, const PlaySettings& settings) {
  SceneManager& scenes = world.scenes();
  scenes.Register(scene::kTitle, [settings](World& w) { BuildTitle(w, settings); });
  scenes.Register(scene::kFakeEnd, [settings](World& w) { BuildFakeEnd(w, settings); });
  scenes.Register(scene::kRateMe, [settings](World& w) { BuildRateMe(w, settings); });
  scenes.Register(scene::kEnd, [settings](World& w) { BuildEnd(w, settings); });
}

}  // namespace sf
