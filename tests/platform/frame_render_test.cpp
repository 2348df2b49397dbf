// The SDL renderer through the software backend: where pictures land, and how colour, alpha, flips, rotation,
// scale, pivots, the flash overlay, fills, layers and text come out in pixels.
#include <gtest/gtest.h>

#include <map>

#include "pixels.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/screen_pass.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/text_shaping.h"
#include "platform/world.h"

namespace sf {
namespace {

using test::Pixel;
using test::PixelAt;

const Pixel kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

struct TestPictures : PictureSource {
  std::map<std::string, Picture> pictures;
  float art = 0;  // the art's own resolution; 0 draws straight at the frame's
  float artPixelsPerUnit() const override { return art; }
  const Picture* FindPicture(const std::string& name) const override {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
  }
};

// 40 x 40 pixels over a camera of half-height 1: 20 pixels per unit, the origin at pixel (20, 20).
struct FrameRenderTest : ::testing::Test {
  World world;
  TestPictures pictures;
  SurfacePtr frame;

  void SetUp() override {
    world.device().SetScreenSize(40, 40);
    auto* cam = world.CreateNode("camera")->AddComponent<Camera>();
    cam->orthographicSize = 1;
    cam->background = {0, 0, 0, 1};
    // Red on the left, blue on the right; 2 pixels per unit, so 1 x 0.5 units, 20 x 10 pixels on screen.
    Picture rb;
    rb.width = 2;
    rb.height = 1;
    rb.pixelsPerUnit = 2;
    rb.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    pictures.pictures["rb"] = rb;
    rb.pivot = {0, 0};
    pictures.pictures["rb corner"] = rb;
  }
  SpriteRenderer* Sprite(const std::string& picture, Vec2 at = {}) {
    Node* n = world.CreateNode(picture);
    n->SetPosition({at.x, at.y, 0});
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = picture;
    return r;
  }
  void Draw() {
    std::string error;
    frame = RenderFrame(world, pictures, 40, 40, &error);
    ASSERT_TRUE(frame) << error;
  }
  Pixel At(int x, int y) const { return PixelAt(frame.get(), x, y); }
};

TEST_F(FrameRenderTest, PlacesTheSpriteAtItsPivotAndSize) {
  Sprite("rb");
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kRed)) << At(11, 20);
  EXPECT_TRUE(At(28, 20).Near(kBlue)) << At(28, 20);
  EXPECT_TRUE(At(8, 20).Near(kBlack));   // left of it
  EXPECT_TRUE(At(20, 13).Near(kBlack));  // above it (5 pixels half-height)
  EXPECT_TRUE(At(20, 16).Near(kRed) || At(20, 16).Near(kBlue));
}

