#pragma once
// The four game servers listening on free loopback ports over a database in a fresh folder,
// for the tests that speak to them over real sockets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "server/online/GameServers.h"

namespace tv::server {

class ServersOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-servers-on-loopback-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(servers.Start(folder_, {}));
  }
  void TearDown() override {
    servers.Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
  GameServers servers;
};

}  // namespace tv::server
