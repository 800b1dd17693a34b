#pragma once
// The limits every game server keeps on its connections, whatever their clients send. The
// defaults are far beyond what a real client does (the game keeps four connections, sends its
// first request about a second after connecting and then a few frames a second), so only a
// client that misbehaves ever meets them. tolvarin-server takes each as an option.
#include <cstddef>

namespace tv::server {

struct ServerLimits {
  // Frames received on one connection and not yet handled; one more closes the connection and
  // drops what it had queued.
  std::size_t maxQueuedFrames = 1024;
  // Frames of one connection a poll handles; the rest wait for the next poll, so a connection
  // that floods never keeps the others waiting.
  std::size_t framesPerPoll = 64;
  // Open connections from one address, and over all four servers together; a connection past
  // either is closed as soon as it is accepted.
  int maxConnectionsPerAddress = 64;
  int maxConnections = 512;
  // Server seconds a new connection may stay without sending one whole frame.
  double firstFrameSeconds = 30.0;
  // Server seconds without a frame sent on a connection before it is sent PING_REQ. A client
  // drops a connection that heard nothing for 21 of its game seconds.
  double pingEvery = 5.0;
};

}  // namespace tv::server
