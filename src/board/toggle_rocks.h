// ToggleRocks: rocks that switch between blocking and open after every turn. While blocking they carry the tag
// "Blocker", while open "Untagged"; the rock object is named "toggleRocks" so that its tile recognises it.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class SpriteRenderer;

class ToggleRocks : public Behaviour {
 public:
  bool areBlocking = true;
  Ref<SpriteRenderer> renderer;

  // Before the first frame: takes its picture and applies the level's state.
  void Start() override;

  void SetBlocking(bool shouldBlock);
  void ToggleState();
  void Show();
  void Hide();
};

}  // namespace sf
