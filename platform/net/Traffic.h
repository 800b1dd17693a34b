#pragma once
// Settling loopback traffic. When both ends of every connection live in this process (the
// embedded servers), the program can wait between frames until every byte either end has
// queued has been received and handled by the other end, every connect has been accepted and
// completed, and every closed connection has been seen to end on both sides. A frame loop that
// waits for this between frames does the same work in the same frames on every run, whatever
// the thread timing.
//
// Bytes count as handled when their owner says so (TcpStream::CountHandled), which the packet
// library does after a received chunk has been cut into frames and each frame handed over.
// Work that will send later without being triggered by a receive (a reply computed on another
// thread) holds a TrafficHold until it has queued its bytes.
#include <chrono>
#include <string>

namespace tv::net {

// True when nothing is under way (see above). Connections whose other end is outside this
// process never settle.
bool TrafficSettled();
// Waits until TrafficSettled or `limit` has passed; true when settled.
bool WaitForTrafficSettled(std::chrono::milliseconds limit);

// Every stream and counter the settling looks at, one line each, for a log line when a wait
// times out.
std::string TrafficReport();

// While alive, traffic does not settle.
class TrafficHold {
 public:
  TrafficHold();
  ~TrafficHold();
  TrafficHold(const TrafficHold&) = delete;
  TrafficHold& operator=(const TrafficHold&) = delete;
};

}  // namespace tv::net
