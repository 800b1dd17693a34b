#pragma once
// The open connections of the game servers, counted by the address they come from, so that a
// connection past the cap for its address is refused at once rather than holding a descriptor
// that players need. When every place over all four servers is taken, the connection silent
// for longest is closed to make room for the new one: connections that say nothing can fill
// the servers, but they cannot keep a player out.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv::server {

// The place one admitted connection holds under the caps.
struct ConnectionPlace {
  std::string address;
  std::atomic<std::uint64_t> lastHeard{0};  // the counter's tick when it was admitted or last sent a frame
  // Guarded by the counter's lock.
  std::function<void()> close;  // closes the connection; empty until it has its transport
  bool counted = true;          // false once released, or closed to make room
};

class ConnectionCounter {
 public:
  ConnectionCounter(int maxPerAddress, int maxTotal) : maxPerAddress_(maxPerAddress), maxTotal_(maxTotal) {}

  enum class Admission { Admitted, AddressFull, AllFull };
  struct Admitted {
    Admission result = Admission::AllFull;
    std::shared_ptr<ConnectionPlace> place;  // set when admitted
    // When every place was taken: the close of the connection silent for longest, which no
    // longer counts; the caller runs it (outside the counter's lock) and logs it.
    std::function<void()> closeToMakeRoom;
    std::string madeRoomFrom;  // that connection's address
  };
  // Counts a new connection from `address` unless its address is at its cap, making room when
  // all places are taken (refused only when no connection can be closed yet). Any thread.
  Admitted Admit(const std::string& address);
  // How the connection of `place` is closed when it has to make room.
  void SetClose(const std::shared_ptr<ConnectionPlace>& place, std::function<void()> close);
  // A frame arrived on the connection of `place` (any thread, cheap).
  void Heard(ConnectionPlace& place) { place.lastHeard.store(++ticks_, std::memory_order_relaxed); }
  // The connection of `place` has ended; its place is free unless it was already given up.
  void Release(const std::shared_ptr<ConnectionPlace>& place);
  int open() const;

 private:
  void Uncount(ConnectionPlace& place);  // holds mutex_

  const int maxPerAddress_;
  const int maxTotal_;
  std::atomic<std::uint64_t> ticks_{0};
  mutable std::mutex mutex_;
  std::map<std::string, int> byAddress_;
  std::vector<std::shared_ptr<ConnectionPlace>> places_;  // the counted ones
};

// The address part of a stream's "host:port" text ("127.0.0.1:40000" -> "127.0.0.1",
// "[::1]:40000" -> "[::1]").
std::string AddressOf(std::string_view remoteText);

}  // namespace tv::server
