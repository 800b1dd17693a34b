#pragma once
// The ranking-server client, on the third of the server objects the connectivity loop creates.
// Once the server confirms the registration (reply 11 with 2) it uploads the stage, boss and
// arena results, fetches the three ranking lists for the ranking windows, asks for an arena
// opponent and, once a day, for the daily rank reward. A lost connection destroys the object;
// the next one registers again, so the scores are re-sent after every reconnection.
#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "game/net/ReplyReader.h"
#include "game/net/ServerMain.h"

class RankServer : public ServerMain {
 public:
  static inline tv::Current<RankServer> current;

  // "ShopHave" bit of the day's rank reward; the daily reset clears it.
  static constexpr int kDayRewardShopBit = 25;
  // Request 15 goes only for a boss score above this.
  static constexpr double kMinBossScore = 100.0;

  // Registration confirmed on this connection (reply 11 with 2); never cleared.
  bool IsConnect = false;

  void Awake() override;
  void OnDestroy() override;

  void on_connected() override;
  void on_recv(Corrow::CPacket& msg) override;

  // Each sends its request when its condition holds; otherwise nothing is sent or shown.
  void RANK_FIRST_REQ_SEND();
  void RANK_STAGE_REG_REQ_SEND();
  void RANK_STAGE_REV_REQ_SEND();
  void RANK_STAGE_RANKCHECK_REQ_SEND();
  void RANK_BOSS_REG_REQ_SEND();
  void RANK_BOSS_REV_REQ_SEND();
  // The arena duel's outcome with the hero's own snapshot.
  void RANK_PVP_REG_REQ_SEND(bool Winlose);
  void RANK_PVP_REV_REQ_SEND();
  // Asks for an opponent. One request is pending at a time: a second press before the reply
  // sends nothing, and a reply 19 that nobody asked for starts no duel.
  void RANK_PVP_START_REQ_SEND();
  // Asks for the day's rank reward; a reply that nobody asked for pays nothing.
  void DAY_RANK_REWARD_REQ_SEND();

  // Upload after registration: stage, own stage place, boss score, daily reward, a second apart.
  tv::Routine FirstSend();
  bool GetIsConnecting() const { return IsConnect; }
  bool IsPVPStartPending() const { return pvpStartPending_; }

 protected:
  // Hands a finished request to the connection; false when it could not be sent.
  virtual bool Send(Corrow::PooledPacket packet);

 private:
  void OnListReply(ReplyReader& reader, int list);
  void OnPVPStartReply(ReplyReader& reader);
  void OnDayRewardReply(ReplyReader& reader);

  bool pvpStartPending_ = false;
  bool dayRewardPending_ = false;
};
