// The socket layer on standalone asio: one shared pool of socket threads, a strand per stream.
#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "platform/net/Tcp.h"
#include "platform/net/TrafficLedger.h"

namespace tv::net {
namespace {

using asio::ip::tcp;

constexpr int kSocketThreads = 4;

class IoPool {
 public:
  IoPool() : guard_(asio::make_work_guard(context_)) {
    for (int i = 0; i < kSocketThreads; ++i) threads_.emplace_back([this] { context_.run(); });
  }
  // Stops the threads; the context itself is kept, so sockets destroyed later still find it.
  void Stop() {
    guard_.reset();
    context_.stop();
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  asio::io_context& context() { return context_; }

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  std::vector<std::thread> threads_;
};

struct StopAtExit {
  IoPool* pool;
  ~StopAtExit() { pool->Stop(); }
};

IoPool& Pool() {
  // The log must outlive the socket threads, which may still write to it while the program
  // exits: touching it first makes its own static end after the threads are stopped.
  static const bool logFirst = (tv::Log::Debug("socket threads start"), true);
  (void)logFirst;
  static IoPool* pool = new IoPool();  // never destroyed, only stopped at exit
  static StopAtExit stop{pool};
  return *pool;
}

std::string EndpointText(const tcp::endpoint& e) {
  const std::string address = e.address().to_string();
  return (e.address().is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(e.port());
}

class AsioStream final : public TcpStream, public std::enable_shared_from_this<AsioStream> {
 public:
  // The socket's executor is its own strand: every completion of this stream runs on it.
  explicit AsioStream(tcp::socket socket) : socket_(std::move(socket)) {
    std::error_code ec;
    // Frames are small and go one at a time: waiting to coalesce them would only add delay.
    socket_.set_option(tcp::no_delay(true), ec);
    const tcp::endpoint local = socket_.local_endpoint(ec);
    const tcp::endpoint remote = socket_.remote_endpoint(ec);
    remoteText_ = EndpointText(remote);
    ledgerId_ = ledger::Open(EndpointText(local), remoteText_);
  }
  ~AsioStream() override { ledger::Forget(ledgerId_); }

  void AsyncReceive(std::span<std::uint8_t> into, IoHandler done) override {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this(), into, done = std::move(done)]() mutable {
      if (!self->socket_.is_open()) {
        done(asio::error::operation_aborted, 0);
        self->EndReceiving();
        return;
      }
      self->receiveOutstanding_ = true;
      self->socket_.async_read_some(asio::buffer(into.data(), into.size()),
                                    [self, done = std::move(done)](const std::error_code& ec, std::size_t n) {
                                      self->receiveOutstanding_ = false;
                                      self->inReceiveHandler_ = true;
                                      done(ec, n);
                                      self->inReceiveHandler_ = false;
                                      // Receiving has ended only once the handler has dealt with it.
                                      if (ec || n == 0 || (!self->socket_.is_open() && !self->receiveOutstanding_)) {
                                        self->EndReceiving();
                                      }
                                    });
    });
  }

  bool AsyncSend(std::span<const std::uint8_t> bytes, IoHandler done) override {
    if (closed_.load()) return false;
    asio::dispatch(socket_.get_executor(), [self = shared_from_this(), bytes, done = std::move(done)]() mutable {
      if (!self->socket_.is_open()) {
        done(asio::error::operation_aborted, 0);
        return;
      }
      self->socket_.async_write_some(asio::buffer(bytes.data(), bytes.size()), std::move(done));
    });
    return true;
  }

  void Close() override {
    // Noted at once, on the calling thread: until the close has run on the strand and the
    // receiving has ended, this stream must not look settled.
    if (!closed_.exchange(true)) ledger::Closed(ledgerId_);
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
      if (!self->socket_.is_open()) return;
      std::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
      self->socket_.close(ignored);
      // Closed from inside a receive handler: that handler's end decides (see AsyncReceive).
      if (!self->receiveOutstanding_ && !self->inReceiveHandler_) self->EndReceiving();
    });
  }

  bool IsOpen() const override { return !closed_.load(); }
  std::string RemoteText() const override { return remoteText_; }

  void CountQueued(std::size_t bytes) override { ledger::Queued(ledgerId_, bytes); }
  void CountWithdrawn(std::size_t bytes) override { ledger::Withdrawn(ledgerId_, bytes); }
  void CountHandled(std::size_t bytes) override { ledger::Handled(ledgerId_, bytes); }

 private:
  // On the strand.
  void EndReceiving() {
    if (ended_) return;
    ended_ = true;
    ledger::Ended(ledgerId_);
  }

  tcp::socket socket_;
  std::string remoteText_;
  ledger::StreamId ledgerId_ = 0;
  std::atomic<bool> closed_{false};
  bool receiveOutstanding_ = false;  // on the strand
  bool inReceiveHandler_ = false;    // on the strand
  bool ended_ = false;               // on the strand
};