TEST_F(FrameRenderTest, TransformsColourAlphaAndFlash) {
  struct Case {
    const char* what;
    void (*set)(SpriteRenderer*);
    Pixel left, right;  // at (14, 20) and (26, 20)
    Pixel outside;      // at (17, 12), above the unturned sprite
  };
  const Case cases[] = {
      {"flipX", [](SpriteRenderer* r) { r->flipX = true; }, kBlue, kRed, kBlack},
      {"negative x scale", [](SpriteRenderer* r) { r->node()->SetLocalScale({-1, 1, 1}); }, kBlue, kRed, kBlack},
      {"colour", [](SpriteRenderer* r) { r->color = {0.5f, 1, 1, 1}; }, {128, 0, 0}, kBlue, kBlack},
      {"alpha over black", [](SpriteRenderer* r) { r->color = {1, 1, 1, 0.5f}; }, {128, 0, 0}, {0, 0, 128}, kBlack},
      {"full flash",
       [](SpriteRenderer* r) {
         r->flashColor = Color{0, 1, 0, 1};
         r->flashMix = 1;
       },
       kGreen, kGreen, kBlack},
      {"half flash",
       [](SpriteRenderer* r) {
         r->flashColor = Color::White();
         r->flashMix = 0.5f;
       },
       {255, 128, 128}, {128, 128, 255}, kBlack},
      // Turned a quarter counter-clockwise it stands 10 wide and 20 tall: red below, blue above.
      {"rotation", [](SpriteRenderer* r) { r->node()->SetLocalRotation({0, 0, 90}); }, kBlack, kBlack, kBlue},
      {"scale", [](SpriteRenderer* r) { r->node()->SetLocalScale({1, 4, 1}); }, kRed, kBlue, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer* r = Sprite("rb");
    c.set(r);
    Draw();
    EXPECT_TRUE(At(14, 20).Near(c.left)) << At(14, 20);
    EXPECT_TRUE(At(26, 20).Near(c.right)) << At(26, 20);
    EXPECT_TRUE(At(17, 12).Near(c.outside)) << At(17, 12);
    world.DestroyImmediate(r->node());
  }
}

TEST_F(FrameRenderTest, RotationTurnsAboutThePivot) {
  SpriteRenderer* r = Sprite("rb");
  r->node()->SetLocalRotation({0, 0, 90});
  Draw();
  EXPECT_TRUE(At(20, 26).Near(kRed)) << At(20, 26);
  EXPECT_TRUE(At(20, 14).Near(kBlue)) << At(20, 14);
  EXPECT_TRUE(At(12, 20).Near(kBlack));
}

TEST_F(FrameRenderTest, APivotInTheCornerGrowsRightAndUpAndFlipsAboutIt) {
  SpriteRenderer* r = Sprite("rb corner");
  Draw();
  EXPECT_TRUE(At(22, 17).Near(kRed)) << At(22, 17);   // just right of and above the origin
  EXPECT_TRUE(At(38, 17).Near(kBlue)) << At(38, 17);
  EXPECT_TRUE(At(22, 23).Near(kBlack));                // below the origin
  r->flipX = true;  // mirrored about the pivot: it grows to the left, red still next to the pivot
  Draw();
  EXPECT_TRUE(At(18, 17).Near(kRed)) << At(18, 17);
  EXPECT_TRUE(At(2, 17).Near(kBlue)) << At(2, 17);
  EXPECT_TRUE(At(22, 17).Near(kBlack));
}

TEST_F(FrameRenderTest, LayersAndOrdersStackBackToFront) {
  SpriteRenderer* back = Sprite("rb");
  back->layer = DrawLayer::GUI;
  SpriteRenderer* front = Sprite("rb");
  front->flipX = true;
  front->layer = DrawLayer::Buildings;
  Draw();
  EXPECT_TRUE(At(14, 20).Near(kRed));  // GUI is over Buildings, even though it was made first
  front->layer = DrawLayer::GUI;
  front->order = 1;
  Draw();
  EXPECT_TRUE(At(14, 20).Near(kBlue));
}

TEST_F(FrameRenderTest, ImagesWithoutAPictureAreSolidRectanglesAndFillFromTheLeft) {
  Node* n = world.CreateNode("panel");
  auto* img = n->AddComponent<Image>();
  img->size = {1, 1};  // 20 x 20 pixels around the origin
  img->color = {0, 1, 0, 1};
  img->fillAmount = 0.5f;
  Draw();
  EXPECT_TRUE(At(12, 20).Near(kGreen));
  EXPECT_TRUE(At(27, 20).Near(kBlack));
  EXPECT_TRUE(At(12, 8).Near(kBlack));
  img->sprite = "rb";  // a picture is stretched over the rectangle
  img->fillAmount = 1;
  img->color = Color::White();
  Draw();
  EXPECT_TRUE(At(12, 12).Near(kRed));
  EXPECT_TRUE(At(27, 27).Near(kBlue));
}

TEST_F(FrameRenderTest, AMissingPictureDrawsNothingAndDoesNotStopTheFrame) {
  Sprite("no such picture");
  Sprite("rb");
  Draw();
  EXPECT_TRUE(At(14, 20).Near(kRed));
}

TEST_F(FrameRenderTest, TextInEveryScriptHasItsGlyphsAndDrawsInk) {
  world.device().SetScreenSize(400, 100);
  const char* texts[] = {"Reset progress", "Resetuj postęp", "進行状況をリセットする", "Réinitialiser le progrès",
                         "Fortschritt zurücksetzen", "진행 상황 재설정", "Resetta progresso", "Сбросить прогресс",
                         "إعادة ضبط التقدم", "Repor progresso", "Restablecer progreso", "重置进度",
                         "प्रगति रीसेट करें"};
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(sdl, nullptr);
  {
    TextRenderer text(sdl);
    for (const char* t : texts) {
      SCOPED_TRACE(t);
      EXPECT_TRUE(text.ProvidesAllGlyphs(t));
      const TextBlock* block = text.Get(t, 40, TextAlign::Left, false, 0);
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(block->pieces.size(), 1u);  // one font draws each of these lines
      EXPECT_GT(block->width, 40);
      EXPECT_EQ(block->height, 40);
      // The same request is served from the cache.
      EXPECT_EQ(text.Get(t, 40, TextAlign::Left, false, 0), block);
    }
    // A line too wide for any texture is left out instead of asking for gigabytes.
    const TextBlock* wide = text.Get(std::string(20000, 'W') + "\nshort", 200, TextAlign::Left, false, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->pieces.size(), 1u);
    // An unknown glyph is noticed (the check would pass anything otherwise).
    EXPECT_FALSE(text.ProvidesAllGlyphs("\U0001D11E"));
    const size_t cached = text.cachedBlocks();
    EXPECT_NE(text.Get("Reset progress", 40, TextAlign::Left, false, 1), nullptr);  // layout changed
    EXPECT_EQ(text.cachedBlocks(), cached + 1);
    for (int i = 0; i < 200; ++i) text.EndFrame();
    EXPECT_EQ(text.cachedBlocks(), 0u);  // unused blocks are let go
  }
  SDL_DestroyRenderer(sdl);

  // Drawn through the world: a label lays out its lines inside its rectangle.
  Node* n = world.CreateNode("label");
  auto* label = n->AddComponent<Text>();
  label->size = {10, 2};
  label->fontSize = 0.5f;  // a 100-pixel-high frame shows 2 units: 25 pixels a line
  label->color = Color::White();
  label->SetText("Reset progress\nإعادة ضبط التقدم\nप्रगति रीसेट करें\n重置进度");
  std::string error;
  frame = RenderFrame(world, pictures, 400, 100, &error);
  ASSERT_TRUE(frame) << error;
  // Four lines of 25 pixels, centred on the origin: each band from y 0 to 100 has ink, nothing outside the text.
  for (int line = 0; line < 4; ++line) {
    int ink = 0;
    for (int y = line * 25; y < line * 25 + 25; ++y)
      for (int x = 0; x < 400; ++x)
        if (PixelAt(frame.get(), x, y).r > 128) ++ink;
    EXPECT_GT(ink, 60) << "line " << line;
  }
  int stray = 0;
  for (int y = 0; y < 100; ++y)
    for (int x : {0, 1, 398, 399}) stray += PixelAt(frame.get(), x, y).r > 128;
  EXPECT_EQ(stray, 0);
}

// A pass on the camera whose effect the test sets.
struct TestPass : ScreenPass {
  ImageEffect effect;
  const ImageEffect* PassEffect() const override { return &effect; }
};

TEST_F(FrameRenderTest, AFullScreenPassCoversTheFrameFromTheMiddleAsItsCutoffRisesAndGoesAsItFades) {
  Sprite("rb");
  auto* pass = world.mainCamera()->node()->AddComponent<TestPass>();
  pass->effect = {"diamondWipe", Color{0, 1, 0, 1}, {{"_Cutoff", 0}, {"_Fade", 1}}};
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kRed)) << "a cutoff of 0 covers nothing";
  pass->effect.SetFloat("_Cutoff", 0.5f);
  Draw();
  EXPECT_TRUE(At(20, 20).Near(kGreen)) << "the middle first: " << At(20, 20);
  EXPECT_TRUE(At(0, 0).Near(kBlack)) << "not yet the corners";
  pass->effect.SetFloat("_Cutoff", 1);
  Draw();
  for (auto [x, y] : {std::pair{0, 0}, {39, 39}, {0, 39}, {20, 20}, {11, 20}, {33, 7}})
    EXPECT_TRUE(At(x, y).Near(kGreen)) << "all of it at 1: (" << x << ", " << y << ") " << At(x, y);
  pass->effect.SetFloat("_Fade", 0.5f);
  Draw();
  EXPECT_TRUE(At(0, 0).Near({0, 128, 0}, 3)) << "half strength over black: " << At(0, 0);
  pass->effect.SetFloat("_Fade", 0);
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kRed)) << "faded to nothing";
  // A switched-off pass is not drawn; nor is one the backend does not know.
  pass->effect.SetFloat("_Fade", 1);
  pass->SetEnabled(false);
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kRed));
  pass->SetEnabled(true);
  pass->effect.shader = "noSuchPass";
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kRed));
}

