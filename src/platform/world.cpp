/*
 * Keeps a tree of nodes with behaviours on them and moves it forward one Step at a time. New
 * behaviours pass through AwakeAndEnable, at once or when the outermost batch ends, then get Start
 * and the updates from Step, and leave through DestroyBehaviourNow. Hooks may create, stop or
 * destroy things in the middle of a pass, so loops walk copies or indices up to a count taken
 * beforehand, and stopped entries are marked first and erased at the end of a pass. Destroy
 * requests and scene changes wait for the end of the frame, when the updates are over.
 */
#include "platform/world.h"

#include <algorithm>
#include <limits>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/event_system.h"
#include "platform/game_service.h"
#include "platform/prefs.h"
#include "platform/storage.h"
#include "platform/tween.h"

namespace sf {

World* World::current_ = nullptr;

namespace {
// Absorbs rounding in summed frame times: with time_ at 0.9999995, something due at 1.0 runs now
// instead of a frame late.
constexpr double kTimeEpsilon = 1e-6;

// A failing hook is logged and the frame goes on, so one broken object never stops the game.
template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException("unknown exception");
  }
}
}  // namespace

World::World()
    : tweens_(std::make_unique<TweenEngine>(*this)),
      events_(std::make_unique<EventSystem>(*this)),
      audio_(MakeNullAudioBackend()),
      device_(std::make_unique<Device>()),
      prefs_(std::make_unique<Prefs>()),
      storage_(std::make_unique<Storage>()) {
  // The destructor puts these two pointers back, so nested worlds must be destroyed in reverse
  // order of their creation.
  previous_ = current_;
  current_ = this;
  previousTable_ = ObjectTable::current;
  ObjectTable::current = &objects_;
}

World::~World() {
  // Tear the tree down while this world is still current, so OnDestroy hooks can use Refs.
  current_ = this;
  ObjectTable::current = &objects_;
  tweens_->KillAll();
  // A copy, because DestroyNodeNow erases each root from roots_ while this loop runs.
  const auto roots = roots_;
  for (Node* r : roots) DestroyNodeNow(r);
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  invokes_.clear();
  behaviours_.clear();
  for (auto& list : kinds_) list.clear();
  objects_.Collect();
  gameService_.reset();
  current_ = previous_;
  ObjectTable::current = previousTable_;
}

void World::SetAudioBackend(std::unique_ptr<AudioBackend> backend) { audio_ = std::move(backend); }
void World::SetGameService(std::unique_ptr<GameService> service) { gameService_ = std::move(service); }

Camera* World::mainCamera() const {
  // The first camera in tree order, as a search of the tree would find it.
  UpdateTreeOrder();
  Behaviour* first = nullptr;
  for (Behaviour* b : OfKind(BehaviourKind::Camera))
    if (!b->destroyed() && b->node()->activeInHierarchy() && (!first || b->treeOrder() < first->treeOrder()))
      first = b;
  return static_cast<Camera*>(first);
}

// Numbers behaviours depth first, a node's own before its children's: a root with two behaviours
// and a child with one gives 0, 1 and 2. The walk is skipped while the tree's version is the one
// last numbered.
void World::UpdateTreeOrder() const {
  if (orderedVersion_ == treeVersion_) return;
  orderedVersion_ = treeVersion_;
  uint32_t next = 0;
  auto walk = [&next](auto& self, Node* n) -> void {
    for (Behaviour* b : n->behaviours_) b->treeOrder_ = next++;
    for (Node* c : n->children_) self(self, c);
  };
  for (Node* r : roots_) walk(walk, r);
}

// ---- objects ----

Node* World::CreateNode(std::string name, Node* parent) {
  Node* n = objects_.Add(std::make_unique<Node>());
  n->world_ = this;
  n->name_ = std::move(name);
  if (parent) {
    n->parent_ = parent;
    parent->children_.push_back(n);
  } else {
    // A root alone records the scene it was made in; RunSceneLoad looks at roots and takes their
    // subtrees along.
    n->scene_ = scenes_.activeId_;
    roots_.push_back(n);
  }
  TreeChanged();
  return n;
}

