#include "game/battle/CamFollow.h"

#include "engine/core/Time.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageUIInfo.h"
#include "game/state/PlayDataManager.h"

void CamFollow::Awake() { current.Claim(this, "Not Single CamFollow"); }

void CamFollow::BossEventStart(tv::GameObject* bosstarget) {
  BossTarget = bosstarget ? bosstarget->handle() : nullptr;
}

tv::Routine CamFollow::ClearSloWMotion() {
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  tv::Time::SetTimeScale(0.02f);
  co_await tv::WaitForSeconds{0.04f};
  tv::Time::SetTimeScale(1.0f);
  co_await tv::WaitForSeconds{0.8f};
  tv::Time::SetTimeScale(0.1f);
  co_await tv::WaitForSeconds{0.05f};
  tv::Time::SetTimeScale(1.0f);
  // Only a normal stage goes on to the next one: a stage started meanwhile (a window's choice,
  // the hero's death) keeps its own course.
  if (!ObjectSpawner::current || ObjectSpawner::current->GetStageMode() != STAGETYPE::NORMAL) co_return;
  if (ResultWindow::current) ResultWindow::current->ResultOpen(STAGETYPE::NORMAL);
  PlayDataManager::AddStageLevel();
  ObjectSpawner::current->StageStart(STAGETYPE::NORMAL, PlayDataManager::GetStageLevel());
}

tv::Routine CamFollow::DieCamLoopStart() {
  while (true) co_await tv::EndOfFrame{};
}
