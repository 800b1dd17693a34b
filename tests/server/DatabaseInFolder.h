#pragma once
// Fixtures for the servers' tests: a temporary folder of the test's own, removed afterwards,
// and the servers' database opened in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "server/storage/ServerDatabase.h"

namespace tv::server {

class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-servers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
};

class DatabaseInFolder : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(db.Open(folder_));
  }
  void TearDown() override {
    db.Close();
    TestFolder::TearDown();
  }

  ServerDatabase db;
};

}  // namespace tv::server
