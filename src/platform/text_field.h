// TextField: a line of text the player types into (a server address, a user name, a password), on a button that
// gives it its box and takes the press that starts the typing. While one is being typed into it has the keyboard
// (Input's text entry): Enter, Tab or Escape ends it (Tab goes on to `next`), Backspace takes back a character, a
// press elsewhere or the window closing ends it too.
#pragma once

#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace sf {

class TextField : public Behaviour {
 public:
  static constexpr size_t kMaxBytes = 512;

  Text* label = nullptr;          // shows the value, a caret while typing, or the placeholder
  Button* box = nullptr;          // its press starts the typing
  std::string placeholder;        // shown, dimmed, while the value is empty
  bool secret = false;            // shown as dots (a password)
  Color textColor{0.95f, 0.92f, 0.84f, 1};
  Color placeholderColor{0.6f, 0.6f, 0.6f, 1};
  Ref<TextField> next;            // where Tab goes
  std::function<void()> onChange;

  const std::string& value() const { return value_; }
  void SetValue(std::string v);
  bool editing() const { return editing_ == this; }
  void StartEditing();
  void StopEditing();
  // The field being typed into, if any.
  static TextField* Editing() { return editing_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override { StopEditing(); }
  void OnDestroy() override { StopEditing(); }

 private:
  void Show();

  std::string value_;
  static inline TextField* editing_ = nullptr;
};

}  // namespace sf
