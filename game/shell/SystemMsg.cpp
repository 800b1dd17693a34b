/*
 * Writes a toast row's text and reveals its reward slot, skipping a widget the row lacks.
 */
#include "game/shell/SystemMsg.h"

#include "engine/core/GameObject.h"
#include "game/shell/ClearRewardSlot.h"

void SystemMsg::SetMsg(const std::string& msg) {
  if (tv::Text* text = MsgText.Get()) text->text = msg;
}

// Only this overload touches the color; the other keeps whatever the text already has.
void SystemMsg::SetMsg(const std::string& msg, tv::Color color) {
  if (tv::Text* text = MsgText.Get()) {
    text->text = msg;
    text->color = color;
  }
}

ClearRewardSlot* SystemMsg::GetItemSlot() {
  ItemImage();
  return Itemslot.Get();
}

void SystemMsg::ItemImage() {
  if (ClearRewardSlot* slot = Itemslot.Get()) slot->gameObject().SetActive(true);
}
