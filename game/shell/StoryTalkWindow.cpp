/*
 * Fills a list of lines by stage once, then runs a coroutine that alternates 2 seconds hidden with
 * 4 seconds shown, picking a random line each round.
 */
#include "game/shell/StoryTalkWindow.h"

#include "engine/core/Random.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr float kHiddenTime = 2.0f;
constexpr float kShownTime = 4.0f;
}  // namespace

void StoryTalkWindow::Awake() {
  const int stage = PlayDataManager::GetStageLevel();
  // The villagers' lines are the same Korean in every language.
  if (stage == 0) MsgList.emplace_back("어!? 용사님! 용사님이 오셨다!");
  if (stage == 1) MsgList.emplace_back("악마를 한번에 처리하시다니 대단해요!!");
  if (stage == 0 || stage == 1) {
    MsgList.emplace_back("용사님을 찬양하자!!");
    MsgList.emplace_back("용사님 사랑해요!!");
  }
  // Stages other than 0 and 1 add nothing here; an empty list must not start the loop, which
  // indexes it by a random pick.
  if (!MsgList.empty()) StartCoroutine("StoryLoop", StoryLoop());
}

void StoryTalkWindow::ShowBubble(bool shown) {
  if (tv::Text* text = StoryText.Get()) text->SetEnabled(shown);
  if (tv::Image* bubble = StoryImage.Get()) bubble->SetEnabled(shown);
}

tv::Routine StoryTalkWindow::StoryLoop() {
  while (true) {
    ShowBubble(false);
    co_await tv::WaitForSeconds{kHiddenTime};
    const int pick = tv::Random::Range(0, static_cast<int>(MsgList.size()));
    // Swapped while the bubble is still hidden, so the player never sees the line change.
    if (tv::Text* text = StoryText.Get()) text->text = MsgList[static_cast<size_t>(pick)];
    ShowBubble(true);
    co_await tv::WaitForSeconds{kShownTime};
  }
}
