#pragma once
// The bookkeeping behind Traffic.h, fed by the socket streams of this folder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tv::net::ledger {

using StreamId = std::uint64_t;

// A connected stream between `local` and `remote` ("address:port"); its other end, when it is
// in this process too, is the stream opened with the two swapped.
StreamId Open(std::string local, std::string remote);
void Queued(StreamId id, std::size_t bytes);
void Withdrawn(StreamId id, std::size_t bytes);
void Handled(StreamId id, std::size_t bytes);
// The stream was closed from this end.
void Closed(StreamId id);
// The stream's receiving has ended: its last receive completed (with an error or 0 bytes) and
// was handled, or it was closed with no receive outstanding.
void Ended(StreamId id);
// The stream object is gone.
void Forget(StreamId id);

void ConnectStarted();
void ConnectFinished();
void HoldStarted();
void HoldFinished();

}  // namespace tv::net::ledger
