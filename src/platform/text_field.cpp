/*
 * Edits a line of UTF-8 text and draws it into a label. A press on the box makes a field the one
 * shared `editing_` field; Update then feeds typed bytes into `value_` until a closing key or an
 * outside press. Show rebuilds the label after each of these steps.
 */
#include "platform/text_field.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {

// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes are 10xxxxxx, so popping goes on until a lead byte is gone: for "é" (C3
    // A9) both bytes go.
    if ((c & 0xC0) != 0x80) break;
  }
}

size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void TextField::Awake() {
  if (box) {
    Ref<TextField> self = this;
    box->onClick.push_back([self] {
      if (TextField* f = self.get()) f->StartEditing();
    });
  }
  Show();
}

void TextField::SetValue(std::string v) {
  value_ = std::move(v);
  if (value_.size() > kMaxBytes) value_.resize(kMaxBytes);
  Show();
}

void TextField::StartEditing() {
  // The old field stops first: that redraws it without its caret, and its SetTextEntry(false) must
  // come before the true below.
  if (editing_ && editing_ != this) editing_->StopEditing();
  editing_ = this;
  world().input().SetTextEntry(true);
  Show();
}

void TextField::StopEditing() {
  // OnDisable and OnDestroy call this on idle fields too, which must not end another field's
  // typing.
  if (editing_ != this) return;
  editing_ = nullptr;
  world().input().SetTextEntry(false);
  Show();
}

void TextField::Update() {
  if (!editing()) return;
  Input& input = world().input();
  // A press anywhere but on the box ends the typing.
  if (input.pointerDown() && box && world().mainCamera()) {
    const Vec3 at = world().mainCamera()->ScreenToWorldPoint(input.pointerPosition());
    if (!box->WorldRect().Contains({at.x, at.y})) {
      StopEditing();
      return;
    }
  }
  const std::string typed = input.TakeTyped();
  bool changed = false;
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      PopCharacter(value_);
      changed = true;
    } else if (c == '\n' || c == '\t' || c == '\x1b') {
      StopEditing();
      if (c == '\t' && next) next->StartEditing();
      // The rest of the typed text is dropped, not passed on to `next`.
      break;
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && value_.size() < kMaxBytes) {
      value_ += c;
      changed = true;
    }
  }
  // Runs once per Update, however many bytes came in.
  if (changed && onChange) onChange();
  Show();
}

void TextField::Show() {
  if (!label) return;
  std::string shown;
  if (secret) {
    for (size_t i = Characters(value_); i > 0; --i) shown += "\u2022";
  } else {
    shown = value_;
  }
  // A value longer than the box shows its end, where the typing goes on.
  const size_t room = label->fontSize > 0 ? static_cast<size_t>(label->size.x / (label->fontSize * 0.52f)) : 0;
  const size_t count = Characters(shown);
  if (room > 2 && count > room) {
    // One place is kept for the ellipsis: with room 10 and 25 characters, 16 are skipped and the
    // last 9 stay.
    size_t skip = count - (room - 1), at = 0;
    while (skip > 0 && at < shown.size()) {
      ++at;
      while (at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) ++at;
      --skip;
    }
    shown = "…" + shown.substr(at);
  }
  const bool empty = value_.empty() && !editing();
  label->color = empty ? placeholderColor : textColor;
  std::string text = empty ? placeholder : shown + (editing() ? "|" : "");
  if (text != label->text()) label->SetText(std::move(text));
}

}  // namespace sf
