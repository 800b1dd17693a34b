#pragma once
// The game servers' one SQLite database: accounts, save records with their versions, ranking
// scores, arena snapshots and chat lines. Every value from a client reaches SQL as a bound
// parameter. Used from the servers' logic thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tv::server {

using Bytes = std::vector<std::uint8_t>;

struct Account {
  std::int32_t sn = 0;          // serial number, from 1
  std::int32_t serverGroup = 0;  // 0..2
  bool hasSave = false;          // a save record is stored for it
  bool operator==(const Account&) const = default;
};

struct SaveRecord {
  std::int16_t version = 0;  // 1..32767, then 1 again
  Bytes record;
};

enum class RankingBoard : int { Stage = 0, Boss = 1, Arena = 2 };

struct RankingRow {
  std::int32_t sn = 0;
  std::string nickname;
  std::int64_t score = 0;
  int place = 0;  // from 1
  bool operator==(const RankingRow&) const = default;
};

struct ChatLine {
  std::int64_t id = 0;  // increasing in the order the lines were said
  std::int32_t sn = 0;
  std::string nickname;
  std::int32_t rank = 0;
  std::string line;
  bool operator==(const ChatLine&) const = default;
};

class ServerDatabase {
 public:
  static constexpr const char* kFileName = "servers.sqlite3";
  static constexpr int kKeptSaveVersions = 10;  // older records of an account are dropped
  static constexpr int kKeptChatLines = 500;

  ServerDatabase() = default;
  ~ServerDatabase();
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  // Opens or creates folder/servers.sqlite3 (owner-only). A file that is not a database of ours
  // is moved aside ("<file>.damaged-<n>"), logged, and a fresh one is made. False when no usable
  // database could be made.
  bool Open(const std::filesystem::path& folder);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& FilePath() const { return path_; }

  // The account of this sign-in e-mail, made on first sight with the next serial number and
  // the group (sn - 1) mod 3.
  std::optional<Account> FindOrCreateAccount(std::string_view email);
  std::optional<Account> FindAccount(std::int32_t sn);
  // The account of this sign-in e-mail, if one was made; makes none.
  std::optional<Account> FindAccountByEmail(std::string_view email);
  bool SetNickname(std::int32_t sn, std::string_view nickname);
  std::optional<std::string> Nickname(std::int32_t sn);
  // A suspension code (as the client reports it), or none.
  bool SetBanCode(std::int32_t sn, int code);
  std::optional<int> BanCode(std::int32_t sn);

  // Marks the account's coupon as used: true the first time for a known account, false after.
  bool UseCoupon(std::int32_t sn);

  // Stores a new record for a known account; returns its version.
  std::optional<std::int16_t> StoreSaveRecord(std::int32_t sn, std::span<const std::uint8_t> record);
  std::optional<SaveRecord> LatestSaveRecord(std::int32_t sn);

  // Keeps the better of the stored and the new score (higher is better); arena ratings are
  // replaced, as they can fall.
  bool SubmitScore(RankingBoard board, std::int32_t sn, std::int64_t score);
  // The best `count` rows, best first; equal scores keep the earlier account first.
  std::vector<RankingRow> TopRows(RankingBoard board, int count);
  std::optional<RankingRow> RowOf(RankingBoard board, std::int32_t sn);

  // The costume an account registered with for the ranking lists (0 until it registers).
  bool SetCostume(std::int32_t sn, int costume);
  int Costume(std::int32_t sn);

  bool StoreArenaSnapshot(std::int32_t sn, std::span<const std::uint8_t> snapshot);
  std::optional<Bytes> ArenaSnapshot(std::int32_t sn);
  // Accounts that have uploaded a snapshot, in serial-number order.
  std::vector<std::int32_t> ArenaSnapshotOwners();

  std::optional<std::int64_t> AddChatLine(std::int32_t sn, std::string_view nickname, std::int32_t rank,
                                          std::string_view line);
  // The latest `count` lines, oldest first.
  std::vector<ChatLine> RecentChatLines(int count);

 private:
  bool OpenFile(bool& damaged);
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace tv::server