Node* World::CreateNodeAt(std::string name, Node* parent, Vec3 localPosition) {
  Node* n = CreateNode(std::move(name), parent);
  n->SetLocalPosition(localPosition);
  return n;
}

void World::RegisterBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  if (const BehaviourKind k = b->kind(); k != BehaviourKind::Other) kinds_[static_cast<size_t>(k)].push_back(b);
  TreeChanged();
  // Inside a batch Awake waits, so it finds the whole batch built rather than half of it.
  if (batchDepth_ > 0) pendingAwake_.push_back(b);
  else AwakeAndEnable(b);
}

void World::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // The list is moved out before any hook runs, since an Awake may open a batch of its own and
  // fill pendingAwake_ again.
  const auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Behaviour* b : pending) AwakeAndEnable(b);
}

// May be called repeatedly for the same behaviour: awoken_ lets Awake run once, and enabledCalled_
// pairs each OnEnable with a later OnDisable. On an inactive node it does nothing, and
// ActivateSubtree calls it again later.
void World::AwakeAndEnable(Behaviour* b) {
  if (b->destroyed() || !b->node_->activeInHierarchy()) return;
  if (batchDepth_ > 0 && !b->awoken_) {
    // RegisterBehaviour may have queued it already; the search keeps it from being queued twice.
    if (std::find(pendingAwake_.begin(), pendingAwake_.end(), b) == pendingAwake_.end()) pendingAwake_.push_back(b);
    return;
  }
  if (!b->awoken_) {
    b->awoken_ = true;
    Guarded([b] { b->Awake(); });
  }
  // Everything is checked again because Awake may have disabled or destroyed the behaviour, or
  // switched its node off.
  if (b->enabled_ && !b->enabledCalled_ && !b->destroyed() && b->node_->activeInHierarchy()) {
    b->enabledCalled_ = true;
    Guarded([b] { b->OnEnable(); });
  }
}

void World::Disable(Behaviour* b) {
  if (!b->enabledCalled_) return;
  // Cleared before the hook, so an OnDisable that leads back here does not run twice. Routines end
  // with the disabling, but timed calls go on until they are cancelled or the behaviour is
  // destroyed.
  b->enabledCalled_ = false;
  StopRoutinesOf(b);
  Guarded([b] { b->OnDisable(); });
}

void World::ActivateSubtree(Node* n) {
  if (!n->activeSelf_ || n->destroyed()) return;
  // Copied, as are the children below, because the hooks may add or remove entries in the node's
  // own lists.
  const auto behaviours = n->behaviours_;
  for (Behaviour* b : behaviours) AwakeAndEnable(b);
  const auto children = n->children_;
  for (Node* c : children) ActivateSubtree(c);
}

void World::DeactivateSubtree(Node* n) {
  const auto behaviours = n->behaviours_;
  for (Behaviour* b : behaviours) Disable(b);
  const auto children = n->children_;
  for (Node* c : children)
    if (c->activeSelf_) DeactivateSubtree(c);
}

