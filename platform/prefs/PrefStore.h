#pragma once
// The device key-value preference store. Values live in memory (a hash map) and reach the
// backing SQLite file only at Save, at a clean exit and by the runner's periodic save, so a
// Get never touches the disk and a crash leaves either the previous or the new saved state.
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tv {

class PrefStore {
 public:
  enum class ValueType { Int, Long, Float, Double, String };

  PrefStore();   // empty, in memory, no file
  ~PrefStore();  // saves if a file is open
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Loads the file, creating it (owner-only, 0600; a missing folder 0700) when absent. A file
  // that is not a valid store is moved aside (renamed "<file>.damaged-<n>", never deleted),
  // logged, and the store starts empty. Entries set before Open are replaced by the file's.
  // Returns false only if no usable file could be made; the store then stays in memory.
  bool Open(const std::filesystem::path& file);
  // Drops the file connection without saving; unsaved changes are lost (crash tests).
  void CloseWithoutSave();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& FilePath() const { return path_; }

  // A key stored with another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  long long GetLong(std::string_view key, long long defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  double GetDouble(std::string_view key, double defaultValue = 0.0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // As GetString without a copy; the view is valid until the store next changes.
  std::string_view GetStringView(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int v);
  void SetLong(std::string_view key, long long v);
  void SetFloat(std::string_view key, float v);
  void SetDouble(std::string_view key, double v);
  void SetString(std::string_view key, std::string_view v);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the changes since the last save in one transaction; false plus a log line on
  // failure (the changes stay pending for the next try). True with nothing to do or no file.
  bool Save();
  // True when there are changes not yet saved to the file.
  bool Dirty() const { return clearAll_ || !changed_.empty(); }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    ValueType type;
    long long integer = 0;  // int and long
    double real = 0.0;      // float and double
    std::string text;       // string
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  struct KeyEq {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, KeyEq>;
  using KeySet = std::unordered_set<std::string, KeyHash, KeyEq>;

  const Entry* Find(std::string_view key, ValueType type) const;
  void Put(std::string_view key, Entry entry);
  void MarkChanged(std::string_view key);
  bool OpenFile(const std::filesystem::path& file, bool& damaged);
  bool LoadEntries(bool& damaged);
  void CloseDb();

  Map entries_;
  KeySet changed_;         // set or deleted since the last save
  bool clearAll_ = false;  // DeleteAll since the last save
  std::filesystem::path path_;
  void* db_ = nullptr;  // sqlite3*, kept opaque so callers need no SQLite headers
};

// The process-wide store the game uses (in memory until the app opens a file).
PrefStore& Prefs();

}  // namespace tv
