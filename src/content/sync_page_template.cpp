/*
 * Builds the options' sync controls inside a window that already exists and ties them to one
 * SyncWindow component, which does the work behind every button. Without sync support nothing is
 * made; where sync runs outside the game, a single opening button is enough. Otherwise the
 * window's present controls are listed first, the page is built beside them and hidden, and the
 * opening button joins the list last. That order decides what counts as options content and what
 * counts as page.
 */
#include "content/sync_page_template.h"

#include <string>

#include "platform/node.h"
#include "platform/text_field.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/sync_window.h"

namespace sf {

namespace {

constexpr float kPx = 5;  // a sprite pixel in the window's canvas units
constexpr Color kLabel{0.95f, 0.92f, 0.84f, 1};
constexpr Color kDim{0.75f, 0.75f, 0.7f, 1};
constexpr Color kFieldBox{0.08f, 0.09f, 0.12f, 0.9f};

// Draw orders stack from `order`: boxes and buttons take order + 1 and texts order + 2, so a
// caption lies over its button.
struct Page {
  World& w;
  Node* root;
  int order;

  Node* At(Node* parent, const std::string& name, Vec2 at) {
    Node* n = w.CreateNodeAt(name, parent, {at.x, at.y, 0});
    return n;
  }
  Text* Label(Node* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, float font,
              Color color = kLabel, TextAlign align = TextAlign::Center) {
    Text* t = At(parent, name, at)->AddComponent<Text>();
    t->SetText(text);
    t->size = size;
    t->fontSize = font;
    t->order = order + 2;
    t->color = color;
    t->align = align;
    return t;
  }
  Button* Control(Node* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 px,
                  const std::string& text, float font) {
    Button* b = At(parent, name, at)->AddComponent<Button>();
    b->sprite = sprite;
    b->pressedSprite = sprite + "_pressed";
    // `px` counts sprite pixels: {26, 11} gives a button of 130 by 55 units, and its label, 10
    // narrower and 6 lower, gets 120 by 49.
    b->size = px * kPx;
    b->order = order + 1;
    Label(b->node(), "Label", text, {0, 2}, {px.x * kPx - 10, px.y * kPx - 6}, font);
    return b;
  }
  // A caption on the left and the field's box on the right.
  TextField* Field(const std::string& name, const std::string& caption, float y, const std::string& placeholder,
                   bool secret = false) {
    // Measured from their centres, the caption ends at -235 + 125 = -110 and the box starts at 120
    // - 220 = -100, which leaves a gap of 10 units.
    Label(root, name + "Caption", caption, {-235, y}, {250, 40}, 22, kLabel, TextAlign::Right);
    Button* box = At(root, name, {120, y})->AddComponent<Button>();
    box->size = {440, 44};
    box->color = kFieldBox;
    box->order = order + 1;
    Text* text = Label(box->node(), "Value", "", {0, 0}, {420, 40}, 22, kLabel, TextAlign::Left);
    TextField* f = box->node()->AddComponent<TextField>();
    f->box = box;
    f->label = text;
    f->placeholder = placeholder;
    f->secret = secret;
    return f;
  }
};

}  // namespace

void BuildSyncPage(World& world, Node& window, int order, const Node* keepBackground, const Node* keepClose) {
  if (!SyncWindow::Available()) return;
  SyncWindow* sync = window.AddComponent<SyncWindow>();
  // The click handlers capture this Ref instead of the raw pointer, so a click that comes after
  // the component is gone finds null and does nothing.
  Ref<SyncWindow> ref = sync;
  // In the browser the page's own dialog does it all, with the browser's fields and keyboard.
  if (!SyncWindow::InGame()) {
    // The window itself serves as root here, and `page`, the fields and `optionsContent` stay
    // unset on this path.
    Page p{world, &window, order};
    Button* open = p.Control(&window, "SyncButton", "lang_button", {-95, 180}, {26, 11}, "Sync", 24);
    open->onClick.push_back([ref] {
      if (SyncWindow* s = ref.get()) s->Open();
    });
    return;
  }
  // Must run before the page node is created: the page is a child of the window too and would be
  // listed among the controls it covers. The kept nodes are only compared by address, so a null
  // one just exempts nothing.
  for (Node* child : window.children())
    if (child != keepBackground && child != keepClose) sync->optionsContent.emplace_back(child);

  Node* page = world.CreateNode("SyncPage", &window);
  Page p{world, page, order};
  sync->page = page;
  p.Label(page, "SyncTitle", "Your progress on every device", {0, 205}, {600, 46}, 30);
  sync->address = p.Field("SyncAddress", "Server (WebDAV)", 140, "https://cloud.example/remote.php/dav/files/you/");
  sync->user = p.Field("SyncUser", "User name", 85, "user name");
  sync->password = p.Field("SyncPassword", "App password", 30, "app password", true);
  sync->folder = p.Field("SyncFolder", "Or a synced folder", -25, "a Syncthing or Nextcloud folder");
  // The chain runs address, user, password, folder and ends there; all four fields must exist
  // before it is tied.
  sync->address->next = sync->user.get();
  sync->user->next = sync->password.get();
  sync->password->next = sync->folder.get();
  sync->address->onChange = [ref] {
    if (SyncWindow* s = ref.get()) s->Refresh();
  };

  Button* plain = p.Control(page, "SyncPlainHttp", "wide_button", {60, -80}, {100, 11}, "", 20);
  sync->plainHttpButton = plain;
  // Control hands back only the button, so its Text child is looked up here. It starts empty, and
  // SyncWindow holds it to write the caption.
  sync->plainHttpLabel = plain->node()->GetComponentInChildren<Text>(true);
  plain->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->TogglePlainHttp();
  });

  Button* now = p.Control(page, "SyncNow", "wide_button", {245, -140}, {36, 12}, "Sync now", 24);
  now->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->SyncNow();
  });
  Button* exportButton = p.Control(page, "SyncExport", "lang_button", {-95, -140}, {28, 11}, "Export", 24);
  exportButton->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->Export();
  });
  Button* importButton = p.Control(page, "SyncImport", "lang_button", {60, -140}, {28, 11}, "Import", 24);
  importButton->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->Import();
  });
  Button* back = p.Control(page, "SyncBack", "lang_button", {-255, -140}, {28, 11}, "Back", 24);
  back->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->Back();
  });
  sync->stateLine = p.Label(page, "SyncState", "", {0, -192}, {680, 36}, 20);
  sync->secretLine = p.Label(page, "SyncSecret", "", {0, -228}, {680, 32}, 18, kDim);
  // The page starts hidden, so the window first shows its ordinary options.
  page->SetActive(false);

  // The options' button that opens the page, on the top row between the achievements and the reset.
  Button* open = p.Control(&window, "SyncButton", "lang_button", {-95, 180}, {26, 11}, "Sync", 24);
  open->order = order + 1;
  open->onClick.push_back([ref] {
    if (SyncWindow* s = ref.get()) s->Open();
  });
  // Made after the loop above, this button has to be listed by hand to belong to the options
  // content like its neighbours.
  sync->optionsContent.emplace_back(open->node());
}

}  // namespace sf
