#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {

// Times are compared with this slack so that 30 frames of 1/60 s make half a second, whatever the float rounding.
constexpr double kEps = 1e-6;
constexpr uint32_t kNone = 0xffffffffu;
constexpr float kDefaultOvershoot = 1.70158f;

enum class Kind : uint8_t {
  Move, LocalMove, Scale, Rotate, LocalRotate,  // node transforms
  Alpha, Colour,                                // renderer colours
  Float,                                        // getter / setter
  PunchPosition, PunchRotation, PunchScale, Shake,
  Timeline,
};
enum class Subject : uint8_t { None, Node, Sprite, Image, Text };

struct Value {
  float v[4] = {0, 0, 0, 0};
};

constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }
void FromVec3(float* v, Vec3 p) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
}
Vec3 Masked(Vec3 current, Vec3 value, uint8_t axes) {
  if (axes & kAxisX) current.x = value.x;
  if (axes & kAxisY) current.y = value.y;
  if (axes & kAxisZ) current.z = value.z;
  return current;
}
float Mix(float a, float b, float t) { return std::lerp(a, b, t); }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

}  // namespace

struct TweenEngine::Impl {
  // One entry of a timeline: a tween it owns, or a callback.
  struct Item {
    double at = 0;
    uint32_t child = kNone;
    std::function<void()> callback;
  };

  // A tween or a timeline. Records live in a deque so references stay valid while callbacks make new tweens; a record
  // is freed (and its slot reused with a new generation) only between updates, never under a running callback.
  struct Rec {
    uint32_t self = 0;
    uint32_t generation = 1;
    bool inUse = false;
    bool alive = false;  // false once completed, killed or lost
    Kind kind = Kind::Float;
    Subject subjectKind = Subject::None;
    uint8_t axes = kAllAxes;
    Object* subject = nullptr;  // what the tween writes; only touched after its id was found live
    ObjectId subjectId;
    ObjectId target;
    float to[4] = {0, 0, 0, 0};
    float from[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot, period = 0;
    float duration = 0, delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false, unscaled = false, paused = false;
    std::string id;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::vector<Vec3> points;  // punch and shake: the offsets each swing ends on, the last one zero
    // Timelines.
    std::vector<Item> items;  // sorted by time; equal times keep the order they were added in
    double length = 0, lastInsert = 0;
    int seqLoop = 0;
    double seqLocal = 0;   // where the timeline stands within the current loop
    bool entered = false;  // the current loop's start has been passed (its time-0 callbacks ran)
    // Play state.
    double position = 0;  // seconds since the tween was made (or reached by its timeline), delay included
    uint32_t parent = kNone;
    uint64_t createdFrame = 0;
    bool fresh = true;      // has not seen a tween phase yet
    bool locked = false;    // has been advanced once: its timing and contents are fixed
    bool started = false;   // start values taken
    bool startFired = false;
    bool completed = false;  // stands at its end (for the completion callback of tweens inside timelines)
    bool pendingComplete = false;
    int busy = 0;  // its callbacks are running: completing it now would pull the ground from under them
  };

  World& world;
  TweenEngine& engine;
  std::deque<Rec> recs;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> active;  // tweens made on their own, in creation order
  bool updating = false;

  Impl(World& w, TweenEngine& e) : world(w), engine(e) {}

  // ---- handles ----

  uint64_t HandleOf(const Rec& r) const { return (static_cast<uint64_t>(r.generation) << 32) | (r.self + 1); }

  Rec* Find(uint64_t handle) {
    if (handle == 0) return nullptr;
    const uint32_t index = static_cast<uint32_t>(handle & 0xffffffffu) - 1;
    const uint32_t generation = static_cast<uint32_t>(handle >> 32);
    if (index >= recs.size()) return nullptr;
    Rec& r = recs[index];
    return r.inUse && r.generation == generation ? &r : nullptr;
  }

  Rec& RootOf(Rec& r) {
    Rec* p = &r;
    while (p->parent != kNone) p = &recs[p->parent];
    return *p;
  }

  // A live tween that runs on its own, or null (with a warning naming the operation when it is inside a timeline).
  Rec* FindRoot(uint64_t handle, const char* what) {
    Rec* r = Find(handle);
    if (!r || !RootOf(*r).alive) return nullptr;
    if (r->parent != kNone) {
      Debug::LogWarning(std::string("Tween: ") + what + " ignored on a tween inside a sequence");
      return nullptr;
    }
    return r;
  }

  // A tween whose timing may still change: not yet played and not inside a timeline.
  Rec* FindUnlocked(uint64_t handle, const char* what) {
    Rec* r = Find(handle);
    if (!r || !RootOf(*r).alive) return nullptr;
    if (r->locked || r->parent != kNone) {
      Debug::LogWarning(std::string("Tween: ") + what + " ignored on a tween that already plays or sits in a sequence");
      return nullptr;
    }
    return r;
  }

