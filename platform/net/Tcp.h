#pragma once
// TCP for the game servers' connections: connected streams whose completions run on the
// socket layer's pool threads, listeners for the loopback servers, and host-name lookup.
// Nothing here exposes the socket library, so the layers above never include it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tv::net {

struct IpAddress {
  std::string text;  // "127.0.0.1", "::1"
  bool v6 = false;
};

struct Resolution {
  std::vector<IpAddress> addresses;  // in the order the lookup gave them
  std::string error;                 // why the lookup failed; empty when it succeeded
  bool ok() const { return error.empty(); }
};

// One connected socket. At most one receive and one send may be outstanding at a time. The
// completions of one stream never run concurrently with each other or with Close (they meet on
// one strand), but they run on pool threads, not on the thread that started them.
class TcpStream {
 public:
  using IoHandler = std::function<void(const std::error_code& error, std::size_t transferred)>;

  virtual ~TcpStream() = default;

  // Reads whatever arrives (at least one byte, at most into.size()). 0 bytes or an error
  // means the connection has ended. `into` must stay valid until the completion.
  virtual void AsyncReceive(std::span<std::uint8_t> into, IoHandler done) = 0;
  // Writes some of `bytes` (maybe fewer than all: the caller sends the rest). `bytes` must stay
  // valid until the completion. False, with nothing started, when the stream is already closed.
  virtual bool AsyncSend(std::span<const std::uint8_t> bytes, IoHandler done) = 0;
  // Shuts the sending direction down (ignoring failure), then closes; outstanding operations
  // complete with an error. Safe from any thread, any number of times.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string RemoteText() const = 0;  // "127.0.0.1:25679", for log lines

  // Bookkeeping for settling loopback traffic (see Traffic.h). The owner of the stream counts
  // the bytes it has queued for sending (before any send of them starts), the bytes it will
  // never send after all, and the received bytes it has finished handling.
  virtual void CountQueued(std::size_t /*bytes*/) {}
  virtual void CountWithdrawn(std::size_t /*bytes*/) {}
  virtual void CountHandled(std::size_t /*bytes*/) {}
};

using ConnectHandler = std::function<void(const std::error_code& error, std::shared_ptr<TcpStream> stream)>;

// Where the packet library gets its connections; tests put a fake in its place.
class Network {
 public:
  virtual ~Network() = default;
  // Looks the host up on the calling thread, which waits for the answer.
  virtual Resolution Resolve(std::string_view host) = 0;
  // Connects; the completion runs on a pool thread with the new stream or the error.
  virtual void Connect(const IpAddress& address, std::uint16_t port, ConnectHandler done) = 0;

  // Real sockets on the shared pool of socket threads.
  static Network& System();
};

// Accepts connections on one address and port until closed; each accepted stream is handed to
// the accept handler on a pool thread.
class TcpListener {
 public:
  using AcceptHandler = std::function<void(std::shared_ptr<TcpStream> stream)>;

  virtual ~TcpListener() = default;
  // Port 0 takes a free port (see Port). Null, with `error` set, when the address cannot be
  // bound.
  static std::shared_ptr<TcpListener> Listen(std::string_view address, std::uint16_t port, AcceptHandler onAccept,
                                             std::string* error = nullptr);

  virtual std::uint16_t Port() const = 0;
  // Stops accepting; streams already accepted stay open.
  virtual void Close() = 0;
};

// The readable name of a socket error, as log lines show it.
std::string ErrorName(const std::error_code& error);

}  // namespace tv::net
