#pragma once
// A fixture for the servers' tests: their database, opened in a temporary folder of its own
// and removed with it afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "server/storage/ServerDatabase.h"

namespace tv::server {

class DatabaseInFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-serverdb-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(db.Open(folder_));
  }
  void TearDown() override {
    db.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
  ServerDatabase db;
};

}  // namespace tv::server
