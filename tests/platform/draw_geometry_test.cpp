// Where draw items land in output pixels (draw_geometry.h), as the browser's renderer draws them: a picture's
// rectangle from its pivot, size and flip, a fill's part, the flash, a slider's two parts, a text block's place with its
// shadow and its right-to-left alignment.
#include "platform/draw_geometry.h"

#include <gtest/gtest.h>

#include <map>

namespace sf {
namespace {

class Pictures : public PictureSource {
 public:
  Pictures() {
    Picture p;
    p.width = 20;
    p.height = 10;
    p.pivot = {0.5f, 0};  // the middle of the bottom edge
    p.pixelsPerUnit = 20;
    p.rgba.assign(20 * 10 * 4, 255);
    pictures_["wide"] = p;
  }
  const Picture* FindPicture(const std::string& name) const override {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Picture> pictures_;
};

// 100 pixels a unit, the camera at the origin in the middle of a 400 x 200 output.
CameraView View() {
  CameraView v;
  v.width = 400;
  v.height = 200;
  v.pixelsPerUnit = 100;
  return v;
}

std::vector<Blit> Lay(const DrawItem& item, std::optional<TextBlockSize> text = std::nullopt) {
  const Pictures pictures;
  std::vector<Blit> out;
  LayOut(item, View(), pictures, out, text);
  return out;
}

TEST(DrawGeometry, APictureSitsOnItsPivotAtItsSizeMirroredByAFlip) {
  struct Case {
    Vec2 scale;
    Vec2 topLeft, size;
    bool flipX, flipY;
  };
  // "wide" is 1 x 0.5 units with its pivot at the bottom middle; the item stands at (1, 0.5): pixel (300, 50).
  const Case cases[] = {
      {{1, 1}, {250, 0}, {100, 50}, false, false},
      {{2, 1}, {200, 0}, {200, 50}, false, false},
      {{-1, 1}, {250, 0}, {100, 50}, true, false},   // mirrored about the pivot, which is in the middle
      {{1, -1}, {250, 50}, {100, 50}, false, true},  // the pivot moves to the top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << "," << c.scale.y);
    DrawItem item;
    item.picture = "wide";
    item.position = {1, 0.5f, 0};
    item.scale = c.scale;
    const std::vector<Blit> out = Lay(item);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].source, Blit::Source::Picture);
    EXPECT_EQ(out[0].topLeft, c.topLeft);
    EXPECT_EQ(out[0].size, c.size);
    EXPECT_EQ(out[0].center, (Vec2{300, 50} - c.topLeft));
    EXPECT_EQ(out[0].flipX, c.flipX);
    EXPECT_EQ(out[0].flipY, c.flipY);
    EXPECT_EQ(out[0].srcWidth, 20);
  }
}

TEST(DrawGeometry, FillsFlashesSlidersAndWhatIsNotDrawn) {
  DrawItem image;
  image.kind = DrawKind::Image;
  image.picture = "wide";
  image.size = {1, 0.5f};
  image.fillAmount = 0.25f;
  image.color = {1, 1, 1, 0.5f};
  image.flashColor = {1, 0, 0, 0.8f};
  image.flashMix = 0.5f;
  std::vector<Blit> out = Lay(image);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size, (Vec2{25, 50})) << "a quarter of the rectangle";
  EXPECT_EQ(out[0].srcWidth, 5) << "a quarter of the picture";
  EXPECT_FLOAT_EQ(out[0].flash.a, 0.5f * 0.8f * 0.5f);

  DrawItem slider;
  slider.kind = DrawKind::Slider;
  slider.size = {2, 0.2f};
  slider.fillAmount = 0.5f;
  slider.fillColor = {0, 1, 0, 1};
  out = Lay(slider);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].source, Blit::Source::White);
  EXPECT_FLOAT_EQ(out[0].color.a, 0.25f) << "a faint track without a picture";
  EXPECT_EQ(out[0].size, (Vec2{200, 20}));
  EXPECT_EQ(out[1].size, (Vec2{100, 20}));
  EXPECT_EQ(out[1].topLeft, out[0].topLeft);

  DrawItem missing;
  missing.picture = "nothing";
  EXPECT_TRUE(Lay(missing).empty());
  DrawItem clear = image;
  clear.color.a = 0;
  EXPECT_TRUE(Lay(clear).empty());
  DrawItem text;
  text.kind = DrawKind::Text;
  text.text = "A";
  EXPECT_TRUE(Lay(text).empty()) << "a text needs its block's size";
}

TEST(DrawGeometry, TextBlocksAlignInTheirRectangleMirroredRightToLeftWithTheShadowFirst) {
  struct Case {
    TextAlign align;
    bool rightToLeft;
    float left;
  };
  // A 2 x 0.5 unit rectangle centred on the origin: pixels 100 to 300; the block is 80 x 30.
  const Case cases[] = {
      {TextAlign::Left, false, 100},  {TextAlign::Center, false, 160}, {TextAlign::Right, false, 220},
      {TextAlign::Left, true, 220},   {TextAlign::Right, true, 100},   {TextAlign::Center, true, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.align) << (c.rightToLeft ? " rtl" : ""));
    DrawItem item;
    item.kind = DrawKind::Text;
    item.text = "Hello";
    item.size = {2, 0.5f};
    item.fontSize = 0.3f;
    item.align = c.align;
    item.rightToLeft = c.rightToLeft;
    const std::vector<Blit> out = Lay(item, TextBlockSize{80, 30});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].topLeft, (Vec2{c.left, 85}));
    EXPECT_NEAR(out[0].size.x, 80, 1e-3);
    EXPECT_NEAR(out[0].size.y, 30, 1e-3);
    EXPECT_EQ(TextLineHeight(item, View()), 30);
  }

  DrawItem shadowed;
  shadowed.kind = DrawKind::Text;
  shadowed.text = "Hello";
  shadowed.size = {2, 0.5f};
  shadowed.fontSize = 0.3f;
  shadowed.color = {1, 1, 1, 0.5f};
  shadowed.shadowColor = {0, 0, 0, 0.8f};
  shadowed.shadowOffset = {0.02f, -0.03f};
  const std::vector<Blit> out = Lay(shadowed, TextBlockSize{80, 30});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].topLeft, (Vec2{162, 88})) << "below and to the right";
  EXPECT_FLOAT_EQ(out[0].color.a, 0.4f);
  EXPECT_EQ(out[1].topLeft, (Vec2{160, 85}));
  EXPECT_FLOAT_EQ(out[1].color.a, 0.5f);
}

}  // namespace
}  // namespace sf
