/*
 * Plays lesson cards from a queue of pointers to the lesson book's own entries: a single card for
 * a level, or the whole book in turn. Open puts one queue entry on the window and restarts its
 * picture loop, and Update then steps the frames and has the picture redrawn. Next and Close both
 * record the card on show as seen before they leave it. Whether a card is showing is read from the
 * window's active state, so the queue has to be filled before Open switches the window on.
 */
#include "flow/lesson_card.h"

#include <algorithm>

#include "audio/sounds.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/language_manager.h"
#include "presentation/lesson_book.h"
#include "store/prefs.h"

namespace sf {

namespace {

constexpr float kCell = 1.2f;  // a board cell in world units at full size
constexpr int kBoardOrder = 242;

}  // namespace

// An empty name means no card and passes silently, while an unknown one is logged. A stored value
// above 0 counts as seen.
void LessonCard::ShowForLevel(const std::string& lesson) {
  if (lesson.empty()) return;
  const Lesson* card = LessonBook::Find(lesson);
  if (!card) {
    Debug::LogWarning("No lesson card named '" + lesson + "'");
    return;
  }
  if (world().prefs().GetFloat(SeenKey(lesson), 0) > 0) return;
  queue_ = {card};
  Open(0);
}

void LessonCard::ShowAll() {
  queue_.clear();
  for (const Lesson& l : LessonBook::All()) queue_.push_back(&l);
  Open(0);
}

bool LessonCard::Shown() const {
  const Node* w = window.get();
  return w && w->activeSelf();
}

std::string LessonCard::CurrentLesson() const {
  return Shown() && index_ < queue_.size() ? queue_[index_]->name : std::string();
}

// An index past the queue, as with an empty lesson book, leaves the window as it was.
void LessonCard::Open(size_t index) {
  Node* w = window.get();
  if (!w || index >= queue_.size()) return;
  index_ = index;
  frame_ = 0;
  time_ = 0;
  const Lesson& card = *queue_[index];
  Debug::Log("Lesson card '" + card.name + "'");
  if (Text* t = sentence.get()) LanguageManager::SetTranslated(*t, card.sentence);
  if (Text* t = hint.get()) LanguageManager::SetTranslated(*t, LessonBook::TAP_TO_CONTINUE());
  // A lone card blanks the counter; the second of twelve reads "2 / 12".
  if (Text* t = counter.get())
    t->SetText(queue_.size() > 1 ? std::to_string(index + 1) + " / " + std::to_string(queue_.size()) : std::string());
  w->SetActive(true);
  DrawFrame();
}

void LessonCard::MarkSeen() {
  if (index_ >= queue_.size()) return;
  world().prefs().SetFloat(SeenKey(queue_[index_]->name), 1);
  game::Prefs::Save();
}

// After the last card Close marks it a second time, which just writes the same 1 again.
void LessonCard::Next() {
  if (!Shown()) return;
  Sounds::PlayButtonClick();
  MarkSeen();
  if (index_ + 1 < queue_.size()) {
    Open(index_ + 1);
    return;
  }
  Close();
}

// Closing partway through How to play marks the card on show but not the ones after it, so those
// can still appear in their levels.
void LessonCard::Close() {
  if (!Shown()) return;
  MarkSeen();
  if (Node* w = window.get()) w->SetActive(false);
  queue_.clear();
  index_ = 0;
}

void LessonCard::Update() {
  if (!Shown() || index_ >= queue_.size()) return;
  time_ += world().deltaTime();
  if (time_ < frameSeconds) return;
  // The remainder is carried over rather than dropped: at 0.8 s a picture, a time of 0.83 leaves
  // 0.03 for the next one.
  time_ -= frameSeconds;
  frame_ = (frame_ + 1) % std::max<size_t>(1, queue_[index_]->frames.size());
  DrawFrame();
}

// The picture is made afresh for every step of the loop: a few dozen sprites, a few times a second.
void LessonCard::DrawFrame() {
  Node* b = board.get();
  if (!b || index_ >= queue_.size()) return;
  // Walks a copy of the child list, so destroying nodes cannot upset the loop.
  for (Node* c : std::vector<Node*>(b->children().begin(), b->children().end())) world().Destroy(c);
  const Lesson& card = *queue_[index_];
  if (card.frames.empty()) return;
  const auto& rows = card.frames[frame_ % card.frames.size()];
  // The whole board fits the card's picture area; no cell grows past its size on the board.
  const float scale = std::min({1.0f, boardWidth / (kCell * static_cast<float>(card.cols)),
                                boardHeight / (kCell * static_cast<float>(card.rows))});
  // With the default room, 5 columns by 3 rows gives 3.2 / 6 = 0.53 and 2.1 / 3.6 = 0.58, so the
  // width sets the scale.
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      Node* cell = world().CreateNode("LessonCell", b);
      // Centres the columns on the board: three of them stand at -1, 0 and 1 cells. Rows are
      // flipped, as row 0 is the top one and world y grows upwards.
      const float cx = (static_cast<float>(x) - (static_cast<float>(card.cols) - 1) / 2) * kCell * scale;
      const float cy = ((static_cast<float>(card.rows) - 1) / 2 - static_cast<float>(y)) * kCell * scale;
      cell->SetPosition(b->position() + Vec3{cx, cy, 0});
      // Dividing by the parent's world scale cancels it, so the cell's size depends on the fitted
      // scale alone.
      cell->SetLocalScale({scale / b->lossyScale().x, scale / b->lossyScale().y, 1});
      // Lower rows stand in front of the ones above them, as on the board.
      int order = kBoardOrder + 6 * static_cast<int>(y);
      // Each row has six draw orders: row 0 starts at 242 and row 1 at 248, so a cell of up to six
      // sprites stays behind the row below.
      for (const std::string& sprite : LessonBook::SpritesOf(rows[y][x])) {
        Node* layer = world().CreateNode(sprite, cell);
        auto* r = layer->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->layer = DrawLayer::overEverything;
        r->order = order++;
      }
    }
}

}  // namespace sf
