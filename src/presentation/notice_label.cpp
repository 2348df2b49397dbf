#include "presentation/notice_label.h"

#include "platform/node.h"
#include "platform/ui.h"

namespace sf {

void NoticeLabel::OnEnable() {
  if (!table) return;
  if (Text* label = GetComponent<Text>()) LanguageManager::SetTranslated(*label, *table);
}

}  // namespace sf
