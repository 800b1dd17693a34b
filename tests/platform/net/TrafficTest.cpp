// The settling of loopback traffic, on a raw pair of connected streams.
#include "platform/net/Traffic.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/net/Tcp.h"

namespace tv::net {
namespace {

using namespace std::chrono_literals;

// Both ends of one loopback connection: `client` as connected, `server` as accepted.
class StreamPair : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = TcpListener::Listen("127.0.0.1", 0, [this](std::shared_ptr<TcpStream> s) {
      std::lock_guard lock(m);
      server = std::move(s);
      cv.notify_all();
    });
    ASSERT_TRUE(listener);
    Network::System().Connect({"127.0.0.1", false}, listener->Port(),
                              [this](const std::error_code&, std::shared_ptr<TcpStream> s) {
                                std::lock_guard lock(m);
                                client = std::move(s);
                                cv.notify_all();
                              });
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return client && server; }));
  }
  void TearDown() override {
    if (client) client->Close();
    if (server) server->Close();
    EXPECT_TRUE(WaitForTrafficSettled(5s));  // every completion of this pair has run
    listener->Close();
  }
  // Keeps a receive outstanding on `stream` until the connection ends, counting what it reads
  // as handled only when `countHandled` says so.
  void ReceiveUntilEnd(const std::shared_ptr<TcpStream>& stream, bool countHandled) {
    auto buffer = std::make_shared<std::array<std::uint8_t, 64>>();
    stream->AsyncReceive(*buffer, [this, stream, buffer, countHandled, seen = ended](const std::error_code& e, std::size_t n) {
      if (e || n == 0) {
        *seen = true;
        return;
      }
      if (countHandled) stream->CountHandled(n);
      ReceiveUntilEnd(stream, countHandled);
    });
  }

  std::shared_ptr<TcpListener> listener;
  std::mutex m;
  std::condition_variable cv;
  std::shared_ptr<TcpStream> client;
  std::shared_ptr<TcpStream> server;
  std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(StreamPair, SettlesOnceTheOtherEndHasHandledWhatWasQueued) {
  EXPECT_TRUE(WaitForTrafficSettled(5s));
  client->CountQueued(3);
  EXPECT_FALSE(TrafficSettled());  // queued, not even sent yet
  static const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
  ASSERT_TRUE(client->AsyncSend(bytes, [](const std::error_code&, std::size_t) {}));
  ReceiveUntilEnd(server, /*countHandled=*/false);
  EXPECT_FALSE(WaitForTrafficSettled(100ms));  // received but not handled
  server->CountHandled(3);
  EXPECT_TRUE(TrafficSettled());
  client->CountQueued(5);
  client->CountWithdrawn(5);  // will never be sent after all
  EXPECT_TRUE(TrafficSettled());
}

TEST_F(StreamPair, CloseSettlesWhenBothEndsHaveSeenIt) {
  ReceiveUntilEnd(server, true);
  ASSERT_TRUE(WaitForTrafficSettled(5s));
  client->Close();
  EXPECT_TRUE(WaitForTrafficSettled(5s));
  EXPECT_TRUE(ended->load());  // the other end's receive saw the end before it settled
}

TEST_F(StreamPair, HoldKeepsTrafficUnsettled) {
  ASSERT_TRUE(WaitForTrafficSettled(5s));
  {
    TrafficHold hold;
    EXPECT_FALSE(WaitForTrafficSettled(50ms));
  }
  EXPECT_TRUE(TrafficSettled());
}

}  // namespace
}  // namespace tv::net
