#pragma once
// The data-server client: saves and loads the player record and carries suspension reports.
// It lives on the second of the server objects the connectivity loop creates; until its
// messages exist it claims its `current` and opens no connection.
#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class DataServer : public ServerMain {
 public:
  static inline tv::Current<DataServer> current;

  void Awake() override;
  void OnDestroy() override;

  // Set while the connection is up for saving (not when the client only loads a record).
  bool IsConnecting = false;

  // Reports a suspension: ty is the failed checksum group 0..8, 99 for the double group or
  // 101 after a suspension the server ordered. Sent only while IsConnecting; otherwise it is
  // dropped, never queued.
  void SN_USER_BAN_REQ_SEND(unsigned char ty);

 protected:
  // The packet path of SN_USER_BAN (protocol 2): the account serial number and ty.
  virtual void SendUserBan(int sn, unsigned char ty);
};