  // ---- making ----

  Rec& NewRec(Kind kind) {
    uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<uint32_t>(recs.size());
      recs.emplace_back();
      recs.back().self = index;
    }
    Rec& r = recs[index];
    r.inUse = true;
    r.alive = true;
    r.kind = kind;
    r.createdFrame = world.frameCount();
    active.push_back(index);
    return r;
  }

  void Free(uint32_t index) {
    Rec& r = recs[index];
    for (Item& it : r.items)
      if (it.child != kNone) Free(it.child);
    const uint32_t generation = r.generation + 1;
    std::vector<Vec3> points = std::move(r.points);
    std::vector<Item> items = std::move(r.items);
    points.clear();
    items.clear();
    r = Rec{};
    r.self = index;
    r.generation = generation == 0 ? 1 : generation;
    r.points = std::move(points);  // keep the capacity for the next tween in this slot
    r.items = std::move(items);
    freeSlots.push_back(index);
  }

  Tween Handle(Rec& r) { return Tween(&engine, HandleOf(r)); }

  Tween NodeTween(Kind kind, Node* node, Vec3 to, float duration, uint8_t axes) {
    if (!node) {
      Debug::LogWarning("Tween: no node to animate");
      return {};
    }
    Rec& r = NewRec(kind);
    r.subjectKind = Subject::Node;
    r.subject = node;
    r.subjectId = node->id();
    r.target = node->id();
    r.axes = axes;
    FromVec3(r.to, to);
    r.duration = std::max(0.0f, duration);
    return Handle(r);
  }

  template <class T>
  Tween RendererTween(Kind kind, T* renderer, Subject subjectKind, Color to, float duration) {
    if (!renderer) {
      Debug::LogWarning("Tween: no renderer to animate");
      return {};
    }
    Rec& r = NewRec(kind);
    r.subjectKind = subjectKind;
    r.subject = renderer;
    r.subjectId = renderer->id();
    r.target = renderer->id();
    r.to[0] = to.r;
    r.to[1] = to.g;
    r.to[2] = to.b;
    r.to[3] = to.a;
    r.duration = std::max(0.0f, duration);
    return Handle(r);
  }

  // Swings of a punch or shake; capped so an absurd duration cannot ask for a huge table.
  static int SwingCount(int vibrato, float duration) {
    const double n = std::round(static_cast<double>(vibrato) * duration);
    return static_cast<int>(std::clamp(std::isnan(n) ? 2.0 : n, 2.0, 65536.0));
  }

  Tween Punch(Kind kind, Node* node, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween t = NodeTween(kind, node, {}, duration, kAllAxes);
    Rec* r = Find(t.id());
    if (!r) return t;
    // Out to the punch, back past the start by `elasticity` of it, and so on, shrinking evenly to rest on the start.
    const int n = SwingCount(vibrato, r->duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    r->points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n - 1; ++i) {
      const float decay = 1 - static_cast<float>(i) / static_cast<float>(n - 1);
      const float side = i % 2 == 0 ? 1.0f : -elasticity;
      r->points[static_cast<size_t>(i)] = punch * (decay * side);
    }
    r->points.back() = {};
    return t;
  }

