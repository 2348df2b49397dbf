// World: the object table, scene tree and frame loop. One frame runs in a fixed order:
//   input (UI pointer events), Start of new behaviours, Update, routines and timed calls, tweens, LateUpdate,
//   deferred destroys, a requested scene load; the backend draws afterwards.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sf {

class TweenEngine;
class EventSystem;
class AudioBackend;
class Device;
class Prefs;
class Storage;
class GameService;
class Camera;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that Ref<T>, routines and the Debug clock use: the most recently made one still alive.
  static World* current() { return current_; }

  // Objects.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // The same, placed at `localPosition` under its parent (in the scene when there is none).
  Node* CreateNodeAt(std::string name, Node* parent, Vec3 localPosition);
  // Destroyed at the end of the frame (or `delay` seconds later); a node takes its whole subtree with it.
  void Destroy(Object* object, float delay = 0);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Node* node);
  // Builds a template under `parent` (scene root when null) at a world position; Awake runs on what it made.
  Node* Instantiate(const std::string& templateName, Node* parent, Vec3 position, Vec3 rotation = {});
  // Brackets the making of several objects: Awake and OnEnable run for all of them when the outermost batch ends.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // Lookups among active objects (or all, when asked), in tree order.
  const std::vector<Node*>& roots() const { return roots_; }
  Node* FindWithTag(const std::string& tag) const;
  std::vector<Node*> FindNodesWithTag(const std::string& tag) const;
  Node* Find(const std::string& name) const;
  // The live object with this id, or nullptr once it is destroyed (how the tween engine notices a lost target).
  Object* FindObject(ObjectId id) const { return objects_.Get(id); }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Node* r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Node* r : roots_) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // Time, in seconds of game time (scaled); `time` is the time of the current frame.
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  uint64_t frameCount() const { return frameCount_; }
  float timeScale = 1;
  int targetFrameRate = 60;

  // Runs one frame that advances the clock by dt (before scaling).
  void Step(float dt);
  // The frame just run ended with a scene load: the new scene's objects have not had their Start yet, so the frame
  // is not worth drawing (the board, for one, has not put its tiles in their cells).
  bool sceneLoadedThisFrame() const { return sceneLoaded_; }

  // Real seconds until the next change the world has scheduled: a routine's or a timed call's wait running out, an
  // object's delayed destruction, a tween reaching a change point (TweenEngine::NextChangeIn); 0 when a routine waits
  // for a frame or a condition, or a behaviour is still to start; +inf when nothing is scheduled. Updates and the
  // running parts of tweens are not in it: what they change shows in the frame's drawing.
  double NextChangeIn() const;

  // Subsystems of the engine layer.
  Input& input() { return input_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  TemplateRegistry& templates() { return templates_; }
  TweenEngine& tweens() { return *tweens_; }
  EventSystem& events() { return *events_; }
  AudioBackend& audio() { return *audio_; }
  void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
  Device& device() { return *device_; }
  Prefs& prefs() { return *prefs_; }
  // The player's reading and motion needs, applied by the drawing and the effects: every text drawn `textScale` times
  // its size, and with `reducedMotion` particle effects throw a third of their particles and spin none.
  float textScale = 1;
  bool reducedMotion = false;
  Storage& storage() { return *storage_; }
  GameService* gameService() { return gameService_.get(); }
  void SetGameService(std::unique_ptr<GameService> service);
  Camera* mainCamera() const;

  // Hooks the frame loop runs after the routines phase each frame (game-service answers, audio housekeeping).
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  // Routines and timed calls, owned by behaviours (see Behaviour).
  RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Behaviour* owner);
  size_t RoutineCount() const;
  void AddInvoke(Behaviour* owner, const std::string& name, std::function<void()> fn, float delay, float repeat);
  void CancelInvokes(const Behaviour* owner, const std::string* name);
  bool IsInvoking(const Behaviour* owner, const std::string& name) const;

  size_t LiveObjectCount() const { return objects_.LiveCount(); }

  // The behaviours of one kind (not Other), in creation order, kept as they are added so that the frame's drawing,
  // raycasts and the camera never search the object table. Destroyed ones stay listed until the end of the frame in
  // which they went; callers skip them.
  const std::vector<Behaviour*>& OfKind(BehaviourKind kind) const { return kinds_[static_cast<size_t>(kind)]; }
  // Brings every behaviour's treeOrder() up to date, when the tree has changed since the last call.
  void UpdateTreeOrder() const;
  // Called when nodes or behaviours are added, moved, removed, switched on or off.
  void TreeChanged() { ++treeVersion_; }
  // Changes whenever TreeChanged is called.
  uint64_t structureVersion() const { return treeVersion_; }

 private:
  friend class Node;
  friend class Behaviour;
  struct RoutineEntry {
    uint64_t id;
    ObjectId owner;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  struct InvokeEntry {
    ObjectId owner;
    std::string name;
    std::function<void()> fn;
    double due;
    uint64_t dueFrame;
    float repeat;
    bool cancelled = false;
  };
  struct PendingDestroy {
    ObjectId id;
    double due;
  };

  void RegisterBehaviour(Behaviour* b);
  void AwakeAndEnable(Behaviour* b);
  void ActivateSubtree(Node* n);  // after a node became active in the hierarchy
  void DeactivateSubtree(Node* n);
  void DestroyNow(Object* object);
  void DestroyNodeNow(Node* n);
  void DestroyBehaviourNow(Behaviour* b);
  void Disable(Behaviour* b);
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  void ResumeEntry(RoutineEntry& e);
  void RunInvokes();
  void RunDestroys();
  void RunSceneLoad();
  void Compact();

  static World* current_;
  World* previous_ = nullptr;
  ObjectTable objects_;
  ObjectTable* previousTable_ = nullptr;
  std::vector<Node*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; destroyed entries become null until compaction
  std::vector<Behaviour*> pendingAwake_;
  int batchDepth_ = 0;
  std::vector<PendingDestroy> destroys_;
  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  uint64_t nextRoutineId_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  uint64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool sceneLoaded_ = false;
  std::vector<std::function<void()>> frameHooks_;
  std::array<std::vector<Behaviour*>, static_cast<size_t>(BehaviourKind::Camera) + 1> kinds_;
  uint64_t treeVersion_ = 1;
  mutable uint64_t orderedVersion_ = 0;

  Input input_;
  Random random_;
  SceneManager scenes_;
  TemplateRegistry templates_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<GameService> gameService_;
};

}  // namespace sf
