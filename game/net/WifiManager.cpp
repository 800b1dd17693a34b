/*
 * Polls the device and applies the result to the status frames and the server objects. No pass
 * remembers the one before: while online, each asks again for missing servers, which is how
 * dropped ones return, and while offline, each repeats the shutdown and the failure message.
 */
#include "game/net/WifiManager.h"

#include "game/shell/LobbyMsg.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "platform/device/Device.h"

void WifiManager::Start() { StartCoroutine("ConnectingLoop", ConnectingLoop()); }

tv::Routine WifiManager::ConnectingLoop() {
  while (true) {
    Pass();
    co_await tv::WaitForSeconds{kPassEvery};
  }
}

void WifiManager::Pass() {
  const int reachability = static_cast<int>(tv::Device::GetReachability());
  const float battery = tv::Device::BatteryLevel();
  for (const tv::Handle<WifiUIFrame>& frame : Wifiui) {
    if (WifiUIFrame* f = frame.Get()) {
      f->WIFIRefresh(reachability);
      f->BattertyLevel(battery);
    }
  }
  ServerConnectManager* manager = connentManager.Get();
  // Only 1 and 2 count as online; another value takes the offline path below.
  if (reachability == 1 || reachability == 2) {
    if (manager) manager->ConnectServer();
    return;
  }
  if (manager) manager->ServerOff();
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(ShellMsg(kConnectFailedMsg));
  if (LobbyMsg* box = LobbyMsg::current.Get()) box->OnTextMsg(ShellMsg(kConnectFailedMsg));
}