  Tween Shake(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Tween t = NodeTween(Kind::Shake, node, {}, duration, kAllAxes);
    Rec* r = Find(t.id());
    if (!r) return t;
    // Each jolt heads roughly opposite the last one, turned by up to `randomness` degrees; drawn now from the world's
    // generator so a seed replays the shake. The shake stays on the screen plane.
    const int n = SwingCount(vibrato, r->duration);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    Random& random = world.random();
    float angle = random.Range(0.0f, 360.0f);
    r->points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n - 1; ++i) {
      const float decay = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
      const float rad = angle * 3.14159265358979f / 180.0f;
      r->points[static_cast<size_t>(i)] = {std::cos(rad) * strength.x * decay, std::sin(rad) * strength.y * decay, 0};
      angle += 180 + random.Range(-randomness, randomness);
    }
    r->points.back() = {};
    return t;
  }

  // ---- timelines ----

  static double Length(const Rec& r) { return r.kind == Kind::Timeline ? r.length : r.duration; }

  // Loops actually played: -1 forever, only for a tween of its own with a length (a timeline plays a child once).
  static int Loops(const Rec& r) {
    if (r.loops == 0) return 1;
    if (r.loops < 0) return (r.parent != kNone || Length(r) <= 0) ? 1 : -1;
    return r.loops;
  }

  // The time a child takes inside its timeline.
  static double Span(const Rec& r) {
    const int loops = r.loops < 0 ? 1 : std::max(1, r.loops);
    return r.delay + Length(r) * loops;
  }

  Rec* TimelineToFill(uint64_t handle) {
    Rec* s = Find(handle);
    if (!s || !s->alive || s->kind != Kind::Timeline) return nullptr;
    if (s->locked || s->parent != kNone) {
      Debug::LogWarning("Tween: a sequence can only be filled before it plays and before it goes into another one");
      return nullptr;
    }
    return s;
  }

  // The tween to add, or null when it cannot go into a timeline.
  Rec* ChildToAdd(Rec& seq, uint64_t handle) {
    Rec* c = Find(handle);
    if (!c || !c->alive) {
      Debug::LogWarning("Tween: a sequence was given a tween that has ended");
      return nullptr;
    }
    if (c == &seq || c->parent != kNone || c->locked) {
      Debug::LogWarning("Tween: a tween goes into a sequence only once and before it plays");
      return nullptr;
    }
    return c;
  }

  void AddItem(Rec& seq, Item item) {
    const auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                      [](double at, const Item& it) { return at < it.at; });
    seq.items.insert(pos, std::move(item));
  }

  void Adopt(Rec& seq, Rec& child, double at) {
    child.parent = seq.self;
    seq.length = std::max(seq.length, at + Span(child));
    seq.lastInsert = at;
    AddItem(seq, Item{at, child.self, {}});
  }

  void Shift(Rec& seq, double by) {
    for (Item& it : seq.items) it.at += by;
    seq.length += by;
    seq.lastInsert += by;
  }

  void Append(uint64_t s, uint64_t t) {
    Rec* seq = TimelineToFill(s);
    if (!seq) return;
    if (Rec* c = ChildToAdd(*seq, t)) Adopt(*seq, *c, seq->length);
  }
  void Join(uint64_t s, uint64_t t) {
    Rec* seq = TimelineToFill(s);
    if (!seq) return;
    if (Rec* c = ChildToAdd(*seq, t)) Adopt(*seq, *c, seq->lastInsert);
  }
  void Insert(uint64_t s, double at, uint64_t t) {
    Rec* seq = TimelineToFill(s);
    if (!seq) return;
    if (Rec* c = ChildToAdd(*seq, t)) Adopt(*seq, *c, std::max(0.0, at));
  }
  void Prepend(uint64_t s, uint64_t t) {
    Rec* seq = TimelineToFill(s);
    if (!seq) return;
    Rec* c = ChildToAdd(*seq, t);
    if (!c) return;
    Shift(*seq, Span(*c));
    c->parent = seq->self;
    seq->lastInsert = 0;
    seq->items.insert(seq->items.begin(), Item{0, c->self, {}});
  }
  void AppendInterval(uint64_t s, double seconds) {
    if (Rec* seq = TimelineToFill(s)) seq->length += std::max(0.0, seconds);
  }
  void PrependInterval(uint64_t s, double seconds) {
    if (Rec* seq = TimelineToFill(s)) Shift(*seq, std::max(0.0, seconds));
  }
  void InsertCallback(uint64_t s, double at, std::function<void()> fn, bool atEnd) {
    Rec* seq = TimelineToFill(s);
    if (!seq) return;
    at = atEnd ? seq->length : std::max(0.0, at);
    seq->length = std::max(seq->length, at);
    AddItem(*seq, Item{at, kNone, std::move(fn)});
  }

  // ---- evaluation (no side effects) ----

  bool TargetAlive(const Rec& r) const { return r.target.IsNone() || world.FindObject(r.target) != nullptr; }
  bool SubjectAlive(const Rec& r) const {
    return r.subjectKind == Subject::None || world.FindObject(r.subjectId) != nullptr;
  }

  static Color& ColourOf(const Rec& r) {
    switch (r.subjectKind) {
      case Subject::Sprite: return static_cast<SpriteRenderer*>(r.subject)->color;
      case Subject::Image: return static_cast<Image*>(r.subject)->color;
      default: return static_cast<Text*>(r.subject)->color;
    }
  }

  // The node value a kind animates, read live.
  static Vec3 NodeValue(const Rec& r) {
    const Node* n = static_cast<const Node*>(r.subject);
    switch (r.kind) {
      case Kind::Move: return n->position();
      case Kind::Scale:
      case Kind::PunchScale: return n->localScale();
      case Kind::Rotate: return n->rotation();
      case Kind::LocalRotate:
      case Kind::PunchRotation: return n->localRotation();
      default: return n->localPosition();
    }
  }

  // Reads the start values from the target when the tween (or its timeline) reaches it.
  bool TakeStart(Rec& r) {
    if (!SubjectAlive(r)) return false;
    switch (r.kind) {
      case Kind::Timeline: return true;
      case Kind::Float: {
        r.from[0] = r.getter ? r.getter() : 0;
        r.end[0] = r.relative ? r.from[0] + r.to[0] : r.to[0];
        return true;
      }
      case Kind::Alpha: {
        r.from[0] = ColourOf(r).a;
        r.end[0] = r.relative ? r.from[0] + r.to[3] : r.to[3];
        return true;
      }
      case Kind::Colour: {
        const Color c = ColourOf(r);
        const float now[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
          r.from[i] = now[i];
          r.end[i] = r.relative ? now[i] + r.to[i] : r.to[i];
        }
        return true;
      }
      default: {
        const Vec3 now = NodeValue(r);
        FromVec3(r.from, now);
        const Vec3 to = ToVec3(r.to);
        FromVec3(r.end, Masked(now, r.relative ? now + to : to, r.axes));
        return true;
      }
    }
  }

  // The value at `local` seconds into loop `loop`.
  static Value EvaluateAt(const Rec& r, int loop, double local) {
    float t = r.duration > 0 ? static_cast<float>(local / r.duration) : 1.0f;
    if (r.loopType == LoopType::Yoyo && loop % 2) t = 1 - t;
    Value out;
    if (!r.points.empty()) {
      // Punches and shakes: each swing is one eased segment from the previous offset to the next.
      const int n = static_cast<int>(r.points.size());
      const float scaled = t * static_cast<float>(n);
      const int k = std::clamp(static_cast<int>(scaled), 0, n - 1);
      const float eased = Evaluate(r.ease, scaled - static_cast<float>(k), r.duration / static_cast<float>(n),
                                   r.overshoot, r.period);
      const Vec3 prev = k == 0 ? Vec3{} : r.points[static_cast<size_t>(k - 1)];
      FromVec3(out.v, ToVec3(r.from) + Mix(prev, r.points[static_cast<size_t>(k)], eased));
      return out;
    }
    const float eased = Evaluate(r.ease, t, r.duration, r.overshoot, r.period);
    const float steps = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    for (int i = 0; i < 4; ++i) {
      const float offset = (r.end[i] - r.from[i]) * steps;
      out.v[i] = Mix(r.from[i] + offset, r.end[i] + offset, eased);
    }
    return out;
  }

  // Writes a value to the target; false when the target is gone.
  bool Apply(Rec& r, const Value& value) {
    if (!SubjectAlive(r)) return false;
    switch (r.kind) {
      case Kind::Timeline: return true;
      case Kind::Float:
        if (r.setter) r.setter(value.v[0]);
        return true;
      case Kind::Alpha: ColourOf(r).a = value.v[0]; return true;
      case Kind::Colour: ColourOf(r) = Color(value.v[0], value.v[1], value.v[2], value.v[3]); return true;
      default: break;
    }
    Node* n = static_cast<Node*>(r.subject);
    const Vec3 v = ToVec3(value.v);
    const auto masked = [&](Vec3 current) { return r.axes == kAllAxes ? v : Masked(current, v, r.axes); };
    switch (r.kind) {
      case Kind::Move: n->SetPosition(masked(n->position())); break;
      case Kind::Scale:
      case Kind::PunchScale: n->SetLocalScale(masked(n->localScale())); break;
      case Kind::Rotate: n->SetRotation(masked(n->rotation())); break;
      case Kind::LocalRotate:
      case Kind::PunchRotation: n->SetLocalRotation(masked(n->localRotation())); break;
      default: n->SetLocalPosition(masked(n->localPosition())); break;
    }
    return true;
  }

  // ---- playing ----

  // Runs a callback kept in `slot`. The function is moved out while it runs, so it may kill, complete or even
  // replace itself. Returns whether the root may go on.
  bool Run(std::function<void()>& slot, Rec& root) {
    if (slot) {
      std::function<void()> fn = std::move(slot);
      slot = nullptr;
      fn();
      if (!slot) slot = std::move(fn);
    }
    return root.alive && !root.pendingComplete;
  }

  // Ends quietly: the target is gone (safe mode).
  static bool Lose(Rec& root) {
    root.alive = false;
    root.pendingComplete = false;
    return false;
  }

  void Finish(Rec& root) {
    root.alive = false;
    root.pendingComplete = false;
    RunOnce(root.onComplete);
    RunOnce(root.onKill);
  }

  static void RunOnce(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
  }

  // Moves `r` to `pos` (seconds since it was reached, its delay included), applies its value and, when `play`, runs
  // its callbacks. Returns false when the root must stop: it ended, was killed, lost its target or is to complete.
  bool Advance(Rec& r, double pos, bool play, Rec& root) {
    if (!TargetAlive(r)) return Lose(root);
    r.locked = true;
    if (!r.started) {
      if (pos + kEps < r.delay) {
        r.position = pos;
        return true;
      }
      if (!TakeStart(r)) return Lose(root);
      r.started = true;
    }
    if (play && !r.startFired) {
      r.startFired = true;
      if (!Run(r.onStart, root)) return false;
    }
    const int loops = Loops(r);
    const double length = Length(r);
    const double elapsed = pos - r.delay;
    const bool finished = loops >= 0 && elapsed + kEps >= length * loops;
    if (r.kind == Kind::Timeline) {
      if (!AdvanceTimeline(r, elapsed, finished, loops, length, play, root)) return false;
    } else {
      int loop = 0;
      double local = 0;
      if (finished) {
        loop = loops - 1;
        local = length;
      } else if (elapsed > 0 && length > 0) {
        loop = static_cast<int>(std::floor((elapsed + kEps) / length));
        local = std::clamp(elapsed - loop * length, 0.0, length);
      }
      if (!Apply(r, EvaluateAt(r, loop, local))) return Lose(root);
      if (play && r.onUpdate && !Run(r.onUpdate, root)) return false;
    }
    r.position = pos;
    if (!finished) {
      r.completed = false;
      return true;
    }
    if (&r == &root) {
      Finish(root);
      return false;
    }
    if (r.completed) return true;
    r.completed = true;
    return !play || Run(r.onComplete, root);
  }

  bool AdvanceTimeline(Rec& r, double elapsed, bool finished, int loops, double length, bool play, Rec& root) {
    const bool yoyo = r.loopType == LoopType::Yoyo;
    int loop = 0;
    double time = 0;
    if (finished) {
      loop = loops - 1;
      time = yoyo && loop % 2 ? 0 : length;
    } else if (elapsed > 0 && length > 0) {
      loop = static_cast<int>(std::floor((elapsed + kEps) / length));
      const double within = std::clamp(elapsed - loop * length, 0.0, length);
      time = yoyo && loop % 2 ? length - within : within;
    }
    for (;;) {
      const bool backward = yoyo && r.seqLoop % 2;
      if (r.seqLoop == loop) return Pass(r, time, play, root);
      if (r.seqLoop < loop) {
        if (!Pass(r, backward ? 0 : length, play, root)) return false;
        ++r.seqLoop;
        if (yoyo) {
          // A seek has nothing to run on the way, so whole back-and-forth rounds can be skipped.
          if (!play) r.seqLoop += 2 * ((loop - r.seqLoop) / 2);
        } else {
          // Restart (and incremental, which a timeline plays as restart): the children play again from their start.
          ResetChildren(r);
          r.seqLocal = 0;
          r.entered = false;
          if (!play) r.seqLoop = loop;
        }
      } else {
        // A seek back into an earlier loop: rewind this one to its start, then go on from there.
        if (!Pass(r, backward ? length : 0, play, root)) return false;
        r.seqLoop = loop;
      }
    }
  }

  void ResetChildren(Rec& r) {
    for (Item& it : r.items) {
      if (it.child == kNone) continue;
      Rec& c = recs[it.child];
      c.position = 0;
      c.completed = false;
      c.seqLoop = 0;
      c.seqLocal = 0;
      c.entered = false;
      ResetChildren(c);
    }
  }

  // Moves the timeline from where it stands to `to` within the current loop. Forwards, children are brought up to
  // date in time order, so later tweens of the same value win; backwards, in reverse order. A callback at time c runs
  // when the pass covers c: forwards (from, to], backwards [to, from), and the loop's first pass includes time 0.
  bool Pass(Rec& r, double to, bool play, Rec& root) {
    const double from = r.seqLocal;
    const bool inclusive = !r.entered;
    // The items do not change while the timeline plays (a playing sequence refuses additions), so indices hold.
    const size_t count = r.items.size();
    if (to >= from) {
      for (size_t i = 0; i < count; ++i) {
        Item& it = r.items[i];
        if (it.at > to + kEps) break;
        if (it.child == kNone) {
          const bool inWindow = inclusive ? it.at + kEps >= from : it.at > from + kEps;
          if (!inWindow || !play || !it.callback) continue;
          r.seqLocal = it.at;  // where to go on from if the callback asks for completion
          r.entered = true;
          if (!Run(it.callback, root)) return false;
        } else {
          Rec& c = recs[it.child];
          const double end = it.at + Span(c);
          if (inclusive ? end + kEps < from : end <= from + kEps) continue;
          r.seqLocal = std::max(from, it.at);
          r.entered = true;
          if (!Advance(c, to - it.at, play, root)) return false;
        }
      }
    } else {
      for (size_t i = count; i-- > 0;) {
        Item& it = r.items[i];
        if (it.child == kNone) {
          if (it.at + kEps < to || it.at >= from - kEps || !play || !it.callback) continue;
          r.seqLocal = it.at;
          r.entered = true;
          if (!Run(it.callback, root)) return false;
        } else {
          Rec& c = recs[it.child];
          const double end = it.at + Span(c);
          if (it.at > from + kEps || end + kEps < to) continue;
          r.seqLocal = it.at;
          r.entered = true;
          if (!Advance(c, to - it.at, play, root)) return false;
        }
      }
    }
    r.seqLocal = to;
    r.entered = true;
    return true;
  }

  // Drives a tween of its own to `pos`; then carries out a completion asked for by its callbacks meanwhile.
  void AdvanceRoot(Rec& r, double pos, bool play) {
    ++r.busy;
    Advance(r, pos, play, r);
    --r.busy;
    if (r.alive && r.pendingComplete) {
      r.pendingComplete = false;
      CompleteNow(r);
    }
  }

  void CompleteNow(Rec& r) {
    if (Loops(r) < 0) {
      // Endless: finish the loop under way, on a forward pass for a yoyo so it ends on the end value.
      const double length = Length(r);
      int current = r.seqLoop;
      if (r.kind != Kind::Timeline)
        current = static_cast<int>(std::floor(std::max(0.0, r.position - r.delay) / length));
      r.loops = current + 1;
      if (r.loopType == LoopType::Yoyo && r.loops % 2 == 0) ++r.loops;
    }
    AdvanceRoot(r, std::max(r.position, r.delay + Length(r) * Loops(r)), true);
  }

  void Complete(Rec& r) {
    if (!r.alive) return;
    if (r.busy > 0) r.pendingComplete = true;
    else CompleteNow(r);
  }

  bool Kill(Rec& r, bool complete) {
    if (!r.alive) return false;
    if (complete) {
      Complete(r);
      return true;
    }
    r.alive = false;
    r.pendingComplete = false;
    RunOnce(r.onKill);
    return true;
  }

  template <class Pred>
  int KillWhere(bool complete, const Pred& pred) {
    // Tweens made by the kill callbacks are not part of this kill.
    const size_t n = active.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
      Rec& r = recs[active[i]];
      if (r.alive && r.parent == kNone && pred(r) && Kill(r, complete)) ++count;
    }
    return count;
  }

  // Seconds of the tween's own clock from `pos` (its delay included) to its next change point; +inf past its end.
  double NextChange(const Rec& r, double pos) const {
    const double local = pos - r.delay;
    if (local < 0) return -local;
    const double len = Length(r);
    const int loops = Loops(r);
    if (len <= 0) return r.completed ? kForever : 0;
    if (loops > 0 && local >= len * loops) return kForever;
    const double inLoop = std::fmod(local, len);
    double best = len - inLoop;
    if (r.kind == Kind::Timeline)
      for (const Item& item : r.items) {
        const double p = inLoop - item.at;
        if (p < 0) {
          best = std::min(best, -p);
          break;  // items are sorted by time: the later ones start later still
        }
        if (item.child != kNone) best = std::min(best, NextChange(recs[item.child], p));
      }
    return best;
  }
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  void Update(float dt, float unscaledDt) {
    if (updating) return;
    updating = true;
    const uint64_t frame = world.frameCount();
    // Tweens made by callbacks during this pass join it (advanced by 0, being made this frame).
    for (size_t i = 0; i < active.size(); ++i) {
      Rec& r = recs[active[i]];
      if (!r.alive || r.parent != kNone || r.paused) continue;
      double step = r.unscaled ? unscaledDt : dt;
      if (r.fresh) {
        r.fresh = false;
        if (r.createdFrame == frame) step = 0;
      }
      AdvanceRoot(r, r.position + step, true);
    }
    updating = false;
    std::erase_if(active, [&](uint32_t index) {
      Rec& r = recs[index];
      if (!r.inUse) return true;           // freed just now with the timeline that owned it
      if (r.parent != kNone) return true;  // owned by a timeline now
      if (r.alive) return false;
      Free(index);
      return true;
    });
  }
};

