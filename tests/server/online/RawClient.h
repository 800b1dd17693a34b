#pragma once
// A client of the game servers that writes raw bytes (whole frames, cut frames, floods) and
// collects whatever comes back.
#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "game/net/corrow/PROTOCOL.h"
#include "platform/net/Tcp.h"

namespace servertest {

namespace net = tv::net;
using Bytes = std::vector<std::uint8_t>;

// A client that writes raw bytes and collects whatever comes back. Its completions run on the
// socket threads and may come after the client is gone, so they keep its state alive.
class RawClient {
 public:
  bool Connect(std::uint16_t port) {
    std::promise<std::shared_ptr<net::TcpStream>> connected;
    auto result = connected.get_future();
    net::Network::System().Connect({"127.0.0.1", false}, port,
                                   [&connected](const std::error_code&, std::shared_ptr<net::TcpStream> stream) {
                                     connected.set_value(std::move(stream));
                                   });
    state_->stream = result.get();
    if (!state_->stream) return false;
    Receive(state_);
    return true;
  }
  ~RawClient() { Close(); }
  void Close() {
    if (state_->stream) state_->stream->Close();
  }
  void Send(Bytes bytes) { SendRepeatedly(std::move(bytes), 1); }
  // Sends `bytes` `times` times, each time as soon as the last has gone, until a send fails.
  void SendRepeatedly(Bytes bytes, std::size_t times) {
    state_->outgoing = std::move(bytes);
    state_->repeats = times;
    SendFrom(state_, 0);
  }
  // How many of the repeated sends have gone out whole.
  std::size_t sent() const { return state_->sent.load(); }
  Bytes received() {
    std::lock_guard lock(state_->mutex);
    return state_->received;
  }
  bool ended() {
    std::lock_guard lock(state_->mutex);
    return state_->ended;
  }

 private:
  struct State {
    std::shared_ptr<net::TcpStream> stream;
    std::array<std::uint8_t, 1024> buffer{};
    Bytes outgoing;
    std::size_t repeats = 0;  // touched only by the one send outstanding
    std::atomic<std::size_t> sent{0};
    std::mutex mutex;
    Bytes received;
    bool ended = false;
  };
  static void Receive(const std::shared_ptr<State>& state) {
    state->stream->AsyncReceive(state->buffer, [state](const std::error_code& error, std::size_t n) {
      {
        std::lock_guard lock(state->mutex);
        if (error || n == 0) {
          state->ended = true;
          return;
        }
        state->received.insert(state->received.end(), state->buffer.begin(), state->buffer.begin() + static_cast<long>(n));
      }
      Receive(state);
    });
  }
  static void SendFrom(const std::shared_ptr<State>& state, std::size_t offset) {
    if (offset >= state->outgoing.size()) {
      ++state->sent;
      if (--state->repeats == 0) return;
      offset = 0;
    }
    state->stream->AsyncSend(std::span(state->outgoing).subspan(offset),
                             [state, offset](const std::error_code& error, std::size_t n) {
                               if (!error) SendFrom(state, offset + n);
                             });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline Bytes Frame(std::int16_t protocol, const Bytes& fields) {
  const int body = 2 + static_cast<int>(fields.size());
  Bytes f = {static_cast<std::uint8_t>(body & 0xFF), static_cast<std::uint8_t>(body >> 8),
             static_cast<std::uint8_t>(protocol & 0xFF), static_cast<std::uint8_t>(protocol >> 8)};
  f.insert(f.end(), fields.begin(), fields.end());
  return f;
}

inline Bytes LoginFrame(const std::string& email) {
  Bytes fields = {static_cast<std::uint8_t>(email.size()), 0};
  fields.insert(fields.end(), email.begin(), email.end());
  fields.insert(fields.end(), {3, 0, 0, 0});
  return Frame(Corrow::FIRST_SN_REQ, fields);
}

// `frame` `times` times over.
inline Bytes Repeated(const Bytes& frame, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The whole frames in `bytes`, each with its length field; a cut last frame is left out.
inline std::vector<Bytes> SplitFrames(const Bytes& bytes) {
  std::vector<Bytes> frames;
  size_t at = 0;
  while (at + 2 <= bytes.size()) {
    const size_t end = at + 2 + static_cast<size_t>(bytes[at] | (bytes[at + 1] << 8));
    if (end > bytes.size()) break;
    frames.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(end));
    at = end;
  }
  return frames;
}

}  // namespace servertest

// The servers' own tests name these from inside the servers' namespace.
namespace tv::server {
using servertest::Bytes;
using servertest::Frame;
using servertest::Join;
using servertest::LoginFrame;
using servertest::RawClient;
using servertest::SplitFrames;
}  // namespace tv::server
