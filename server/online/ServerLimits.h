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
  // Bytes the frames waiting hold over all connections of the four servers together; past it,
  // the connection holding the most is closed and its frames dropped. 512 connections of a
  // full queue each would otherwise hold over half a gigabyte.
  std::size_t maxQueuedBytes = 16u << 20;
  // Frames of one connection a poll handles; the rest wait for the next poll, so a connection
  // that floods never keeps the others waiting.
  std::size_t framesPerPoll = 64;
  // Frames a poll of one server handles over all its connections, shared evenly by those with
  // frames waiting (at least one each); the next poll goes on with the connections that had to
  // wait. A poll stays short, so a sign-in on another server, or a stop, never waits behind a
  // whole backlog.
  std::size_t framesPerPollInAll = 256;
  // Open connections from one address, and over all four servers together; a connection past
  // either is closed as soon as it is accepted.
  int maxConnectionsPerAddress = 64;
  int maxConnections = 512;
  // Server seconds a new connection may stay without sending one whole frame.
  double firstFrameSeconds = 30.0;
  // Server seconds a connection may go without sending a frame once it has sent one; 0: as
  // long as it likes. Only the data server keeps it (GameServers): the game uploads its record
  // there every 200 s, or 600 s in power-save mode, while its login, ranking and chat clients
  // may stay silent for as long as the player does nothing. Silent connections cannot keep a
  // player out on any server, though: when every place is taken, the connection silent for
  // longest makes room (ConnectionCounter).
  double silenceSeconds = 1800.0;
  // Server seconds without a frame sent on a connection before it is sent PING_REQ. A client
  // drops a connection that heard nothing for 21 of its game seconds.
  double pingEvery = 5.0;
};

}  // namespace tv::server
