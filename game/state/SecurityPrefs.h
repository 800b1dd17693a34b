#pragma once
// The encrypted preference store: the only way the game keeps player data on the device.
// Keys are stored as salted MD5 names, values as AES-256-CBC text carrying an MD5 tail, so an
// entry edited on the device reads as absent. No value is cached: every get reads, deciphers and
// checks the platform entry again (only the names that keys hash to are remembered). Every
// failure to read gives the caller's default and leaves the entry as it is.
//
// The key material is derived from three deployment settings (key-suffix seed, cipher seed,
// salt) on first use, and again whenever those settings change.
#include <string>
#include <string_view>

class SecurityPrefs {
 public:
  SecurityPrefs() = default;

  static void SetInt(std::string_view key, int value);
  static void SetLong(std::string_view key, long long value);
  static void SetFloat(std::string_view key, float value);
  static void SetDouble(std::string_view key, double value);
  static void SetString(std::string_view key, std::string_view value);

  static int GetInt(std::string_view key, int defaultValue);
  static long long GetLong(std::string_view key, long long defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static double GetDouble(std::string_view key, double defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Removes every entry of the platform store, plain ones included.
  static void DeleteAll();
  static void Save();

  static constexpr int keySize = 256;
  static constexpr int blockSize = 128;
  static constexpr int _hashLen = 32;

 private:
  static std::string MakeHash(std::string_view text);
  static std::string EntryName(std::string_view key);
  static void SetSecurityValue(std::string_view key, std::string_view value);
  // The checked value, or empty when the entry is absent or fails any check.
  static std::string GetSecurityValue(std::string_view key);
  // As GetSecurityValue, without a copy: valid until the next read on this thread.
  static std::string_view ReadSecurityValue(std::string_view key);
};
