// SpecialWins: the wins that do more than fade to the next level: the intermission pictures after their levels, the
// strawberry gate (a win that stops the game while strawberries are missing), the ending level's minute-long timeline
// with its explosions, and the rocket's shake. The manager starts one in the first frame of a win, after the standard
// steps, and runs the ending's explosions every frame; times count from that frame. The parts run as delayed tween
// callbacks, so the next level's preparation kills what is still pending.
#pragma once

#include <array>

#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class GameManager;
class Node;
class Text;

class SpecialWins {
 public:
  // The pieces the scene wires in: the five postcards (intermission0 .. intermission4), the strawberry count, the
  // ending's figure, the overlay it grows out of and the light of its flashes.
  std::array<Ref<Node>, 5> intermissions;
  Ref<Text> textStrawberriesFinal;
  Ref<Node> spaceBaby, spaceBabyOverlay, endingAnimOverlay;

  // Once, when the manager starts: the figure's size and place, which the ending changes.
  void RememberFigure();
  // A level is being prepared: the figure as it was, hidden, and its overlay fading out.
  void ResetFigure();
  // The postcards, the count and the ending's light put away, the ending's explosions stopped.
  void HidePictures();
  // The special parts of the win of the manager's level, if it has any.
  void Start(GameManager& gm);
  // The win's wait may be cut short: a plain level (no scripted win) that the player had already won.
  static bool Skippable(const GameManager& gm);
  // Every frame: while the ending plays, an explosion somewhere on the screen now and then.
  void EndingExplosions(GameManager& gm);

 private:
  void ShowIntermission(GameManager& gm, Node* picture);
  void StrawberryGate(GameManager& gm, int found, int total);
  void EndingTimeline(GameManager& gm);
  void RocketWin(GameManager& gm);
  static void ShakeTheWorld(GameManager& gm, float duration, float strength, int vibrato);

  float timerExplode_ = 0.2f;  // to the next explosion
  float timeExplode_ = 0.25f;  // the base interval
  bool explosionsOver_ = false;
  Vec3 figureScale_{1, 1, 1}, figurePosition_;
};

}  // namespace sf
