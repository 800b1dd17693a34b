// PlayDataManager's life in the scene, the starting values of a new account, the identity of
// the account and the demon-hunt scores and rankings.
#include "game/state/PlayDataManager.h"

#include <array>

#include "game/localisation/LanguageMgr.h"
#include "game/state/PlayDataStore.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"

using PlayDataStore::Key;

// Ties the player's data to the scene and prepares a fresh or loaded record. Awake claims the
// shared instance and computes the costume bonus, and OnDestroy gives the claim back. For a new
// account BaseSetting calls defaultCharactor, which writes the checksum sums first, and then adds
// the starting items through guarded writes that depend on those sums. Identity, scores and
// rankings are plain unguarded values with defaults that mean "nothing stored". Message texts come
// from the live LanguageMgr, or are empty without one.
std::string PlayDataStore::Msg(int index) {
  if (const LanguageMgr* language = LanguageMgr::current.Get()) return language->GetMsg(index);
  return {};
}

// The bonus lives in memory, unlike the stored values, so it has to be computed here before
// anything reads it.
void PlayDataManager::Awake() {
  current.Claim(this, "Not Single PlayDataManager");
  tv::Device::SetSleepTimeout(tv::Device::NeverSleep);
  CloverBonusState();
}

void PlayDataManager::OnDestroy() { current.Release(this); }

// Summing as doubles keeps large levels from wrapping. Costume levels 3, 0, 2 and 1 give 6, so the
// bonus is 0.06.
void PlayDataManager::CloverBonusState() {
  double levels = 0.0;
  for (int i = 0; i < 4; ++i) levels += static_cast<double>(GetSkinLv(i));
  CloverBonus = 0.01 * levels;
}

// ---- First run and record load ----

void PlayDataManager::BaseSetting() {
  // Item 1 of type 0 serves as the mark of an existing account: once it is owned, later calls
  // leave everything alone.
  if (GetEquipItem(0, 1) != -1) return;
  // Must come before the grants below, as they check sums that this call writes.
  defaultCharactor();
  // On a new account this turns -1 into 0: owned, with no spare copies.
  SetEquipItem(0, 1, GetEquipItem(0, 1) + 1);
  SetEquipItem(1, 1, GetEquipItem(1, 1) + 1);
  AddSkinLv(0);
  AddDevilTicketCount(1);
  SetBuff(0, 1200);
  SetBuff(1, 1200);
}

// Sums are taken from whatever is stored at this moment, so a loaded record must be complete
// before the call.
void PlayDataManager::defaultCharactor() {
  FirstAllDataSet();
  SetCurrentSkinIndex(0);
  // The highest owned index of each type (1 to 28; index 0 is never owned) is worn; without one,
  // the starting slots.
  std::array<int, 3> slots{1, 1, 0};
  // The scan runs upwards and overwrites, so the last hit is the highest: owning 1, 3 and 7
  // selects 7. Spare copies do not matter, since a count of 0 is also owned.
  for (int type = 0; type < 3; ++type)
    for (int i = 1; i <= EquipMaxCount; ++i)
      if (GetEquipItem(type, i) != -1) slots[type] = i;
  // Stored only after all types are scanned; each call also refreshes the equipment state.
  for (int type = 0; type < 3; ++type) SetEquipSlot(type, slots[type]);
}

// Reads the maximum from the store, so it belongs after a record has been loaded.
void PlayDataManager::defaultLoadSetting() { SetStageLevel(GetMaxStageLevel()); }

// ---- Identity, server, play time ----

std::string PlayDataManager::GetUserName() { return SecurityPrefs::GetString("UserID", "?"); }
void PlayDataManager::SetUserName(std::string_view name) { SecurityPrefs::SetString("UserID", name); }
std::string PlayDataManager::GetEmail() { return SecurityPrefs::GetString("Email", "?"); }
void PlayDataManager::SetEmail(std::string_view mail) { SecurityPrefs::SetString("Email", mail); }
// -1 means no number has been stored yet.
int PlayDataManager::GetSN() { return SecurityPrefs::GetInt("SN", -1); }
void PlayDataManager::SetSN(int sn) { SecurityPrefs::SetInt("SN", sn); }
int PlayDataManager::GetDataServerNum() { return SecurityPrefs::GetInt("ServerN", 0); }
void PlayDataManager::SetDataServerNum(int data) { SecurityPrefs::SetInt("ServerN", data); }

// Keeps the low 16 bits and reads them as signed: 65539 gives 3 and 65535 gives -1.
std::int16_t PlayDataManager::GetSaveFileVr() {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(SecurityPrefs::GetInt("SaveVR", 0)));
}
void PlayDataManager::SetSaveFileVr(int data) { SecurityPrefs::SetInt("SaveVR", data); }

int PlayDataManager::GetPlayTime() { return SecurityPrefs::GetInt("PTM", 0); }
void PlayDataManager::AddPlayTime() { PlayDataStore::AddInt("PTM", 0, 1); }

// ---- Demon-hunt scores and rankings ----

double PlayDataManager::GetBestScore() { return SecurityPrefs::GetDouble("BestScore", 0.0); }
std::string PlayDataManager::GetBestScoreText() { return fDoubleToStringNumber(GetBestScore()); }
// Stores the score without comparing it to the old one, so the caller decides whether it is a
// best. The score is written before the send mark, so the mark never stands for a score not yet
// stored.
void PlayDataManager::SetBestScore(double data) {
  SecurityPrefs::SetDouble("BestScore", data);
  SetBestScoreSend(100);
}
void PlayDataManager::SetBestScoreSend(int data) { SecurityPrefs::SetInt("bsetsend", data); }
// Any non-zero mark counts as set; SetBestScoreSend(0) clears it.
bool PlayDataManager::GetBestScoreSend() { return SecurityPrefs::GetInt("bsetsend", 0) != 0; }
double PlayDataManager::GetCurretScore() { return SecurityPrefs::GetDouble("cuScore", 0.0); }
std::string PlayDataManager::GetCurrentScoreText() { return fDoubleToStringNumber(GetCurretScore()); }
void PlayDataManager::SetCurrentScore(double data) { SecurityPrefs::SetDouble("cuScore", data); }

// Rankings and the rating read as -1 until a value has been stored, so callers can tell that from
// a real place.
int PlayDataManager::GetStageRanking() { return SecurityPrefs::GetInt("STRANK", -1); }
void PlayDataManager::SetStageRanking(int data) { SecurityPrefs::SetInt("STRANK", data); }
int PlayDataManager::GetBossRanking() { return SecurityPrefs::GetInt("BSRANK", -1); }
void PlayDataManager::SetBossRanking(int data) { SecurityPrefs::SetInt("BSRANK", data); }
int PlayDataManager::GetPVPRanking() { return SecurityPrefs::GetInt("PVRANK", -1); }
void PlayDataManager::SetPVPRanking(int data) { SecurityPrefs::SetInt("PVRANK", data); }
int PlayDataManager::GetPVPRating() { return SecurityPrefs::GetInt("PVRANT", -1); }
void PlayDataManager::SetPVPRating(int data) { SecurityPrefs::SetInt("PVRANT", data); }
