/*
 * Writes the prefix and the message as one string, leaving the label untouched when the lookup
 * fails.
 */
#include "game/localisation/LanguaageSetADD.h"

#include "game/localisation/LanguageMgr.h"
#include "game/localisation/TextSetting.h"

void LanguaageSetADD::Awake() {
  const auto target = text_setting::Find(*this, "LanguaageSetADD");
  if (target.text) target.text->text = frontst + target.manager->GetMsg(index);
}