// ---- TweenEngine ----

TweenEngine::TweenEngine(World& world) : world_(world), impl_(std::make_unique<Impl>(world, *this)) {}
TweenEngine::~TweenEngine() = default;

void TweenEngine::Update(float dt, float unscaledDt) { impl_->Update(dt, unscaledDt); }

Tween TweenEngine::Move(Node* n, Vec3 to, float d) { return impl_->NodeTween(Kind::Move, n, to, d, kAllAxes); }
Tween TweenEngine::MoveX(Node* n, float to, float d) { return impl_->NodeTween(Kind::Move, n, {to, 0, 0}, d, kAxisX); }
Tween TweenEngine::MoveY(Node* n, float to, float d) { return impl_->NodeTween(Kind::Move, n, {0, to, 0}, d, kAxisY); }
Tween TweenEngine::MoveZ(Node* n, float to, float d) { return impl_->NodeTween(Kind::Move, n, {0, 0, to}, d, kAxisZ); }
Tween TweenEngine::LocalMove(Node* n, Vec3 to, float d) {
  return impl_->NodeTween(Kind::LocalMove, n, to, d, kAllAxes);
}
Tween TweenEngine::LocalMoveX(Node* n, float to, float d) {
  return impl_->NodeTween(Kind::LocalMove, n, {to, 0, 0}, d, kAxisX);
}
Tween TweenEngine::LocalMoveY(Node* n, float to, float d) {
  return impl_->NodeTween(Kind::LocalMove, n, {0, to, 0}, d, kAxisY);
}
Tween TweenEngine::LocalMoveZ(Node* n, float to, float d) {
  return impl_->NodeTween(Kind::LocalMove, n, {0, 0, to}, d, kAxisZ);
}
Tween TweenEngine::Scale(Node* n, Vec3 to, float d) { return impl_->NodeTween(Kind::Scale, n, to, d, kAllAxes); }
Tween TweenEngine::Scale(Node* n, float to, float d) {
  return impl_->NodeTween(Kind::Scale, n, {to, to, to}, d, kAllAxes);
}
Tween TweenEngine::ScaleX(Node* n, float to, float d) { return impl_->NodeTween(Kind::Scale, n, {to, 0, 0}, d, kAxisX); }
Tween TweenEngine::ScaleY(Node* n, float to, float d) { return impl_->NodeTween(Kind::Scale, n, {0, to, 0}, d, kAxisY); }
Tween TweenEngine::Rotate(Node* n, Vec3 to, float d) { return impl_->NodeTween(Kind::Rotate, n, to, d, kAllAxes); }
Tween TweenEngine::LocalRotate(Node* n, Vec3 to, float d) {
  return impl_->NodeTween(Kind::LocalRotate, n, to, d, kAllAxes);
}

