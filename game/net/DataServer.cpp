#include "game/net/DataServer.h"

#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/net/ReplyReader.h"
#include "game/net/SaveRecord.h"
#include "game/net/ServerReplies.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/PowerSaveMode.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"

namespace {
constexpr int kCompleteMsg = 601;
constexpr int kNewItemMsg = 764;
constexpr int kCouponUsedMsg = 138;
constexpr int kGemResource = 0;
constexpr const char* kSuspendedText = "Suspended account";

// A player exists once the starting kit's first item is owned; an empty store must never
// overwrite the account's record on the server.
bool StoreHoldsPlayer() { return PlayDataManager::GetEquipItem(0, 1) != -1; }
}  // namespace

void DataServer::Awake() {
  if (!current.ClaimOrDestroy(this, "Double DataServer")) return;
  AddNetworkManager();
  // No group (a stored number other than 0..2) leaves this instance idle in `current`, so
  // the connectivity loop makes no other.
  EnterAccountServer(GameServerKind::Data);
}

void DataServer::OnDestroy() { current.Release(this); }

std::int16_t DataServer::DataMaxCount() { return save_record::kShortCount; }

bool DataServer::Send(Corrow::PooledPacket packet) {
  Corrow::CNetworkManager* network = network_manager.Get();
  if (!network) return false;
  return network->send(std::move(packet));
}

void DataServer::on_connected() {
  ServerMain::on_connected();
  if (Serverloaddata) {
    SAVE_LOADDATA_REQ_SEND();
    return;
  }
  Invoke("SAVE_FIRST_REQ_SEND", kFirstSaveDelay, [this] { SAVE_FIRST_REQ_SEND(); });
  IsConnecting = true;
}

void DataServer::on_Disconnected() {
  ServerMain::on_Disconnected();
  // A connection that is gone takes its uploads and requests with it; nobody may think it is
  // still up, and no reply on a later connection answers them.
  IsConnecting = false;
  uploadsInFlight_ = 0;
  repliesBeforeManualSave_ = 0;
  SaveComp = false;
  manualUploadDue_ = false;
  accountNamed_ = false;
  loadPending_ = false;
  couponRepliesDue_ = 0;
}

void DataServer::Update() {
  if (!IsConnecting) return;
  SendTimer += tv::Time::deltaTime();
  const float limit = PowerSaveMode::isOpen ? kPowerSaveInterval : kSaveInterval;
  if (SendTimer >= limit) {
    SAVE_USERDATA_REQ_SEND();
    SendTimer = 0.0f;
  }
}

void DataServer::SAVE_USERDATA_REQ_SEND() {
  if (!IsConnecting) return;
  const bool manual = manualUploadDue_;
  manualUploadDue_ = false;
  if (UploadRecord()) return;
  // No reply will come for the manual save: a later periodic one must not confirm it.
  if (manual && SaveComp) {
    tv::Log::Warning("DataServer: the manual save's upload did not go out; it will not be confirmed");
    SaveComp = false;
  }
}

bool DataServer::UploadRecord() {
  if (!StoreHoldsPlayer()) {
    tv::Log::Info("DataServer: the store holds no player yet; nothing is uploaded");
    return false;
  }
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::SAVE_USERDATA_REQ);
  if (!save_record::WriteSaveRecord(*packet)) {
    tv::Log::Error("DataServer: the nickname is longer than " + std::to_string(save_record::kMaxNicknameBytes) +
                   " bytes, so the save record does not fit its frame; it is not sent");
    return false;
  }
  if (!Send(std::move(packet))) return false;
  ++uploadsInFlight_;
  return true;
}

void DataServer::SAVE_LOADDATA_REQ_SEND() {
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::SAVE_LOADDATA_REQ);
  packet->push(std::int32_t{PlayDataManager::GetSN()});
  if (Send(std::move(packet))) loadPending_ = true;
}

void DataServer::SAVE_FIRST_REQ_SEND() {
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::SAVE_FIRST_REQ);
  packet->push(std::int32_t{PlayDataManager::GetSN()});
  packet->push(kFirstSaveConstant);
  if (Send(std::move(packet))) accountNamed_ = true;
}

