#pragma once
// The data-server client: keeps the player's whole progress on the data server. A save-cycle
// instance (one of the connectivity loop's server objects in the game scene) uploads the save
// record 10 seconds after it connects and every 200 seconds after that (600 under the
// power-save cover) and carries the purchase, suspension and coupon reports. A load-only
// instance (switched off in the sign-in scene until the login flow marks it) asks for the
// account's record once and restores it into the store.
#include <cstdint>

#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class DataServer : public ServerMain {
 public:
  static inline tv::Current<DataServer> current;

  // Set on a load-only instance by ServerLoaddata before it comes alive.
  bool Serverloaddata = false;
  // True while a save-cycle instance is connected; every upload, report and timer change is
  // skipped while it is false. Never set on a load-only instance.
  bool IsConnecting = false;
  // Seconds since the last upload; starts 10 seconds short of the interval.
  float SendTimer = 190.0f;
  // The reply to the manual save's upload shows "Complete!".
  bool SaveComp = false;

  static constexpr float kSaveInterval = 200.0f;
  static constexpr float kPowerSaveInterval = 600.0f;
  static constexpr float kFirstSaveDelay = 1.0f;
  static constexpr float kCashReportAdvance = 195.0f;
  static constexpr std::int16_t kFirstSaveConstant = 3;
  static constexpr std::uint8_t kBanServerOrder = 101;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ServerLoaddata() { Serverloaddata = true; }
  bool GetIsConnect() const { return IsConnecting; }
  static std::int16_t DataMaxCount();

  void SAVE_USERDATA_REQ_SEND();
  void SAVE_LOADDATA_REQ_SEND();
  void SAVE_FIRST_REQ_SEND();
  // After a real-money purchase: the product's purchase weight; the next upload follows soon.
  void SAVE_CASH_BUY_REQ_SEND(int cash);
  // ty is the failed checksum group 0..8, 99 for the double group or 101 after a suspension
  // the server ordered. Sent only while IsConnecting; otherwise dropped, never queued.
  void SN_USER_BAN_REQ_SEND(unsigned char ty);
  // After the coupon window matched its code; the code itself never travels. True when the
  // request went out (false while not connected, before the first-save request has named the
  // account to the server, or when the connection refused it).
  bool SAVE_COUPON_REQ_SEND();
  // Brings the next upload closer by `time` seconds.
  void AddSaveTimer(float time);
  // The reply to the next upload (not to one already on its way) shows "Complete!" once.
  void SetManualSaveComp();

  // Restores the record of a load reply whose result byte has been read. False when nothing
  // was written (another account's record, or a damaged one; logged).
  bool RECV_LOADDATA(Corrow::CPacket& msg);
  // The load request went out and its reply has not come yet.
  bool IsLoadPending() const { return loadPending_; }

  void on_connected() override;
  void on_recv(Corrow::CPacket& msg) override;
  void on_Disconnected() override;

  // Uploads sent whose reply has not come yet.
  int UploadsInFlight() const { return uploadsInFlight_; }

 protected:
  // Hands a finished request to the connection; false when it could not be sent.
  virtual bool Send(Corrow::PooledPacket packet);

 private:
  // Writes and sends the save record; false when it did not go out (logged).
  bool UploadRecord();
  void OnSaveReply(Corrow::CPacket& msg);
  void OnLoadReply(Corrow::CPacket& msg);
  void OnCouponReply(Corrow::CPacket& msg);
  void OnUpdateNotice(Corrow::CPacket& msg);
  void OnSuspension();
  void RefuseRestore();

  int uploadsInFlight_ = 0;
  // Replies still to come for uploads sent before the manual save was asked for.
  int repliesBeforeManualSave_ = 0;
  // The next upload is the manual save's own.
  bool manualUploadDue_ = false;
  // The first-save request, which names the account to the server, has gone out.
  bool accountNamed_ = false;
  bool loadPending_ = false;
  int couponRepliesDue_ = 0;
};