Tween TweenEngine::Fade(SpriteRenderer* r, float a, float d) {
  return impl_->RendererTween(Kind::Alpha, r, Subject::Sprite, {0, 0, 0, a}, d);
}
Tween TweenEngine::Fade(Image* i, float a, float d) {
  return impl_->RendererTween(Kind::Alpha, i, Subject::Image, {0, 0, 0, a}, d);
}
Tween TweenEngine::Fade(Text* t, float a, float d) {
  return impl_->RendererTween(Kind::Alpha, t, Subject::Text, {0, 0, 0, a}, d);
}
Tween TweenEngine::ColorTo(SpriteRenderer* r, Color to, float d) {
  return impl_->RendererTween(Kind::Colour, r, Subject::Sprite, to, d);
}
Tween TweenEngine::ColorTo(Image* i, Color to, float d) {
  return impl_->RendererTween(Kind::Colour, i, Subject::Image, to, d);
}
Tween TweenEngine::ColorTo(Text* t, Color to, float d) {
  return impl_->RendererTween(Kind::Colour, t, Subject::Text, to, d);
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                      ObjectId target) {
  if (!getter || !setter) {
    Debug::LogWarning("Tween: a float tween needs a getter and a setter");
    return {};
  }
  Impl::Rec& r = impl_->NewRec(Kind::Float);
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.to[0] = to;
  r.duration = std::max(0.0f, duration);
  r.target = target;
  return impl_->Handle(r);
}

