// Worm: one piece (head or segment) of a worm that crawls along the board. After every turn each head crawls up to
// `moveCount` tiles onto tiles that show a field and eats the field; its segments follow snake-like, each into the
// tile the piece before it has just left. An undo walks every piece back and gives the eaten fields back; a bomb that
// hits any piece blows the whole worm away until the bomb is taken back.
#pragma once

#include <string>
#include <vector>

#include "board/bomb_target.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class Animator;
class Node;
class Tile;
class Tileset;

class Worm : public Behaviour, public BombTarget {
 public:
  static constexpr int MOVE_UP = 0;
  static constexpr int MOVE_RIGHT = 1;
  static constexpr int MOVE_DOWN = 2;
  static constexpr int MOVE_LEFT = 3;
  // Column and row offsets by direction; direction d + 1 (mod 4) is a quarter turn clockwise from d.
  static constexpr int MOVES[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

  static constexpr int ANIM_STATE_HEAD_IDLE = 0;
  static constexpr int ANIM_STATE_HEAD_ATTACK = 1;
  static constexpr int ANIM_STATE_BODY_IDLE = 2;
  static constexpr int ANIM_STATE_BODY_MOVING = 3;

  bool isHead = false;
  std::vector<Ref<Worm>> segments;  // level data, on a head: its body pieces in order, to the tail
  int turnOrder = 0;                // level data: worms crawl in ascending order, after all creep
  int moveCount = 2;                // level data: steps a head tries per turn
  std::string sandExplosionPrefab;  // the burst made where the head arrives
  Ref<Animator> animator;
  Ref<Worm> head;                   // the head of the piece's worm (a head's is itself)
  Ref<Tile> current;                // the tile the piece is on
  std::vector<Ref<Tile>> visited;   // oldest first: the start tile, then every destination
  // By turn id: steps made, and the head's preferred direction when the turn began. They grow with the turns played.
  std::vector<int> turnMoves;
  std::vector<int> turnMoveDir;
  int preferedMoveDir = MOVE_UP;
  int disabledOnTurn = -1;          // -1 while the worm is on the board; 0 while it is blown away
  int bombHolds = 0;                // on a head: bombs that hit the worm and stand yet
  Sequence moveSeq;                 // this turn's moves, one after another
  // On a head: the faint mark it lays on the tile it would crawl onto if the turn ended now, turned the way it goes.
  Ref<Node> nextCrawlMark;

  // Before the first frame: subscribes to the turns; a head ties its segments to itself.
  void Start() override;
  // When destroyed: leaves the turn listeners and drops the turn's claims.
  void OnDestroy() override;
  // Every frame, on a head at rest: moves the next-crawl mark to the tile of its next step (hidden when it has none).
  void LateUpdate() override;

  void Turn(int turnId);
  void UndoTurn(int turnId);
  void FindCurrentTile();
  Tile* Current();
  Tile* FindHeadTarget(bool state = true);
  // The tile the head's next step goes to on the board as it stands, and its direction; nothing is claimed or turned.
  Tile* NextStep(int* direction = nullptr);
  void MoveBegin();
  void MoveToTile(Tile* to, float duration, Tween extra);
  void SetAnimState(int state);

  void OnBombed() override;
  void OnUndoBombed() override;
  void Disable();
  void Enable();

 private:
  Worm* Head();
  Tileset* Board();
  Tween Bite(Tile* target);
  Tween CatchUp();
  static int FacingFrom(const Tile* mine, const Tile* theirs, int otherwise);
  static int& Record(std::vector<int>& records, int turnId);
  bool subscribed_ = false;
};

}  // namespace sf
