#pragma once
// A scripted socket layer for the packet library's tests: the test delivers received chunks
// and completes sends by hand, on its own thread, so every interleaving is chosen, not timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/IPeer.h"
#include "platform/net/Tcp.h"

namespace corrowtest {

using Bytes = std::vector<std::uint8_t>;

// A frame of `protocol` whose body is `fields` (the body length counts the identifier too).
inline Bytes Frame(std::int16_t protocol, const Bytes& fields = {}) {
  const int body = 2 + static_cast<int>(fields.size());
  Bytes f = {static_cast<std::uint8_t>(body & 0xFF), static_cast<std::uint8_t>((body >> 8) & 0xFF),
             static_cast<std::uint8_t>(protocol & 0xFF), static_cast<std::uint8_t>((protocol >> 8) & 0xFF)};
  f.insert(f.end(), fields.begin(), fields.end());
  return f;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class FakeStream : public tv::net::TcpStream {
 public:
  void AsyncReceive(std::span<std::uint8_t> into, IoHandler done) override {
    receiveInto = into;
    pendingReceive = std::move(done);
    ++receivesStarted;
    if (!preloaded.empty()) {  // bytes that were already waiting complete the receive at once
      Bytes chunk = std::move(preloaded.front());
      preloaded.pop_front();
      Deliver(chunk);
    }
  }
  bool AsyncSend(std::span<const std::uint8_t> bytes, IoHandler done) override {
    if (closed || refuseSends) return false;
    sendsStarted.emplace_back(bytes.begin(), bytes.end());
    pendingSend = std::move(done);
    return true;
  }
  void Close() override { closed = true; }
  bool IsOpen() const override { return !closed; }
  std::string RemoteText() const override { return "fake:1"; }
  void CountQueued(std::size_t n) override { queued += n; }
  void CountWithdrawn(std::size_t n) override { withdrawn += n; }
  void CountHandled(std::size_t n) override { handled += n; }

  // Completes the pending receive with `chunk`.
  void Deliver(const Bytes& chunk) {
    ASSERT_TRUE(pendingReceive) << "no receive outstanding";
    ASSERT_LE(chunk.size(), receiveInto.size());
    std::memcpy(receiveInto.data(), chunk.data(), chunk.size());
    auto done = std::exchange(pendingReceive, nullptr);
    done({}, chunk.size());
  }
  // Completes the pending receive as the end of the connection (0 bytes, or an error).
  void End(std::error_code error = {}) {
    ASSERT_TRUE(pendingReceive);
    auto done = std::exchange(pendingReceive, nullptr);
    done(error, 0);
  }
  // Completes the pending send with `n` bytes written (or an error).
  void CompleteSend(std::size_t n, std::error_code error = {}) {
    ASSERT_TRUE(pendingSend);
    const Bytes& started = sendsStarted.back();
    written.insert(written.end(), started.begin(), started.begin() + static_cast<long>(std::min(n, started.size())));
    auto done = std::exchange(pendingSend, nullptr);
    done(error, n);
  }

  std::span<std::uint8_t> receiveInto;
  IoHandler pendingReceive;
  IoHandler pendingSend;
  std::vector<Bytes> sendsStarted;  // what each started send was given
  Bytes written;                    // what the completed sends wrote, in order
  std::deque<Bytes> preloaded;
  int receivesStarted = 0;
  bool closed = false;
  bool refuseSends = false;
  std::size_t queued = 0, withdrawn = 0, handled = 0;
};

// A peer that keeps a copy of every frame (all 1,024 bytes) and counts its removals.
class RecordingPeer : public Corrow::IPeer {
 public:
  void on_message(Corrow::Const<Corrow::CPacket::Buffer> buffer) override { frames.push_back(buffer.Value); }
  void on_removed() override { ++removed; }
  bool send(const Corrow::CPacket&) override { return false; }
  void disconnect() override {}
  void process_user_operation(Corrow::CPacket&) override {}

  // The frames' own bytes (up to each frame's length).
  std::vector<Bytes> FrameBytes() const {
    std::vector<Bytes> out;
    for (const auto& f : frames) {
      const int length = (f[0] | (f[1] << 8)) + 2;
      out.emplace_back(f.begin(), f.begin() + length);
    }
    return out;
  }

  std::vector<Corrow::CPacket::Buffer> frames;
  int removed = 0;
};

// Resolves by table and hands out fake streams; connects complete when the test says so.
class FakeNetwork : public tv::net::Network {
 public:
  tv::net::Resolution Resolve(std::string_view host) override {
    lookups.emplace_back(host);
    return resolution;
  }
  void Connect(const tv::net::IpAddress& address, std::uint16_t port, tv::net::ConnectHandler done) override {
    connectedTo.push_back(address.text + ":" + std::to_string(port));
    pendingConnects.push_back(std::move(done));
  }
  // Completes the oldest connect with a new stream (returned) or with `error`.
  std::shared_ptr<FakeStream> CompleteConnect(std::error_code error = {}) {
    auto done = std::move(pendingConnects.front());
    pendingConnects.pop_front();
    if (error) {
      done(error, nullptr);
      return nullptr;
    }
    auto stream = std::make_shared<FakeStream>();
    done({}, stream);
    return stream;
  }

  tv::net::Resolution resolution{{{"127.0.0.1", false}}, ""};
  std::vector<std::string> lookups;
  std::vector<std::string> connectedTo;
  std::deque<tv::net::ConnectHandler> pendingConnects;
};

}  // namespace corrowtest