TEST_F(FrameRenderTest, ParticlesDrawTheirPictureAtTheirPlaceTurnedAndTinted) {
  world.BeginBatch();
  auto* p = world.CreateNode("sparks")->AddComponent<ParticleSystem>();
  p->sprite = "rb";
  p->burstCount = 1;
  p->speedMin = p->speedMax = 0;
  p->endScale = 1;
  p->endColor = Color::White();
  world.EndBatch();
  p->Play();
  Draw();
  // As the sprite: red on the left, blue on the right, 20 x 10 pixels about the middle.
  EXPECT_TRUE(At(11, 20).Near(kRed)) << At(11, 20);
  EXPECT_TRUE(At(28, 20).Near(kBlue)) << At(28, 20);
  EXPECT_TRUE(At(20, 13).Near(kBlack));
  // Turned half round and tinted: blue on the left, and the red gone to black through a blue tint.
  p->spinMin = p->spinMax = 180;
  p->lifetimeMin = p->lifetimeMax = 2;
  p->startColor = p->endColor = {0, 0, 1, 1};
  p->Play();
  p->Simulate(1);
  ASSERT_NEAR(p->particles().front().rotation, 180, 1e-3);
  Draw();
  EXPECT_TRUE(At(11, 20).Near(kBlue)) << At(11, 20);
  EXPECT_TRUE(At(28, 20).Near(kBlack)) << At(28, 20);
}