// Only queues the request; RunDestroys carries it out. The delay counts in game time, and a
// negative one counts as zero. The id is stored instead of the pointer, because the object may be
// gone by the time the request is due.
void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyed()) return;
  if (auto* n = dynamic_cast<Node*>(object); n && delay <= 0) {
    if (n->pendingDestroy_) return;
    n->pendingDestroy_ = true;
  }
  destroys_.push_back({object->id(), time_ + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
  if (object && !object->destroyed()) DestroyNow(object);
}

void World::DontDestroyOnLoad(Node* node) {
  // The mark goes on the root, so the node's whole tree outlives the scene, not just the node.
  if (node) node->root()->scene_ = Node::kPersistentScene;
}

void World::DestroyNow(Object* object) {
  if (auto* n = dynamic_cast<Node*>(object)) DestroyNodeNow(n);
  else if (auto* b = dynamic_cast<Behaviour*>(object)) DestroyBehaviourNow(b);
}

// Children go first, then the node's behaviours, and the node is unlinked last, so OnDestroy hooks
// still find their node and its parents in the tree.
void World::DestroyNodeNow(Node* n) {
  if (n->destroyed()) return;
  const auto children = n->children_;
  for (Node* c : children) DestroyNodeNow(c);
  const auto behaviours = n->behaviours_;
  for (Behaviour* b : behaviours) DestroyBehaviourNow(b);
  auto& list = n->parent_ ? n->parent_->children_ : roots_;
  std::erase(list, n);
  objects_.Retire(n);
  TreeChanged();
}

void World::DestroyBehaviourNow(Behaviour* b) {
  if (b->destroyed() || b->destroyHooked_) return;
  // Set before any hook, so an OnDestroy that destroys its own behaviour again returns at the
  // check above.
  b->destroyHooked_ = true;
  Disable(b);
  // Disable returns early for a behaviour that was not enabled, and OnDisable may have started a
  // routine, so routines are stopped once more.
  StopRoutinesOf(b);
  CancelInvokes(b, nullptr);
  if (b->awoken_) Guarded([b] { b->OnDestroy(); });
  std::erase(b->node_->behaviours_, b);
  objects_.Retire(b);
  TreeChanged();
}

Node* World::Instantiate(const std::string& templateName, Node* parent, Vec3 position, Vec3 rotation) {
  const TemplateRegistry::Builder* builder = templates_.Get(templateName);
  if (!builder) {
    Debug::LogError("Instantiate: no template named " + templateName);
    return nullptr;
  }
  // The batch holds Awake and OnEnable back until the position and rotation below are set. Within
  // an outer batch they wait for that one to end.
  BeginBatch();
  Node* root = CreateNode(templateName, parent);
  (*builder)(*this, *root);
  root->SetPosition(position);
  root->SetRotation(rotation);
  EndBatch();
  return root;
}

// ---- lookups ----

namespace {
template <class Pred>
Node* FindFirst(Node* n, const Pred& pred) {
  // An inactive node hides its whole subtree from the search.
  if (!n->activeInHierarchy()) return nullptr;
  if (pred(n)) return n;
  for (Node* c : n->children())
    if (Node* f = FindFirst(c, pred)) return f;
  return nullptr;
}
template <class Pred>
void FindAll(Node* n, const Pred& pred, std::vector<Node*>& out) {
  if (!n->activeInHierarchy()) return;
  if (pred(n)) out.push_back(n);
  for (Node* c : n->children()) FindAll(c, pred, out);
}
}  // namespace

Node* World::FindWithTag(const std::string& tag) const {
  for (Node* r : roots_)
    if (Node* f = FindFirst(r, [&](Node* n) { return n->tag() == tag; })) return f;
  return nullptr;
}

std::vector<Node*> World::FindNodesWithTag(const std::string& tag) const {
  std::vector<Node*> out;
  for (Node* r : roots_) FindAll(r, [&](Node* n) { return n->tag() == tag; }, out);
  return out;
}

Node* World::Find(const std::string& name) const {
  for (Node* r : roots_)
    if (Node* f = FindFirst(r, [&](Node* n) { return n->name() == name; })) return f;
  return nullptr;
}

// ---- routines and timed calls ----

namespace {
// Follows a routine that waits for a child routine down to the one at the bottom, whose wait
// decides when the chain goes on.
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().wake == Routine::promise_type::Wake::Child && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine) return {};
  if (!owner || owner->destroyed() || !owner->node_->activeInHierarchy()) {
    Debug::LogWarning("Routine not started: its behaviour's object is inactive");
    return {};
  }
  const uint64_t id = nextRoutineId_++;
  routines_.push_back({id, owner->id(), routine.Release()});
  // The routine runs up to its first wait before this returns, so the handle may belong to one
  // that has already finished.
  ResumeEntry(routines_.back());
  return {id};
}

