#pragma once
// One connection: its stream, its reassembler, its owner and its send queue. Receives and
// their handling run on the socket layer's pool threads; send and disconnect run on whatever
// thread calls them (the main thread for the game's clients).
#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Log.h"

#include "game/net/corrow/CMessageResolver.h"
#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/IPeer.h"
#include "platform/net/Tcp.h"

namespace Corrow {

class CUserToken : public std::enable_shared_from_this<CUserToken> {
 public:
  // Frames that may wait to be sent; one more drops the connection rather than growing for ever.
  static constexpr std::size_t MAX_QUEUED_FRAMES = 256;

  // Where the token's own lines about its connection go (a frame that breaks the protocol, a
  // send queue run full): `kind` is a fixed name for the sort of line, `line` the text. A
  // client writes them to the log as they come; a server, whose peers can make them as often as
  // they like, passes them through its limiter.
  using LogLine = std::function<void(tv::LogLevel level, std::string_view kind, const std::string& line)>;

  explicit CUserToken(std::shared_ptr<tv::net::TcpStream> socket);

  // Replaces the log of its lines (by default the program's log). Set it before start_receive
  // and before anyone sends, as with set_peer.
  void set_log(LogLine log);

  // Attaches the connection's owner. The token keeps it until the connection has ended and
  // on_removed has run. Attach before start_receive, so that no frame finds no owner.
  void set_peer(std::shared_ptr<IPeer> peer);
  // Starts the receive loop; once per token.
  void start_receive();

  // Queues a private copy of msg (msg may be reused at once) and starts sending when nothing
  // is being sent. False when the connection has ended, its queue is full, or the send could
  // not be started (the last two close the connection).
  bool send(const CPacket& msg);
  // Shuts the sending direction down and closes; the receive loop then ends with on_removed.
  void disconnect();

  std::size_t queued_frames() const;
  bool removed() const { return removed_.load(); }
  const std::shared_ptr<tv::net::TcpStream>& socket() const { return socket_; }

 private:
  void receive_completed(const std::error_code& error, std::size_t transferred);
  void on_message(PooledPacket& frame);
  void on_removed();
  void start_send();  // holds cs_sending_queue
  void process_send(const std::error_code& error, std::size_t transferred);
  void close_after(const char* why);
  void write_log(tv::LogLevel level, std::string_view kind, const std::string& line) const;

  std::shared_ptr<tv::net::TcpStream> socket_;
  CPacket::Buffer receive_buffer_{};
  CPacket::Buffer send_buffer_{};
  CMessageResolver message_resolver_;  // only the one outstanding receive touches it

  std::mutex peer_mutex_;
  std::shared_ptr<IPeer> peer_;
  LogLine log_;  // empty: the program's log

  mutable std::recursive_mutex cs_sending_queue_;
  std::deque<CPacket> sending_queue_;  // head: the frame being sent
  int head_sent_ = 0;                  // bytes of the head already written
  bool sending_stopped_ = false;

  std::atomic<bool> receiving_{false};
  std::atomic<bool> removed_{false};
};

}  // namespace Corrow
