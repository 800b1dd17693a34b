#pragma once
// The four game servers listening on free loopback ports over a database in a fresh folder,
// for the tests that speak to them over real sockets.
#include "server/online/GameServers.h"
#include "tests/server/DatabaseInFolder.h"

namespace tv::server {

class ServersOnLoopback : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(servers.Start(folder_, {}));
  }
  void TearDown() override {
    servers.Stop();
    TestFolder::TearDown();
  }

  GameServers servers;
};

}  // namespace tv::server