void DataServer::SAVE_CASH_BUY_REQ_SEND(int cash) {
  if (!IsConnecting) return;
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::SAVE_CASH_BUY_REQ);
  packet->push(std::int32_t{cash});
  Send(std::move(packet));
  SendTimer += kCashReportAdvance;
}

void DataServer::SN_USER_BAN_REQ_SEND(unsigned char ty) {
  if (!IsConnecting) return;
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::SN_USER_BAN);
  packet->push(std::int32_t{PlayDataManager::GetSN()});
  packet->push(std::uint8_t{ty});
  Send(std::move(packet));
}

bool DataServer::SAVE_COUPON_REQ_SEND() {
  if (!IsConnecting) return false;
  // Until the server knows whose connection this is it refuses every coupon as used.
  if (!accountNamed_) {
    tv::Log::Info("DataServer: a coupon request waits for the account to be named; not sent");
    return false;
  }
  if (!Send(Corrow::CPacket::create(Corrow::SAVE_COUPON_REQ))) return false;
  ++couponRepliesDue_;
  return true;
}

void DataServer::AddSaveTimer(float time) {
  if (!IsConnecting) return;
  SendTimer += time;
}

void DataServer::SetManualSaveComp() {
  SaveComp = true;
  manualUploadDue_ = true;
  repliesBeforeManualSave_ = uploadsInFlight_;
}

void DataServer::on_recv(Corrow::CPacket& msg) {
  ServerMain::on_recv(msg);
  switch (msg.pop_protocol_id()) {
    case Corrow::SN_USER_BAN:
      OnSuspension();
      break;
    case Corrow::SAVE_USERDATA_REQ:
      OnSaveReply(msg);
      break;
    case Corrow::SAVE_LOADDATA_REQ:
      OnLoadReply(msg);
      break;
    case Corrow::SAVE_COUPON_REQ:
      OnCouponReply(msg);
      break;
    case Corrow::SAVE_UPDATE_REQ:
      OnUpdateNotice(msg);
      break;
    default:
      break;
  }
}

void DataServer::OnSuspension() {
  if (LobbyMsg* box = LobbyMsg::current.Get()) {
    box->OnTextMsg(kSuspendedText);
    box->GameFailed();
  } else {
    tv::Log::Warning("DataServer: the account is suspended, but the scene has no message box to say so");
  }
  PlayDataManager::BanthisAll(PlayDataManager::BanServerOrder);
}

void DataServer::OnSaveReply(Corrow::CPacket& msg) {
  if (uploadsInFlight_ > 0) --uploadsInFlight_;
  // Replies to uploads that left before the manual save was asked for do not confirm it.
  const bool answersManualSave = SaveComp && repliesBeforeManualSave_ == 0;
  if (SaveComp && repliesBeforeManualSave_ > 0) --repliesBeforeManualSave_;
  ReplyReader reader(msg);
  const std::int16_t version = replies::ReadSaveVersion(reader);
  if (!reader.ok()) {
    // A short reply would read as version 0: the stored version stays, and a manual save
    // answered this way is not confirmed.
    reader.LogRefused("DataServer: a save reply");
    if (answersManualSave) SaveComp = false;
    return;
  }
  PlayDataManager::SetSaveFileVr(version);
  if (!answersManualSave) return;
  if (LobbyMsg* box = LobbyMsg::current.Get()) box->OnTextMsg(ShellMsg(kCompleteMsg));
  SaveComp = false;
}

