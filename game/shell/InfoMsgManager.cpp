/*
 * Adds lines to the feed and keeps it short. The numeric AddMsg overloads format their amounts and
 * hand over to the text overload, which creates the line from the template, fills it, records it
 * and calls MoveFeed to trim the list and place the parent.
 */
#include "game/shell/InfoMsgManager.h"

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "platform/text/NumberText.h"

namespace {
constexpr float kFeedBaseY = 20.0f;
}  // namespace

void InfoMsgManager::Awake() { current.Claim(this, "Not Single InfoMsgManager"); }

void InfoMsgManager::AddMsg(INFOMSGTYPE type, const std::string& msg) {
  tv::GameObject* line = tv::Templates::Instantiate(lineTemplate, tv::Vector3::zero(), tv::Quaternion::identity(),
                                                    Infotrans.Get());
  if (line) {
    if (InfoMsg* info = line->GetComponentInChildren<InfoMsg>(true))
      info->Setting(type, msg);
    else
      tv::Log::Error("InfoMsgManager: feed line template has no InfoMsg: " + lineTemplate);
    // Recorded even without an InfoMsg: such a line has no timer of its own and goes only when
    // MoveFeed pushes it out.
    Msglist.push_back(line->handle());
  }
  MoveFeed();
}

void InfoMsgManager::AddMsg(INFOMSGTYPE type, long long val) { AddMsg(type, tv::text::FormatLong(val)); }

void InfoMsgManager::AddMsg(INFOMSGTYPE type, long long val, long long bonuseval) {
  std::string msg = tv::text::FormatLong(val);
  if (bonuseval > 0) msg += " (" + tv::text::FormatLong(bonuseval) + ")";
  AddMsg(type, msg);
}

void InfoMsgManager::MoveFeed() {
  tv::GameObject* feed = Infotrans.Get();
  if (!feed) return;
  // Each call adds at most one line, so removing one is enough: the seventh pushes out the first.
  if (Msglist.size() > kMaxLines) {
    // Destroying a line that already removed itself does nothing.
    if (tv::GameObject* oldest = Msglist.front().Get()) tv::Destroy(oldest);
    Msglist.erase(Msglist.begin());
  }
  if (tv::RectTransform* rect = feed->GetComponent<tv::RectTransform>()) {
    const tv::Vector2 position = rect->anchoredPosition();
    // Half the height is added to the base, so a feed 200 high is placed at y 120; with a centred
    // pivot its bottom edge stays at 20.
    rect->SetAnchoredPosition({position.x, kFeedBaseY + rect->height() * 0.5f});
  }
}
