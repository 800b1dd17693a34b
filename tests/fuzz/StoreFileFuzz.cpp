// Fuzzes the preference store's file as it is read back at start-up: rows of any name, type
// and value, each column of any SQL storage class, in a table of the store's own shape. Every
// row is kept or skipped without failing, and what the store keeps, saved to a file of its own
// and read back, must come back the same.
//
// Input layout: rows, each a byte of storage classes (two bits per column: text, blob, null,
// integer), then name, type and value, each a length byte and that many bytes.
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

struct Row {
  int classes[3];
  std::string columns[3];  // name, type, value
};

// Cuts the next length-prefixed field off `in` (shorter when the input ends first).
std::string Field(std::string_view& in) {
  if (in.empty()) return {};
  const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in[0]), in.size() - 1);
  std::string out(in.substr(1, n));
  in.remove_prefix(1 + n);
  return out;
}

void Bind(sqlite3_stmt* stmt, int index, int storageClass, const std::string& bytes) {
  switch (storageClass) {
    case 0:
      sqlite3_bind_text(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      break;
    case 1:
      sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
      break;
    case 2:
      sqlite3_bind_null(stmt, index);
      break;
    default: {
      std::int64_t v = 0;
      std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
      sqlite3_bind_int64(stmt, index, v);
    }
  }
}

// A file of the store's shape holding `rows` (a row the table refuses is left out).
void WriteStoreFile(const fs::path& file, const std::vector<Row>& rows) {
  fs::remove(file);
  sqlite3* db = nullptr;
  fuzz::Check(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
  sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  fuzz::Check(sqlite3_exec(db, "CREATE TABLE entries(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
                           nullptr, nullptr, nullptr) == SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  fuzz::Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?, ?, ?)", -1, &insert, nullptr) ==
              SQLITE_OK);
  for (const Row& row : rows) {
    for (int c = 0; c < 3; ++c) Bind(insert, c + 1, row.classes[c], row.columns[c]);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

bool SameReal(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<Row> rows;
  while (!in.empty() && rows.size() < 64) {
    Row row{};
    const auto classes = static_cast<unsigned char>(in[0]);
    in.remove_prefix(1);
    for (int c = 0; c < 3; ++c) {
      row.classes[c] = (classes >> (2 * c)) & 3;
      row.columns[c] = Field(in);
    }
    rows.push_back(std::move(row));
  }
  const fs::path damaged = fuzz::ScratchFolder() / "read.db";
  const fs::path copy = fuzz::ScratchFolder() / "copy.db";
  WriteStoreFile(damaged, rows);
  fs::remove(copy);

  // What the store kept of each name: the last row of that name, with its type as text.
  std::map<std::string, std::string> typeOf;
  for (const Row& row : rows)
    if (row.classes[0] == 0) typeOf[row.columns[0]] = row.columns[1];
  {
    tv::PrefStore read;
    fuzz::Check(read.Open(damaged));
    tv::PrefStore written;
    fuzz::Check(written.Open(copy));
    for (const auto& [name, type] : typeOf) {
      if (!read.HasKey(name)) continue;
      if (type == "int")
        written.SetInt(name, read.GetInt(name, 0));
      else if (type == "long")
        written.SetLong(name, read.GetLong(name, 0));
      else if (type == "float")
        written.SetFloat(name, read.GetFloat(name, 0.0f));
      else if (type == "double")
        written.SetDouble(name, read.GetDouble(name, 0.0));
      else if (type == "string")
        written.SetString(name, read.GetString(name, {}));
    }
    fuzz::Check(written.Save());
    read.CloseWithoutSave();

    tv::PrefStore again;
    fuzz::Check(again.Open(copy));
    fuzz::Check(again.size() == written.size());
    for (const auto& [name, type] : typeOf) {
      if (!written.HasKey(name)) continue;
      if (type == "int")
        fuzz::Check(again.GetInt(name, 1) == written.GetInt(name, 2));
      else if (type == "long")
        fuzz::Check(again.GetLong(name, 1) == written.GetLong(name, 2));
      else if (type == "float")
        fuzz::Check(SameReal(again.GetFloat(name, 1.0f), written.GetFloat(name, 2.0f)));
      else if (type == "double")
        fuzz::Check(SameReal(again.GetDouble(name, 1.0), written.GetDouble(name, 2.0)));
      else
        fuzz::Check(again.GetString(name, "1") == written.GetString(name, "2"));
    }
    again.CloseWithoutSave();
    written.CloseWithoutSave();
  }
  return 0;
}
