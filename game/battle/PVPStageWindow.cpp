/*
 * Gates arena duels by tickets and by the link to the ranking server. A start click spends
 * nothing: it only sends a request, and PVPStart, run on the reply, takes the ticket, starts the
 * stage and hides the window together with its parent.
 */
#include "game/battle/PVPStageWindow.h"

#include "base/Log.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/SkillPadGroup.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/net/RankServer.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

void PVPStageWindow::OnRefreshInfo() {
  const bool ticket = PlayDataManager::GetPVPTicketCount() > 0;
  if (StartButton) StartButton->interactable = ticket;
  if (TicketText) TicketText->color = ticket ? tv::Color::white() : tv::Color::red();
}

void PVPStageWindow::OnStartClick() {
  if (PlayDataManager::GetPVPTicketCount() < 1) return;
  RankServer* ranking = RankServer::current.Get();
  if (!ranking || !ranking->IsConnect) {
    if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(ShellMsg(kNoConnectionMsg));
    return;
  }
  ranking->RANK_PVP_START_REQ_SEND();
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}

// recvinfo is handed on to StageUIInfo as it came, null included, so no field of it may be read
// here.
void PVPStageWindow::PVPStart(const PVPINFO* recvinfo) {
  if (StageEventUI::current && StageEventUI::current->PVPRunning()) {
    tv::Log::Warning("PVPStageWindow: a duel already runs; the arena reply starts no other");
    return;
  }
  // The count is tested again because it can change between request and reply. This is the last
  // refusal: once AddPVPTicketCount succeeds the ticket is spent, so new checks belong above it.
  if (PlayDataManager::GetPVPTicketCount() < 1 || !PlayDataManager::AddPVPTicketCount(-1)) {
    tv::Log::Warning("PVPStageWindow: no duel ticket left; the arena reply starts no duel");
    return;
  }
  if (ObjectSpawner::current) ObjectSpawner::current->StageStart(STAGETYPE::PVP, 1);
  if (StageUIInfo::current) StageUIInfo::current->PVPCharSpawn(recvinfo);
  gameObject().SetActive(false);
  if (tv::GameObject* parent = gameObject().parent()) parent->SetActive(false);
  if (SkillPadGroup::current) SkillPadGroup::current->AutoStop();
}