class SystemNetwork final : public Network {
 public:
  Resolution Resolve(std::string_view host) override {
    Resolution result;
    asio::io_context local;
    tcp::resolver resolver(local);
    std::error_code ec;
    // No address-configured filter: loopback-only machines must still resolve "localhost".
    const auto entries = resolver.resolve(std::string(host), "", tcp::resolver::flags(0), ec);
    if (ec) {
      result.error = ec.message();
      return result;
    }
    for (const auto& entry : entries) {
      const asio::ip::address a = entry.endpoint().address();
      result.addresses.push_back({a.to_string(), a.is_v6()});
    }
    return result;
  }

  void Connect(const IpAddress& address, std::uint16_t port, ConnectHandler done) override {
    ledger::ConnectStarted();
    asio::io_context& context = Pool().context();
    std::error_code ec;
    const asio::ip::address ip = asio::ip::make_address(address.text, ec);
    if (ec) {
      asio::post(context, [ec, done = std::move(done)] {
        done(ec, nullptr);
        ledger::ConnectFinished();
      });
      return;
    }
    auto socket = std::make_shared<tcp::socket>(asio::make_strand(context));
    socket->async_connect(tcp::endpoint(ip, port), [socket, done = std::move(done)](const std::error_code& error) {
      if (error) {
        done(error, nullptr);
      } else {
        done({}, std::make_shared<AsioStream>(std::move(*socket)));
      }
      ledger::ConnectFinished();
    });
  }
};

class AsioListener final : public TcpListener, public std::enable_shared_from_this<AsioListener> {
 public:
  AsioListener(tcp::acceptor acceptor, AcceptHandler onAccept)
      : acceptor_(std::move(acceptor)), onAccept_(std::move(onAccept)), port_(acceptor_.local_endpoint().port()) {}

  void AcceptNext() {
    std::weak_ptr<AsioListener> weak = weak_from_this();
    acceptor_.async_accept(asio::make_strand(Pool().context()), [weak](const std::error_code& ec, tcp::socket socket) {
      auto self = weak.lock();
      if (!self || ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
      if (ec) {
        self->AcceptFailed(ec);
        return;
      }
      if (self->failedInBurst_ > 0) {
        Log::Debug("Accepting again after " + std::to_string(self->failedInBurst_) + " failed accepts");
        self->failedInBurst_ = 0;
        self->retryDelay_ = kFirstRetryDelay;
      }
      // Until the handler has attached its owner (which may send at once), the new stream's
      // traffic is not known: it must not look settled.
      ledger::HoldStarted();
      self->onAccept_(std::make_shared<AsioStream>(std::move(socket)));
      ledger::HoldFinished();
      self->AcceptNext();
    });
  }

  std::uint16_t Port() const override { return port_; }

  void Close() override {
    asio::dispatch(acceptor_.get_executor(), [self = shared_from_this()] {
      std::error_code ignored;
      self->acceptor_.close(ignored);
      self->retryTimer_.cancel();
    });
  }

 private:
  // An accept that fails (mostly for want of descriptors) fails again at once: the next try
  // waits, longer the longer the failures go on, and only the first failure of a burst is
  // logged.
  static constexpr std::chrono::milliseconds kFirstRetryDelay{100};
  static constexpr std::chrono::milliseconds kLongestRetryDelay{1000};

  void AcceptFailed(const std::error_code& ec) {
    if (failedInBurst_++ == 0) Log::Warning("Accept failed: " + ec.message() + "; retrying with back-off");
    retryTimer_.expires_after(retryDelay_);
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelay);
    std::weak_ptr<AsioListener> weak = weak_from_this();
    retryTimer_.async_wait([weak](const std::error_code& error) {
      auto self = weak.lock();
      if (!self || error || !self->acceptor_.is_open()) return;
      self->AcceptNext();
    });
  }

  tcp::acceptor acceptor_;
  AcceptHandler onAccept_;
  std::uint16_t port_;
  // Touched only on the acceptor's strand.
  asio::steady_timer retryTimer_{acceptor_.get_executor()};
  std::chrono::milliseconds retryDelay_ = kFirstRetryDelay;
  std::uint64_t failedInBurst_ = 0;
};

}  // namespace

Network& Network::System() {
  static SystemNetwork* network = new SystemNetwork();
  return *network;
}

std::shared_ptr<TcpListener> TcpListener::Listen(std::string_view address, std::uint16_t port, AcceptHandler onAccept,
                                                 std::string* error) {
  std::error_code ec;
  const asio::ip::address ip = asio::ip::make_address(std::string(address), ec);
  tcp::acceptor acceptor(asio::make_strand(Pool().context()));
  const tcp::endpoint endpoint(ip, port);
  if (!ec) acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on " + std::string(address) + ":" + std::to_string(port) + ": " + ec.message();
    return nullptr;
  }
  auto listener = std::make_shared<AsioListener>(std::move(acceptor), std::move(onAccept));
  listener->AcceptNext();
  return listener;
}

std::string ErrorName(const std::error_code& error) { return error.message(); }

}  // namespace tv::net
