/*
 * Remembers the language last shown, so Update rewrites the label only after the player's choice
 * changes.
 */
#include "presentation/notice_label.h"

#include "platform/node.h"
#include "platform/ui.h"

namespace sf {

void NoticeLabel::OnEnable() {
  if (!table) return;
  // Stored before the label test, so a node without a Text isn't retried at each Update.
  shown_ = LanguageManager::getUserLanguageForDict(*table);
  Text* label = GetComponent<Text>();
  if (!label) return;
  LanguageManager::SetTranslated(*label, *table);
  if (keepRight) label->align = label->rightToLeft ? TextAlign::Left : TextAlign::Right;
}

void NoticeLabel::Update() {
  if (table && LanguageManager::getUserLanguageForDict(*table) != shown_) OnEnable();
}

}  // namespace sf
