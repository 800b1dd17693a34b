/*
 * Fills the label from its message number, or leaves it as it was when the lookup fails.
 */
#include "game/localisation/LanguaageSettext.h"

#include "game/localisation/LanguageMgr.h"
#include "game/localisation/TextSetting.h"

void LanguaageSettext::Awake() {
  const auto target = text_setting::Find(*this, "LanguaageSettext");
  if (target.text) target.text->text = target.manager->GetMsg(index);
}
