#pragma once
// One row of a ranking list: the listed player's costume portrait, name and ranked value.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RankFrame : public tv::Component {
 public:
  tv::Handle<tv::Image> IconImage;
  tv::Handle<tv::Text> NameText;
  tv::Handle<tv::Text> PointText;

  // The name is shown as given (it may come from another player), a negative value as "0".
  void OnRefresh(std::uint8_t iconindex, const std::string& _name, double _point);
};
