#pragma once
// Comparing what two runs left behind: the player's store and the game servers' database of
// two profile folders, by their contents (every row of every table), not by their file bytes,
// which also hold page layout and free space.
#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

// Every row of every table of the SQLite file, one line each ("table: 'text' | 12 | x'0a0b'"),
// tables in name order and rows in the order of their lines. A file that cannot be
// opened gives the one line "cannot open <file>".
std::vector<std::string> DatabaseRows(const std::filesystem::path& file);

// What differs between the two databases, up to a few rows either way, or empty when they hold
// the same rows. A file absent from both folders counts as the same.
std::string DatabaseDifference(const std::filesystem::path& first, const std::filesystem::path& second);

// The player's store (prefs.sqlite3) and the servers' database (servers.sqlite3) of two
// profile folders: empty when both hold the same rows in both, else what differs.
std::string ProfileDifference(const std::filesystem::path& firstProfile, const std::filesystem::path& secondProfile);

}  // namespace tv::test