Tween TweenEngine::PunchPosition(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
  return impl_->Punch(Kind::PunchPosition, n, punch, d, vibrato, elasticity);
}
Tween TweenEngine::PunchRotation(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
  return impl_->Punch(Kind::PunchRotation, n, punch, d, vibrato, elasticity);
}
Tween TweenEngine::PunchScale(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
  return impl_->Punch(Kind::PunchScale, n, punch, d, vibrato, elasticity);
}
Tween TweenEngine::ShakePosition(Node* n, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return impl_->Shake(n, d, strength, vibrato, randomness, fadeOut);
}
Tween TweenEngine::ShakePosition(Node* n, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return impl_->Shake(n, d, {strength, strength, strength}, vibrato, randomness, fadeOut);
}

::sf::Sequence TweenEngine::Sequence() {
  Impl::Rec& r = impl_->NewRec(Kind::Timeline);
  return ::sf::Sequence(this, impl_->HandleOf(r));
}

int TweenEngine::Kill(const std::string& id, bool complete) {
  return impl_->KillWhere(complete, [&](const Impl::Rec& r) { return r.id == id; });
}
int TweenEngine::Kill(ObjectId target, bool complete) {
  if (target.IsNone()) return 0;
  return impl_->KillWhere(complete, [&](const Impl::Rec& r) { return r.target == target; });
}
int TweenEngine::KillAll(bool complete) {
  return impl_->KillWhere(complete, [](const Impl::Rec&) { return true; });
}
int TweenEngine::Complete(const std::string& id) { return Kill(id, true); }

