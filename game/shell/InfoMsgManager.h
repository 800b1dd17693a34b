#pragma once
// The info feed: lines under one parent, at most six kept, the parent moved after every line.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "game/shell/InfoMsg.h"

class InfoMsgManager : public tv::Component {
 public:
  static constexpr size_t kMaxLines = 6;

  static inline tv::Current<InfoMsgManager> current;

  tv::Handle<tv::GameObject> Infotrans;  // parent of the lines; carries a RectTransform
  std::string lineTemplate;              // template path of a feed line (carries InfoMsg)
  // Oldest first. A line that has already removed itself stays listed until pushed out.
  std::vector<tv::Handle<tv::GameObject>> Msglist;

  void Awake() override;

  void AddMsg(INFOMSGTYPE type, const std::string& msg);
  void AddMsg(INFOMSGTYPE type, long long val);
  // `bonuseval` above 0 is shown after the amount in brackets: "500 (50)".
  void AddMsg(INFOMSGTYPE type, long long val, long long bonuseval);

 private:
  void MoveFeed();
};