// The art drawn at its own resolution and scaled up shows the same pixels as the art drawn straight at the frame's,
// for pictures at whole art pixels, and the leading items that stay put are composed once and reused.
TEST_F(FrameRenderTest, ArtScaledUpFromItsOwnResolutionShowsTheSamePixels) {
  Sprite("rb", {-0.5f, 0.5f});
  Sprite("rb corner", {-1, -1})->color = {1, 1, 1, 0.5f};
  SpriteRenderer* moving = Sprite("rb", {0.5f, 0});
  moving->order = 1;
  moving->color = {0, 1, 0, 0.75f};
  auto* label = world.CreateNode("label")->AddComponent<Text>();
  label->layer = DrawLayer::overEverything;
  label->size = {2, 0.5f};
  label->SetText("Hi");

  SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* directSdl = SDL_CreateSoftwareRenderer(direct);
  SDL_Renderer* scaledSdl = SDL_CreateSoftwareRenderer(scaled);
  TestPictures art = pictures;
  art.art = 4;  // 5 frame pixels to an art pixel
  {
    FrameRenderer straight(directSdl, pictures), up(scaledSdl, art);
    auto same = [&](const char* when) {
      SDL_RenderPresent(directSdl);
      SDL_RenderPresent(scaledSdl);
      int differ = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) differ += !PixelAt(direct, x, y).Near(PixelAt(scaled, x, y), 2);
      EXPECT_EQ(differ, 0) << when;
    };
    for (int frame = 0; frame < 3; ++frame) {
      straight.Draw(world);
      up.Draw(world);
      same("a still frame");
      EXPECT_TRUE(up.lastStats().scaledUp);
      EXPECT_EQ(up.lastStats().artItems, 3u);  // the text is drawn after, at the frame's resolution
      // The first frame has nothing to compare with; from the second on, the sprites are copied.
      EXPECT_EQ(up.lastStats().composedItems, frame == 0 ? 0u : 3u) << frame;
    }
    moving->node()->SetPosition({0.25f, 0.5f, 0});
    straight.Draw(world);
    up.Draw(world);
    same("the third sprite moved");
    EXPECT_EQ(up.lastStats().composedItems, 2u);
    world.Find("rb")->SetPosition({-0.75f, 0.5f, 0});  // the first sprite moves: nothing before it stays put
    straight.Draw(world);
    up.Draw(world);
    same("the first sprite moved");
    EXPECT_EQ(up.lastStats().composedItems, 0u);
  }
  SDL_DestroyRenderer(directSdl);
  SDL_DestroyRenderer(scaledSdl);
  SDL_FreeSurface(direct);
  SDL_FreeSurface(scaled);
}

TEST_F(FrameRenderTest, RightToLeftTextStartsAtTheRightAndCastsItsShadow) {
  world.device().SetScreenSize(400, 100);
  Node* n = world.CreateNode("label");
  auto* label = n->AddComponent<Text>();
  label->size = {7.6f, 1.6f};  // 380 x 80 pixels round the middle of the frame
  label->fontSize = 0.8f;
  label->align = TextAlign::Left;
  label->SetText(ShapeArabic("النهاية"));
  // Columns of the frame with ink in a colour channel.
  auto inkColumns = [&](int channel) {
    std::string error;
    frame = RenderFrame(world, pictures, 400, 100, &error);
    EXPECT_TRUE(frame) << error;
    int left = 400, right = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x) {
        const Pixel p = PixelAt(frame.get(), x, y);
        if ((channel == 0 ? p.r : p.b) > 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    return std::make_pair(left, right);
  };
  label->color = {1, 0, 0, 1};
  const auto [ltrLeft, ltrRight] = inkColumns(0);
  EXPECT_LT(ltrLeft, 40) << "left to right, Left starts at the left";
  EXPECT_LT(ltrRight, 200);
  label->rightToLeft = true;
  const auto [rtlLeft, rtlRight] = inkColumns(0);
  EXPECT_GT(rtlRight, 360) << "right to left, Left is where the line starts: the right";
  EXPECT_GT(rtlLeft, 200);
  // The shadow: the glyphs again in its colour, offset down and to the right, under the text.
  label->shadowColor = {0, 0, 1, 1};
  label->shadowOffset = {0.1f, -0.1f};
  const auto [shadowLeft, shadowRight] = inkColumns(2);
  EXPECT_GT(shadowRight, rtlRight);
  EXPECT_GE(shadowLeft, rtlLeft);
}

}  // namespace
}  // namespace sf
