#include "game/shell/SystemMsgMgr.h"

void SystemMsgMgr::Awake() { current.Claim(this, "Not Single SystemMsgMgr"); }

void SystemMsgMgr::OnDestroy() { current.Release(this); }

void SystemMsgMgr::AddMsg(std::string_view msg) { shownMsgs.emplace_back(msg); }
