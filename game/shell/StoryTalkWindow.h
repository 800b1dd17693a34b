#pragma once
// The speech bubble of the first two stages: a cheering line every 6 seconds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StoryTalkWindow : public tv::Component {
 public:
  tv::Handle<tv::Text> StoryText;
  tv::Handle<tv::Image> StoryImage;
  std::vector<std::string> MsgList;

  void Awake() override;

 private:
  tv::Routine StoryLoop();
  void ShowBubble(bool shown);
};
