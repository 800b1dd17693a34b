#pragma once
// One line of the info feed: coloured by its kind, gone 4 seconds after it is set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class InfoMsg : public tv::Component {
 public:
  enum class INFOMSGTYPE : int { EXP = 0, GOLD = 1, ITEM = 2, INFO = 3, CLOVER = 4 };

  static constexpr float kLifetime = 4.0f;

  tv::Handle<tv::Text> msgtext;

  // A kind outside the list leaves the template's text and colour, and the line still goes.
  void Setting(INFOMSGTYPE type, const std::string& msg);
};

using INFOMSGTYPE = InfoMsg::INFOMSGTYPE;
