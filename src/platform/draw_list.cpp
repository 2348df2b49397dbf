#include "platform/draw_list.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {

void FillTransform(DrawItem& item, const Node& node, bool flipX, bool flipY) {
  item.position = node.position();
  item.rotation = node.rotation().z;
  const Vec3 s = node.lossyScale();
  item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
}

void FillElement(DrawItem& item, const UIElement& e) {
  item.source = e.id();
  item.layer = e.layer;
  item.order = e.order;
  item.size = e.size;
  item.pivot = e.pivot;
  FillTransform(item, *e.node(), false, false);
}

void Collect(const Node& node, DrawList& out) {
  if (!node.activeSelf() || node.destroyed()) return;
  for (const Behaviour* b : node.behaviours()) {
    if (b->destroyed() || !b->enabled()) continue;
    DrawItem item;
    if (auto* r = dynamic_cast<const SpriteRenderer*>(b)) {
      if (r->sprite.empty()) continue;
      item.kind = DrawKind::Sprite;
      item.source = r->id();
      item.layer = r->layer;
      item.order = r->order;
      FillTransform(item, node, r->flipX, r->flipY);
      item.color = r->color;
      item.flashColor = r->flashColor;
      item.flashMix = r->flashMix;
      item.picture = r->sprite;
    } else if (auto* img = dynamic_cast<const Image*>(b)) {
      FillElement(item, *img);
      item.kind = DrawKind::Image;
      item.color = img->color;
      item.flashColor = img->flashColor;
      item.flashMix = img->flashMix;
      item.fillAmount = img->fillAmount;
      auto* button = dynamic_cast<const Button*>(img);
      item.picture = button ? button->CurrentSprite() : img->sprite;
    } else if (auto* t = dynamic_cast<const Text*>(b)) {
      if (t->text().empty()) continue;
      FillElement(item, *t);
      item.kind = DrawKind::Text;
      item.color = t->color;
      item.text = t->text();
      item.fontSize = t->fontSize;
      item.align = t->align;
      item.layoutVersion = t->layoutVersion();
      item.rightToLeft = t->rightToLeft;
      item.shadowColor = t->shadowColor;
      item.shadowOffset = t->shadowOffset;
    } else if (auto* s = dynamic_cast<const Slider*>(b)) {
      FillElement(item, *s);
      item.kind = DrawKind::Slider;
      item.picture = s->backgroundSprite;
      item.fillPicture = s->fillSprite;
      item.fillColor = s->fillColor;
      item.fillAmount = s->normalizedValue();
    } else if (auto* ps = dynamic_cast<const ParticleSystem*>(b)) {
      if (ps->liveCount() == 0 || ps->sprite.empty()) continue;
      item.kind = DrawKind::Particles;
      item.source = ps->id();
      item.layer = ps->layer;
      item.order = ps->order;
      item.position = node.position();
      item.picture = ps->sprite;
      ps->AppendQuads(item.particles);
    } else {
      continue;
    }
    out.push_back(std::move(item));
  }
  for (const Node* c : node.children()) Collect(*c, out);
}

}  // namespace

DrawList BuildDrawList(const World& world) {
  DrawList list;
  for (const Node* root : world.roots()) Collect(*root, list);
  // Stable, so items that tie on layer and order keep tree order.
  std::stable_sort(list.begin(), list.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.order < b.order;
  });
  return list;
}

}  // namespace sf