double TweenEngine::NextChangeIn(float timeScale) const {
  double best = Impl::kForever;
  for (uint32_t index : impl_->active) {
    const Impl::Rec& r = impl_->recs[index];
    if (!r.alive || r.parent != kNone || r.paused) continue;
    if (r.fresh) return 0;
    const double own = impl_->NextChange(r, r.position);
    const double real = r.unscaled ? own : timeScale > 0 ? own / timeScale : Impl::kForever;
    best = std::min(best, real);
  }
  return best;
}

int TweenEngine::ActiveCount() const {
  int n = 0;
  for (uint32_t index : impl_->active) {
    const Impl::Rec& r = impl_->recs[index];
    if (r.alive && r.parent == kNone) ++n;
  }
  return n;
}

bool TweenEngine::IsTweening(ObjectId target) const {
  if (target.IsNone()) return false;
  return std::any_of(impl_->active.begin(), impl_->active.end(), [&](uint32_t index) {
    const Impl::Rec& r = impl_->recs[index];
    return r.alive && r.parent == kNone && r.target == target;
  });
}

// ---- Tween handles ----

namespace {
TweenEngine::Impl* ImplOf(TweenEngine* engine) { return engine ? &engine->impl() : nullptr; }
}  // namespace

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) {
      r->ease = ease;
      r->overshoot = overshootOrAmplitude;
      r->period = period;
    }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindUnlocked(id_, "SetDelay")) r->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindUnlocked(id_, "SetLoops")) {
      r->loops = loops < 0 ? -1 : loops;
      r->loopType = type;
    }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_); r && !r->started) r->relative = relative;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(ObjectId target) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->target = target;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->Find(id_)) r->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindRoot(id_, "Kill")) impl->Kill(*r, complete);
}