void World::ResumeEntry(RoutineEntry& entry) {
  const uint64_t id = entry.id;
  // While this is set StopRoutine just marks the entry, since a coroutine must not be destroyed
  // while it executes; the destroying is then done below.
  entry.running = true;
  Routine::Handle inner = Innermost(entry.handle);
  inner.promise().wake = Routine::promise_type::Wake::Now;
  ResumeChain(inner);
  // The vector may have grown while the routine ran; find the entry again.
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
  // The entry is still there, because the erase in RunRoutines spares running entries.
  it->running = false;
  if (it->handle.promise().finished) it->stopped = true;
  if (it->stopped && it->handle) {
    it->handle.destroy();
    it->handle = {};
  }
}

void World::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : routines_) {
    if (e.id != handle.id || e.stopped) continue;
    e.stopped = true;
    if (!e.running && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void World::StopRoutinesOf(const Behaviour* owner) {
  for (auto& e : routines_)
    if (e.owner == owner->id() && !e.stopped) StopRoutine({e.id});
}

size_t World::RoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e.stopped; }));
}

void World::RunRoutines() {
  // Routines started during this pass lie beyond n; StartRoutine has already run their first part.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_[i];
    if (e.stopped || e.running) continue;
    const auto& p = Innermost(e.handle).promise();
    bool due = false;
    using Wake = Routine::promise_type::Wake;
    switch (p.wake) {
      case Wake::Now: due = true; break;
      case Wake::Frame: due = frameCount_ >= p.wakeFrame; break;
      case Wake::Time: due = frameCount_ >= p.wakeFrame && time_ + kTimeEpsilon >= p.wakeTime; break;
      case Wake::Until: due = p.until && p.until(); break;
      case Wake::Child: due = false; break;
    }
    // Indexed afresh, because the until condition may have started a routine and moved the vector,
    // leaving e dangling.
    if (due) ResumeEntry(routines_[i]);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped && !e.running; });
}

// Real seconds until something here has work to do, 0 when the next frame is needed. Waits in game
// time are divided by timeScale: 2 seconds at 0.5 make 4. At timeScale 0 they count as infinite,
// and the tweens alone can shorten the answer.
double World::NextChangeIn() const {
  double game = std::numeric_limits<double>::infinity();  // in game time
  using Wake = Routine::promise_type::Wake;
  for (const RoutineEntry& e : routines_) {
    if (e.stopped) continue;
    const auto& p = Innermost(e.handle).promise();
    if (p.wake == Wake::Time) game = std::min(game, p.wakeTime - time_);
    else if (p.wake != Wake::Child) return 0;
  }
  for (const InvokeEntry& e : invokes_)
    if (!e.cancelled) game = std::min(game, e.due - time_);
  for (const PendingDestroy& d : destroys_) game = std::min(game, d.due - time_);
  for (const Behaviour* b : behaviours_)
    if (b && !b->started_ && !b->destroyed() && b->awoken_ && b->isActiveAndEnabled()) return 0;
  double real = timeScale > 0 ? std::max(0.0, game) / timeScale : std::numeric_limits<double>::infinity();
  return std::min(real, tweens_->NextChangeIn(timeScale));
}

void World::AddInvoke(Behaviour* owner, const std::string& name, std::function<void()> fn, float delay, float repeat) {
  // With dueFrame on the next frame, even a call without delay waits at least until then.
  invokes_.push_back({owner->id(), name, std::move(fn), time_ + std::max(0.0f, delay), frameCount_ + 1, repeat});
}

void World::CancelInvokes(const Behaviour* owner, const std::string* name) {
  for (auto& e : invokes_)
    if (e.owner == owner->id() && (!name || e.name == *name)) e.cancelled = true;
}

bool World::IsInvoking(const Behaviour* owner, const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeEntry& e) { return !e.cancelled && e.owner == owner->id() && e.name == name; });
}