void DataServer::OnLoadReply(Corrow::CPacket& msg) {
  // Only the request's own reply may replace the store.
  if (!loadPending_) {
    tv::Log::Warning("DataServer: a load reply that was not asked for was dropped; the store is kept");
    return;
  }
  loadPending_ = false;
  ReplyReader reader(msg);
  const std::uint8_t result = replies::ReadLoadResult(reader);
  // Without its result byte the reply would read as "no record": a new account whose first
  // upload replaces the account's record on the server.
  if (!reader.ok()) {
    reader.LogRefused("DataServer: a load reply");
    RefuseRestore();
    return;
  }
  SceneLoader* loader = SceneLoader::current.Get();
  if (result == 1 || result == 2) {
    if (!RECV_LOADDATA(msg)) {
      RefuseRestore();
      return;
    }
  } else if (PlayDataManager* data = PlayDataManager::current.Get()) {
    data->BaseSetting();
  } else {
    tv::Log::Error("DataServer: no PlayDataManager to give a new account its starting values");
  }
  if (!loader) {
    tv::Log::Error("DataServer: the scene has no SceneLoader to go on after the load reply");
    return;
  }
  if (result == 2) loader->OnLoadLobbyScene();
  else loader->OnPlayInGame();
}

void DataServer::RefuseRestore() {
  // Going on would enter the game with an empty store, whose first upload would replace the
  // account's record on the server. Dropping this client instead is what the sign-in watches
  // for: it says the sign-in failed and offers to try again.
  tv::Log::Error("DataServer: the account's record could not be restored; the sign-in stops here");
  tv::Destroy(&gameObject());
}

bool DataServer::RECV_LOADDATA(Corrow::CPacket& msg) {
  // Decoded and checked whole before anything is deleted: a damaged reply must not cost the
  // device its own progress.
  save_record::DecodeResult decoded = save_record::DecodeLoadReply(msg);
  if (!decoded.record) {
    ReplyReader::LogRefused("DataServer: a load reply", decoded.problem);
    return false;
  }
  const save_record::LoadedRecord& record = *decoded.record;
  const int sn = PlayDataManager::GetSN();
  if (record.sn != sn) {
    tv::Log::Warning("DataServer: a load reply for another account was ignored; the store is kept");
    return false;
  }
  const std::string email = PlayDataManager::GetEmail();
  const int serverNum = PlayDataManager::GetDataServerNum();
  SecurityPrefs::DeleteAll();
  PlayDataManager::SetSN(sn);
  PlayDataManager::SetEmail(email);
  PlayDataManager::SetDataServerNum(serverNum);
  PlayDataManager::SetSaveFileVr(record.version);
  save_record::WriteRecordToStore(record);
  if (PlayDataManager* data = PlayDataManager::current.Get()) {
    data->defaultCharactor();
    // Index 28 comes back from the record too, and outranks every other item of its type.
    for (int type = 0; type < 3; ++type)
      if (PlayDataManager::GetEquipItem(type, save_record::kEquipCarriedIndex) != -1)
        data->SetEquipSlot(type, save_record::kEquipCarriedIndex);
  } else {
    tv::Log::Error("DataServer: no PlayDataManager to write the checksum sums after a restore");
  }
  PlayDataManager::defaultLoadSetting();
  return true;
}

void DataServer::OnCouponReply(Corrow::CPacket& msg) {
  if (couponRepliesDue_ == 0) {
    tv::Log::Warning("DataServer: a coupon reply that was not asked for was dropped");
    return;
  }
  --couponRepliesDue_;
  ReplyReader reader(msg);
  const replies::Coupon reply = replies::ReadCoupon(reader);
  if (!reader.ok()) return reader.LogRefused("DataServer: a coupon reply");
  SystemMsgMgr* toasts = SystemMsgMgr::current.Get();
  if (!reply.granted) {
    if (toasts) toasts->AddMsg(ShellMsg(kCouponUsedMsg));
    return;
  }
  const std::int16_t gems = reply.gems;
  PlayDataManager::AddGem(gems);
  if (!toasts) return;
  toasts->AddMsg(ShellMsg(kNewItemMsg));
  toasts->MsgActive(toasts->ResourceGetMsg(kGemResource, static_cast<double>(gems)));
}

void DataServer::OnUpdateNotice(Corrow::CPacket& msg) {
  ReplyReader reader(msg);
  const std::uint8_t required = replies::ReadUpdateNotice(reader);
  if (!reader.ok()) return reader.LogRefused("DataServer: an update notice");
  LobbyMsg* box = LobbyMsg::current.Get();
  if (!box) return;
  if (required != 0) box->OnUpdateReqQuit();
  else box->OnUpdateReq();
}