void Tween::Complete() {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindRoot(id_, "Complete")) impl->Complete(*r);
}

void Tween::Pause() {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindRoot(id_, "Pause")) r->paused = true;
}

void Tween::Play() {
  if (auto* impl = ImplOf(engine_))
    if (auto* r = impl->FindRoot(id_, "Play")) r->paused = false;
}

void Tween::Goto(float seconds, bool andPlay) {
  auto* impl = ImplOf(engine_);
  if (!impl) return;
  auto* r = impl->FindRoot(id_, "Goto");
  if (!r) return;
  if (r->busy > 0) {
    Debug::LogWarning("Tween: Goto ignored from inside the tween's own callback");
    return;
  }
  r->fresh = false;
  impl->AdvanceRoot(*r, r->delay + std::max(0.0f, seconds), false);
  if (r->alive) r->paused = !andPlay;
}

bool Tween::IsActive() const {
  auto* impl = ImplOf(engine_);
  auto* r = impl ? impl->Find(id_) : nullptr;
  return r && impl->RootOf(*r).alive;
}

bool Tween::IsPlaying() const {
  auto* impl = ImplOf(engine_);
  auto* r = impl ? impl->Find(id_) : nullptr;
  if (!r) return false;
  const auto& root = impl->RootOf(*r);
  return root.alive && !root.paused;
}

float Tween::Duration() const {
  auto* impl = ImplOf(engine_);
  auto* r = impl ? impl->Find(id_) : nullptr;
  return r ? static_cast<float>(TweenEngine::Impl::Length(*r)) : 0.0f;
}

float Tween::Elapsed() const {
  auto* impl = ImplOf(engine_);
  auto* r = impl ? impl->Find(id_) : nullptr;
  return r ? static_cast<float>(std::max(0.0, r->position - r->delay)) : 0.0f;
}

// ---- Sequence building ----

Sequence& Sequence::Append(Tween t) {
  if (auto* impl = ImplOf(engine_)) impl->Append(id_, t.id());
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (auto* impl = ImplOf(engine_)) impl->Join(id_, t.id());
  return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
  if (auto* impl = ImplOf(engine_)) impl->Insert(id_, at, t.id());
  return *this;
}
Sequence& Sequence::Prepend(Tween t) {
  if (auto* impl = ImplOf(engine_)) impl->Prepend(id_, t.id());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* impl = ImplOf(engine_)) impl->AppendInterval(id_, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* impl = ImplOf(engine_)) impl->PrependInterval(id_, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_)) impl->InsertCallback(id_, 0, std::move(fn), true);
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* impl = ImplOf(engine_)) impl->InsertCallback(id_, at, std::move(fn), false);
  return *this;
}

}  // namespace sf
