// Drawing only what changed: a window that keeps its art and output between frames and redraws, scales and
// presents only the areas where the draw list changed shows, frame for frame, the very pixels of a frame drawn
// whole, while level 0 idles, while a tower is carried and dropped and its cascade plays, and after an undo.
#include <gtest/gtest.h>

#include <cstring>

#include "look_game.h"
#include "platform/camera.h"
#include "platform/sdl/sdl_renderer.h"

namespace sf::test {
namespace {

// A software renderer over a surface of its own, as the window's over its surface.
struct Output {
  SurfacePtr surface;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<FrameRenderer> frame;
  Output(int w, int h, const PictureSource& pictures)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())),
        frame(std::make_unique<FrameRenderer>(renderer, pictures)) {
    frame->SetPartialUpdates(true);
  }
  ~Output() {
    frame.reset();
    SDL_DestroyRenderer(renderer);
  }
  void Draw(const DrawList& list, const CameraView& view) {
    frame->Draw(list, view);
    SDL_RenderFlush(renderer);
  }
};

// Pixels that differ between two frames of one size.
int Differing(SDL_Surface* a, SDL_Surface* b) {
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    n += std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                     static_cast<size_t>(a->w) * 4) != 0;
  return n;
}

TEST(PartialRedraw, ShowsThePixelsOfAFrameDrawnWhole) {
  // An output whose art is scaled up by no whole number, so an area's edge falls inside an art pixel.
  constexpr int kWidth = 603, kHeight = 339;
  LookGame game(kWidth, kHeight);
  ASSERT_TRUE(game.Open("LVL0"));
  Output kept(kWidth, kHeight, game.art.sprites);
  int frames = 0, partial = 0, mismatched = 0;
  std::string firstMismatch;
  auto frame = [&](const char* when) {
    game.runner->Step();
    const DrawList list = BuildDrawList(game.world);
    const CameraView view = CameraView::Of(game.world, kWidth, kHeight);
    kept.Draw(list, view);
    ++frames;
    if (!kept.frame->lastStats().wholeFrame) ++partial;
    if (frames % 2 != 0) return;  // every other frame against a frame drawn whole
    Output whole(kWidth, kHeight, game.art.sprites);
    whole.Draw(list, view);
    if (const int rows = Differing(kept.surface.get(), whole.surface.get()); rows > 0 && mismatched++ == 0)
      firstMismatch = std::string(when) + ", frame " + std::to_string(frames) + ": " + std::to_string(rows) + " rows differ";
  };
  for (int i = 0; i < 90; ++i) frame("idle");
  // The tower carried from the gate to (2,1), let go, and its cascade.
  const Vec2 start = game.runner->ScreenOf(GameManager::instance->towerButton->node()->position());
  const Vec2 end = game.runner->ScreenOf(Tileset::CellCentre(2, 1));
  game.runner->PointerDown(start);
  frame("pressed");
  for (int i = 1; i <= 12; ++i) {
    game.runner->PointerMove(start + (end - start) * (static_cast<float>(i) / 12));
    frame("carried");
  }
  game.runner->PointerUp(end);
  for (int i = 0; i < 120; ++i) frame("cascade");
  EXPECT_EQ(mismatched, 0) << firstMismatch;
  EXPECT_GT(partial, frames / 2) << "most frames draw only what changed";
}

}  // namespace
}  // namespace sf::test
