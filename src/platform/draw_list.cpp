/*
 * Flattens the world's drawable behaviours into self-contained items sorted back to front.
 * BuildDrawList brings the tree order up to date, gathers behaviours kind by kind, has Fill copy
 * what each one shows into a fresh DrawItem, then sorts and drops the sort key. Fill sets what a
 * kind uses and leaves other fields at their defaults; FillElement and FillTransform hold what
 * several kinds share.
 */
#include "platform/draw_list.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {

// A flip negates the scale component instead of setting a flag, so it cancels a mirrored node: a
// world scale of -2 with flipX gives 2.
void FillTransform(DrawItem& item, const Node& node, bool flipX, bool flipY) {
  item.position = node.position();
  item.rotation = node.rotation().z;
  const Vec3 s = node.lossyScale();
  item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
}

// UI elements pass no flips, so one is mirrored only through its node's scale. The element must
// have a node, as it is dereferenced here.
void FillElement(DrawItem& item, const UIElement& e) {
  item.source = e.id();
  item.layer = e.layer;
  item.order = e.order;
  item.size = e.size;
  item.pivot = e.pivot;
  item.ambient = e.ambient;
  FillTransform(item, *e.node(), false, false);
}

// The item a drawable behaviour asks for; false when it draws nothing.
bool Fill(const Behaviour* b, DrawItem& item, float textScale) {
  const Node& node = *b->node();
  // The kind decides which static_cast is valid, so each case may cast only to the class its kind
  // stands for.
  switch (b->kind()) {
    case BehaviourKind::Sprite: {
      auto* r = static_cast<const SpriteRenderer*>(b);
      // A sprite without a picture gives no item, whereas an Image without one still does and is
      // drawn as a plain rectangle.
      if (r->sprite.empty()) return false;
      item.kind = DrawKind::Sprite;
      item.source = r->id();
      item.layer = r->layer;
      item.order = r->order;
      FillTransform(item, node, r->flipX, r->flipY);
      item.color = r->color;
      item.flashColor = r->flashColor;
      item.flashMix = r->flashMix;
      item.picture = r->sprite;
      item.ambient = r->ambient;
      return true;
    }
    case BehaviourKind::Image:
    case BehaviourKind::Button: {
      auto* img = static_cast<const Image*>(b);
      FillElement(item, *img);
      item.kind = DrawKind::Image;
      item.color = img->color;
      item.flashColor = img->flashColor;
      item.flashMix = img->flashMix;
      item.fillAmount = img->fillAmount;
      // Both kinds go through Image, but the cast down to Button holds only when the kind is
      // Button.
      item.picture = b->kind() == BehaviourKind::Button ? static_cast<const Button*>(img)->CurrentSprite() : img->sprite;
      return true;
    }
    case BehaviourKind::Text: {
      auto* t = static_cast<const Text*>(b);
      if (t->text().empty()) return false;
      FillElement(item, *t);
      item.kind = DrawKind::Text;
      item.color = t->color;
      item.text = t->text();
      // The text scale enlarges the font alone, not the element's rectangle: size 2 at scale 1.5
      // gives 3.
      item.fontSize = t->fontSize * textScale;
      item.align = t->align;
      item.layoutVersion = t->layoutVersion();
      item.rightToLeft = t->rightToLeft;
      item.shadowColor = t->shadowColor;
      item.shadowOffset = t->shadowOffset;
      return true;
    }
    case BehaviourKind::Slider: {
      auto* s = static_cast<const Slider*>(b);
      FillElement(item, *s);
      item.kind = DrawKind::Slider;
      item.picture = s->backgroundSprite;
      item.fillPicture = s->fillSprite;
      item.fillColor = s->fillColor;
      item.fillAmount = s->normalizedValue();
      return true;
    }
    case BehaviourKind::Particles: {
      auto* ps = static_cast<const ParticleSystem*>(b);
      if (ps->liveCount() == 0 || ps->sprite.empty()) return false;
      item.kind = DrawKind::Particles;
      item.source = ps->id();
      item.layer = ps->layer;
      item.order = ps->order;
      // Only the node's position goes into the item; rotation and scale keep their defaults, since
      // each particle quad carries its own.
      item.position = node.position();
      item.picture = ps->sprite;
      item.ambient = ps->ambient;
      ps->AppendQuads(item.particles);
      return true;
    }
    default: return false;
  }
}

// A kind has to be listed here as well as handled in Fill, or its behaviours are never gathered.
constexpr BehaviourKind kDrawables[] = {BehaviourKind::Sprite, BehaviourKind::Image, BehaviourKind::Button,
                                        BehaviourKind::Text,   BehaviourKind::Slider, BehaviourKind::Particles};

}  // namespace

DrawList BuildDrawList(const World& world) {
  // Must come before the loop, which copies each behaviour's treeOrder() into its entry.
  world.UpdateTreeOrder();
  struct Entry {
    DrawItem item;
    uint32_t treeOrder;
  };
  std::vector<Entry> entries;
  for (BehaviourKind kind : kDrawables)
    for (const Behaviour* b : world.OfKind(kind)) {
      if (b->destroyed() || !b->enabled() || !b->node()->activeInHierarchy()) continue;
      Entry e{{}, b->treeOrder()};
      if (Fill(b, e.item, world.textScale)) entries.push_back(std::move(e));
    }
  // Items that tie on layer and order keep tree order (depth first, behaviours in the order they were added).
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.item.layer != b.item.layer) return a.item.layer < b.item.layer;
    if (a.item.order != b.item.order) return a.item.order < b.item.order;
    // Entries were gathered by kind and std::sort is not stable, so without this comparison a Text
    // and an Image that tie could come out in either order.
    return a.treeOrder < b.treeOrder;
  });
  DrawList list;
  list.reserve(entries.size());
  for (Entry& e : entries) list.push_back(std::move(e.item));
  return list;
}

}  // namespace sf
