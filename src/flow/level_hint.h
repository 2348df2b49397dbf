// LevelHint: the hint in a level. The H key (or the hint control on phones) asks where the tower at the gate should
// go next; once the board has settled the question goes to the HintSource, and its answer lights that tile's marker,
// or shows the restart hint when no win is left from here. The light goes out as soon as the board changes.
#pragma once

#include <memory>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class BuildMarker;
class GameManager;
class HintSource;

class LevelHint : public Behaviour {
 public:
  std::shared_ptr<HintSource> source;  // set when the app has one; without it the game gives no hints

  // Every frame: the H key, the question once the board has settled, and the answer once it has come.
  void Update() override;
  // When destroyed: a question still being worked on is dropped.
  void OnDestroy() override;

  // The player asks for a hint.
  void Request();
  // Puts the hint out.
  void Clear();
  // A hint lights a tile's marker now.
  bool shown() const;
  // A hint has been asked for and its answer has not come yet.
  bool busy() const { return wanted_ || asking_; }

 private:
  static bool Settled(const GameManager& gm);
  void Show(const GameManager& gm, int x, int y);

  bool wanted_ = false;   // asked for, waiting for the board to settle
  bool asking_ = false;   // the source is working on it
  int version_ = -1;      // the board the question or the light belongs to
  Ref<BuildMarker> lit_;
};

}  // namespace sf
