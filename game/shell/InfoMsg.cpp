/*
 * Writes one feed line in the colour of its kind and schedules its removal. Amounts get a
 * localised label and a plus sign in front, while ITEM and INFO show the message as it is.
 */
#include "game/shell/InfoMsg.h"

#include "engine/core/GameObject.h"
#include "game/shell/ShellMsg.h"

namespace {
constexpr int kXpMsg = 1001;
constexpr int kGoldMsg = 1147;
constexpr int kCloverMsg = 1065;
}  // namespace

void InfoMsg::Setting(INFOMSGTYPE type, const std::string& msg) {
  // Scheduled before the label is checked, so a line without a text widget also goes away.
  tv::Destroy(&gameObject(), kLifetime);
  tv::Text* line = msgtext.Get();
  if (!line) return;
  switch (type) {
    case INFOMSGTYPE::EXP:
      line->color = tv::Color::cyan();
      // The message "500 (50)" becomes the label, a tab and "+500 (50)".
      line->text = ShellMsg(kXpMsg) + "\t+" + msg;
      break;
    case INFOMSGTYPE::GOLD:
      line->color = tv::Color::yellow();
      line->text = ShellMsg(kGoldMsg) + "\t\t+" + msg;
      break;
    case INFOMSGTYPE::ITEM:
      line->color = tv::Color::cyan();
      line->text = msg;
      break;
    case INFOMSGTYPE::INFO:
      line->color = tv::Color::gray();
      line->text = msg;
      break;
    case INFOMSGTYPE::CLOVER:
      line->color = tv::Color::green();
      line->text = ShellMsg(kCloverMsg) + "\t+" + msg;
      break;
  }
}