void World::RunInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || frameCount_ < e.dueFrame || time_ + kTimeEpsilon < e.due) continue;
    if (!objects_.Get(e.owner)) {
      e.cancelled = true;
      continue;
    }
    // Copied, because the call may add another and move the vector under e. The entry is brought
    // up to date before the call too, so a repeating call can cancel itself.
    auto fn = e.fn;
    if (e.repeat > 0) {
      // Counted from the due time, not from now, so lateness does not add up: due at 1.0,
      // repeating at 0.5 and run at 1.2, it is next due at 1.5. A call that is far behind catches
      // up once a frame.
      e.due += e.repeat;
      e.dueFrame = frameCount_ + 1;
    } else {
      e.cancelled = true;
    }
    Guarded(fn);
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- the frame ----

void World::RunStarts() {
  // Behaviours made before this frame that are awake, enabled and have not started yet.
  const size_t n = behaviours_.size();
  // By index up to the old size, since Start may add behaviours and move the vector; those get
  // their Start next frame.
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || b->destroyed() || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    Guarded([b] { b->Start(); });
  }
}

void World::RunUpdates(bool late) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour made during the updates has not started, so its first Update comes after its
    // Start in a later frame.
    if (!b || !b->started_ || b->destroyed() || !b->isActiveAndEnabled()) continue;
    if (late) Guarded([b] { b->LateUpdate(); });
    else Guarded([b] { b->Update(); });
  }
}

void World::RunDestroys() {
  // Destroys requested by OnDestroy hooks for this frame run in the same pass.
  for (int guard = 0; guard < 64; ++guard) {
    // Due ids are gathered before anything is destroyed, because OnDestroy hooks may add to
    // destroys_. What is still queued after 64 rounds waits for the next frame.
    std::vector<ObjectId> due;
    std::erase_if(destroys_, [&](const PendingDestroy& d) {
      if (d.due > time_ + kTimeEpsilon) return false;
      due.push_back(d.id);
      return true;
    });
    if (due.empty()) break;
    for (ObjectId id : due)
      if (Object* o = objects_.Get(id)) DestroyNow(o);
  }
}

void World::RunSceneLoad() {
  std::shared_ptr<SceneLoad> load = scenes_.Advance();
  if (!load) return;
  const auto roots = roots_;
  for (Node* r : roots)
    if (r->scene_ != Node::kPersistentScene) DestroyNodeNow(r);
  // Raised after the old roots are gone and before the builder runs, so the new roots carry the
  // new scene's id.
  ++scenes_.activeId_;
  scenes_.activeName_ = load->name;
  BeginBatch();
  scenes_.builders_.at(load->name)(*this);
  // The new scene's Awake hooks run here, before the load reports that it is done and before the
  // callbacks.
  EndBatch();
  load->progress = 1;
  load->isDone = true;
  sceneLoaded_ = true;
  // A copy, so a callback may change the list while it is being walked.
  const auto callbacks = scenes_.callbacks_;
  for (const auto& entry : callbacks) Guarded([&] { entry.second(load->name); });
}

void World::Compact() {
  std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
  for (auto& list : kinds_) std::erase_if(list, [](Behaviour* b) { return b->destroyed(); });
}

void World::Step(float dt) {
  current_ = this;
  ObjectTable::current = &objects_;
  inFrame_ = true;
  sceneLoaded_ = false;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  // Game time follows timeScale, so at 0 timed waits and calls stand still while frames go on.
  deltaTime_ = dt * timeScale;
  time_ += deltaTime_;

  events_->Process();
  RunStarts();
  RunUpdates(false);
  RunRoutines();
  RunInvokes();
  if (gameService_) gameService_->Poll();
  for (auto& hook : frameHooks_) hook();
  tweens_->Update(deltaTime_, unscaledDeltaTime_);
  // After the tweens, so LateUpdate sees the values they set this frame.
  RunUpdates(true);
  RunDestroys();
  RunSceneLoad();
  // Must come before Collect: it reads destroyed() through the stored pointers to drop the retired
  // behaviours.
  Compact();
  objects_.Collect();
  audio_->Tick(dt);
  input_.EndFrame();
  inFrame_ = false;
}

}  // namespace sf
