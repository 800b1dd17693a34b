/*
 * Runs one connection as two independent loops over a shared stream. The receive loop feeds
 * arriving bytes to the reassembler, hands finished frames to the peer and starts the next receive
 * itself; when it ends, it does the cleanup and tells the peer. The send loop writes queued frames
 * one at a time, each completion starting the next write. Failures on the sending side only close
 * the socket and leave the cleanup to the receive loop.
 */
#include "game/net/corrow/CUserToken.h"

#include <cstring>
#include <string>

#include "base/Log.h"

namespace Corrow {

CUserToken::CUserToken(std::shared_ptr<tv::net::TcpStream> socket) : socket_(std::move(socket)) {}

void CUserToken::set_peer(std::shared_ptr<IPeer> peer) {
  std::lock_guard lock(peer_mutex_);
  peer_ = std::move(peer);
}

void CUserToken::set_log(LogLine log) { log_ = std::move(log); }

void CUserToken::write_log(tv::LogLevel level, std::string_view kind, const std::string& line) const {
  if (log_) {
    log_(level, kind, line);
  } else {
    tv::Log::Write(level, line);
  }
}

void CUserToken::start_receive() {
  if (receiving_.exchange(true)) return;
  // The callback holds a shared pointer because the stream writes into a member buffer: the token
  // must live until the receive completes.
  socket_->AsyncReceive(receive_buffer_, [self = shared_from_this()](const std::error_code& error, std::size_t n) {
    self->receive_completed(error, n);
  });
}

void CUserToken::receive_completed(const std::error_code& error, std::size_t transferred) {
  if (error || transferred == 0) {
    // The other end closed, the network failed, or disconnect closed the socket.
    socket_->Close();
    on_removed();
    return;
  }
  const bool wellFormed = message_resolver_.on_receive(receive_buffer_, 0, static_cast<int>(transferred),
                                                       [this](PooledPacket& frame) { on_message(frame); });
  if (!wellFormed) {
    write_log(tv::LogLevel::Error, "frame length",
              "Frame with body length " + std::to_string(message_resolver_.bad_length()) + " from " +
                  socket_->RemoteText() + " breaks the protocol; closing the connection");
    // Once a length is wrong, the start of the next frame can't be found, so the loop ends here
    // instead of receiving again.
    socket_->Close();
    on_removed();
    return;
  }
  socket_->CountHandled(transferred);
  // Started only after the bytes are handled, since the next receive overwrites the same buffer.
  socket_->AsyncReceive(receive_buffer_, [self = shared_from_this()](const std::error_code& e, std::size_t n) {
    self->receive_completed(e, n);
  });
}

void CUserToken::on_message(PooledPacket& frame) {
  std::shared_ptr<IPeer> peer;
  {
    std::lock_guard lock(peer_mutex_);
    // The copy keeps the peer alive through the call, which runs without the mutex held.
    peer = peer_;
  }
  if (peer) {
    peer->on_received(frame);
  } else {
    write_log(tv::LogLevel::Warning, "frame without owner",
              "Frame from " + socket_->RemoteText() + " dropped: the connection has no owner");
  }
}

void CUserToken::on_removed() {
  // Set before the queue is emptied: a send that gets the lock later sees the flag and refuses, so
  // nothing is queued after the clearing.
  if (removed_.exchange(true)) return;
  {
    std::lock_guard lock(cs_sending_queue_);
    std::size_t unsent = 0;
    for (const CPacket& frame : sending_queue_) unsent += static_cast<std::size_t>(frame.position());
    // Frames of 10 and 20 bytes with 4 already written leave 26 to withdraw.
    unsent -= static_cast<std::size_t>(head_sent_);
    sending_queue_.clear();
    head_sent_ = 0;
    if (unsent > 0) socket_->CountWithdrawn(unsent);
  }
  std::shared_ptr<IPeer> peer;
  {
    std::lock_guard lock(peer_mutex_);
    peer.swap(peer_);  // the token no longer keeps its owner alive
  }
  if (peer) peer->on_removed();
}

bool CUserToken::send(const CPacket& msg) {
  CPacket copy;
  msg.copy_to(copy);
  std::lock_guard lock(cs_sending_queue_);
  if (removed_.load() || !socket_->IsOpen()) return false;
  if (sending_queue_.size() >= MAX_QUEUED_FRAMES) {
    close_after("its send queue is full");
    return false;
  }
  sending_queue_.push_back(std::move(copy));
  socket_->CountQueued(static_cast<std::size_t>(sending_queue_.back().position()));
  // The head stays queued until it is fully written, so a size of 1 means no write is under way;
  // otherwise process_send gets to this frame in turn.
  if (sending_queue_.size() == 1 && !sending_stopped_) {
    start_send();
    if (sending_stopped_) return false;
  }
  return true;
}

void CUserToken::start_send() {
  // Both callers already hold this mutex, which is why it is recursive.
  std::lock_guard lock(cs_sending_queue_);
  CPacket& head = sending_queue_.front();
  // The length is recorded and the frame copied only once; after 4 of 10 bytes, the rest is the 6
  // bytes from offset 4 of the same buffer.
  if (head_sent_ == 0) {
    head.record_size();
    std::memcpy(send_buffer_.data(), head.buffer().data(), static_cast<std::size_t>(head.position()));
  }
  const std::span<const std::uint8_t> rest(send_buffer_.data() + head_sent_,
                                           static_cast<std::size_t>(head.position() - head_sent_));
  const bool started = socket_->AsyncSend(rest, [self = shared_from_this()](const std::error_code& e, std::size_t n) {
    self->process_send(e, n);
  });
  if (!started) {
    sending_stopped_ = true;
    close_after("a send could not be started");
  }
}

void CUserToken::process_send(const std::error_code& error, std::size_t transferred) {
  std::lock_guard lock(cs_sending_queue_);
  // on_removed may have cleared the queue while this write was pending, and front() needs an
  // element.
  if (sending_queue_.empty()) return;  // the connection ended meanwhile
  if (error || transferred == 0) {
    sending_stopped_ = true;
    close_after(error ? "a send failed" : "a send wrote nothing");
    return;
  }
  head_sent_ += static_cast<int>(transferred);
  if (head_sent_ < sending_queue_.front().position()) {
    start_send();  // a short write: the rest of this frame goes before the next one
    return;
  }
  sending_queue_.pop_front();
  head_sent_ = 0;
  if (!sending_queue_.empty()) start_send();
}

void CUserToken::close_after(const char* why) {
  write_log(tv::LogLevel::Error, "connection failed", "Connection to " + socket_->RemoteText() + " closed: " + why);
  socket_->Close();
}

void CUserToken::disconnect() { socket_->Close(); }

std::size_t CUserToken::queued_frames() const {
  std::lock_guard lock(cs_sending_queue_);
  return sending_queue_.size();
}

}  // namespace Corrow
