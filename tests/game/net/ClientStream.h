#pragma once
// A server client on a scripted connection: the test completes the connect, every send as it
// starts, and delivers the server's frames; what the client wrote is read back frame by frame.
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/game/net/corrow/FakeNet.h"

namespace nettest {

class ClientStream {
 public:
  ClientStream() = default;
  ClientStream(ClientStream&& other) noexcept : stream_(std::move(other.stream_)) {}
  ClientStream& operator=(ClientStream&& other) noexcept {
    if (this != &other) {
      Release();
      stream_ = std::move(other.stream_);
    }
    return *this;
  }
  ~ClientStream() { Release(); }

  // Completes the client's pending connect; the client learns of it in the next frame.
  void Open(corrowtest::FakeNetwork& network) { stream_ = network.CompleteConnect(); }
  bool open() const { return stream_ != nullptr; }

  // Lets every started send finish whole, so the next queued frame goes out.
  void FlushSends() {
    while (stream_ && stream_->pendingSend) stream_->CompleteSend(stream_->sendsStarted.back().size());
  }
  // A frame from the server; the client reads it in the next frame.
  void Deliver(std::int16_t protocol, const corrowtest::Bytes& fields = {}) {
    stream_->Deliver(corrowtest::Frame(protocol, fields));
  }
  // The protocol ids of the frames the client has written, in order.
  std::vector<std::int16_t> SentIds() const {
    std::vector<std::int16_t> ids;
    for (const corrowtest::Bytes& frame : Frames()) ids.push_back(static_cast<std::int16_t>(frame[2] | (frame[3] << 8)));
    return ids;
  }
  std::vector<corrowtest::Bytes> Frames() const {
    std::vector<corrowtest::Bytes> frames;
    const corrowtest::Bytes& w = stream_->written;
    for (size_t at = 0; at + 4 <= w.size();) {
      const size_t length = static_cast<size_t>(w[at] | (w[at + 1] << 8)) + 2;
      frames.emplace_back(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(at + length));
      at += length;
    }
    return frames;
  }

 private:
  // The fake connection holds the client's pending completions, and they hold the client's
  // connection: when this goes, the connection ends as a closed socket's does (its receive
  // completes with nothing), or neither would ever be freed.
  void Release() {
    if (!stream_) return;
    stream_->pendingSend = nullptr;
    if (stream_->pendingReceive) stream_->End(std::make_error_code(std::errc::operation_canceled));
  }

  std::shared_ptr<corrowtest::FakeStream> stream_;
};

}  // namespace nettest
