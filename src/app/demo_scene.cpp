/*
 * Builds a small scene in code: a centred grid of 5 by 4 tiles, a title, a hint and a column of
 * texts beside the grid. RegisterDemoScene only hands BuildDemo to the scene manager under the
 * scene's name; the nodes are made when the builder runs, in the world it is given. A component on
 * the camera node watches for the back key.
 */
#include "app/demo_scene.h"

#include <string>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"

namespace sf {

namespace {

constexpr int kColumns = 5, kRows = 4;
constexpr float kCell = 1.2f;
constexpr float kBobHeight = 0.15f, kBobTime = 0.6f;

// Escape is the back key; on the demo it leaves the game.
class QuitOnBack : public Behaviour {
 public:
  void Update() override {
    if (world().input().KeyDown(Key::Escape)) world().device().Quit();
  }
};

// The pivot follows the alignment: left-aligned text is placed by the middle of its left edge,
// other text by its centre, so `at` means a different point for each.
Text* AddText(World& world, Node* parent, const std::string& name, const std::string& text, Vec3 at, Vec2 size,
              float fontSize, TextAlign align, Color color) {
  Node* n = world.CreateNodeAt(name, parent, at);
  Text* t = n->AddComponent<Text>();
  t->size = size;
  t->pivot = align == TextAlign::Left ? Vec2{0, 0.5f} : Vec2{0.5f, 0.5f};
  t->align = align;
  t->fontSize = fontSize;
  t->color = color;
  t->SetText(text);
  return t;
}

void BuildDemo(World& world) {
  Node* cameraNode = world.CreateNodeAt("Main Camera", nullptr, {0, 0, -10});
  Camera* camera = cameraNode->AddComponent<Camera>();
  camera->orthographicSize = 4.5f;  // 80 pixels per unit at 720p: each art pixel is a whole 4 x 4 block
  camera->background = {0.075f, 0.082f, 0.118f, 1};
  cameraNode->AddComponent<QuitOnBack>();

  Node* board = world.CreateNode("Board");
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      Node* tile = world.CreateNode("Tile " + std::to_string(row * kColumns + col), board);
      // Subtracting half the span centres the grid on the origin: columns 0 to 4 land at x -2.4,
      // -1.2, 0, 1.2 and 2.4, rows 0 to 3 at y -1.8, -0.6, 0.6 and 1.8.
      const float x = (col - (kColumns - 1) * 0.5f) * kCell;
      const float y = (row - (kRows - 1) * 0.5f) * kCell;
      tile->SetLocalPosition({x, y, 0});
      auto* r = tile->AddComponent<SpriteRenderer>();
      r->sprite = "tile";
      if (row == 2 && col == 2) {
        r->order = 1;  // drawn over its neighbours while it rises
        world.tweens().LocalMoveY(tile, y + kBobHeight, kBobTime).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
      }
    }
  }

  const Color ink{0.86f, 0.89f, 0.95f, 1};
  AddText(world, nullptr, "Title", "Sparkfield", {0, 3.35f, 0}, {8, 0.8f}, 0.7f, TextAlign::Center, ink);
  AddText(world, nullptr, "Hint", "Esc quits", {0, -3.35f, 0}, {8, 0.4f}, 0.3f, TextAlign::Center,
          {0.55f, 0.6f, 0.7f, 1});

  // The options' reset button in every language the game speaks, as the language tables hold it.
  Node* texts = world.CreateNode("Reset Progress Texts");
  const float boardHalfHeight = kRows * kCell * 0.5f;
  const auto& table = LanguageManager::RESET_PROGRESS();
  const int count = LanguageManager::kLanguageCount;
  // The languages share the board's height of 4.8 units evenly, so the column stays as tall as the
  // board whatever their number. The + 0.5 below centres each text in its strip, the first at the
  // top.
  const float pitch = 2 * boardHalfHeight / count;
  for (int i = 0; i < count; ++i) {
    const LanguageManager::LanguageCode code = LanguageManager::LANGUAGE_IDS[static_cast<size_t>(i)];
    Text* t = AddText(world, texts, "Text " + LanguageManager::NameOf(code), table.at(code),
                      {kColumns * kCell * 0.5f + 0.45f, boardHalfHeight - (i + 0.5f) * pitch, 0},
                      {4.5f, pitch}, pitch * 0.92f, TextAlign::Left, ink);
    t->rightToLeft = code == LanguageManager::ARABIC;
  }
}

}  // namespace

void RegisterDemoScene(World& world) { world.scenes().Register(kDemoScene, BuildDemo); }

}  // namespace sf
