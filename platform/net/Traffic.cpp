/*
 * Keeps process-wide counts of loopback traffic and decides from them when nothing is under way.
 * The socket layer reports through the ledger functions, which change one shared Ledger under its
 * mutex and then wake the waiters. Waiters test the whole state again after a wake-up, pairing the
 * two ends of a connection by their swapped addresses. A stream is registered with Open, updated
 * by its id and finally removed with Forget.
 */
#include "platform/net/Traffic.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/net/TrafficLedger.h"

namespace tv::net {
namespace {

// The byte counts are running totals that are never reset; queued minus withdrawn is what the
// other end must handle.
struct StreamRecord {
  std::string local;
  std::string remote;
  std::size_t queued = 0;
  std::size_t withdrawn = 0;
  std::size_t handled = 0;
  bool closed = false;
  bool ended = false;
};

struct Ledger {
  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<ledger::StreamId, StreamRecord> streams;
  // The newest stream per (local, remote): an ended stream may linger while a new connection
  // reuses its port pair.
  std::map<std::pair<std::string, std::string>, ledger::StreamId> byEnds;
  // Ids start at 1, so 0 matches no stream.
  ledger::StreamId nextId = 1;
  int connects = 0;
  int holds = 0;
};

Ledger& State() {
  static Ledger* ledger = new Ledger();  // never destroyed: streams may outlive other statics
  return *ledger;
}

template <class Change>
void Update(ledger::StreamId id, Change change) {
  Ledger& l = State();
  {
    std::lock_guard lock(l.mutex);
    auto it = l.streams.find(id);
    // A report for a forgotten stream is dropped without waking anyone.
    if (it == l.streams.end()) return;
    // Runs with the mutex held, so the change must not call back into the ledger.
    change(it->second);
  }
  l.changed.notify_all();
}

void Count(int& counter, int delta) {
  Ledger& l = State();
  {
    std::lock_guard lock(l.mutex);
    counter += delta;
  }
  l.changed.notify_all();
}

// Caller holds the mutex.
const StreamRecord* OtherEnd(const Ledger& l, const StreamRecord& s) {
  // The ends are swapped: a stream from A to B finds the one registered from B to A. The returned
  // pointer is good only while the mutex is held, since Forget erases records.
  auto key = l.byEnds.find({s.remote, s.local});
  if (key == l.byEnds.end()) return nullptr;
  auto it = l.streams.find(key->second);
  return it == l.streams.end() ? nullptr : &it->second;
}

// Caller holds the mutex.
bool SettledLocked(const Ledger& l) {
  if (l.connects > 0 || l.holds > 0) return false;
  // Both directions get checked because each end has its own record.
  for (const auto& [id, s] : l.streams) {
    if (s.closed && !s.ended) return false;  // its own end is still to be seen
    const StreamRecord* other = OtherEnd(l, s);
    if (!other) {
      if (!s.ended) return false;  // not accepted yet, or the other end is gone and its close not seen
      continue;
    }
    if (s.ended && !other->ended) return false;  // the other end has yet to see the close
    // With 100 bytes queued and 20 withdrawn, the other end must have handled exactly 80. Once it
    // has ended it will take no more, so the bytes are no longer compared.
    if (!other->ended && s.queued - s.withdrawn != other->handled) return false;
  }
  return true;
}

}  // namespace

bool TrafficSettled() {
  Ledger& l = State();
  std::lock_guard lock(l.mutex);
  return SettledLocked(l);
}

bool WaitForTrafficSettled(std::chrono::milliseconds limit) {
  Ledger& l = State();
  std::unique_lock lock(l.mutex);
  // Tests the state before sleeping, so settled traffic returns at once. The mutex is released
  // during the sleep, which lets the updates in.
  return l.changed.wait_for(lock, limit, [&] { return SettledLocked(l); });
}

std::string TrafficReport() {
  Ledger& l = State();
  std::lock_guard lock(l.mutex);
  std::string text = "connects " + std::to_string(l.connects) + ", holds " + std::to_string(l.holds);
  for (const auto& [id, s] : l.streams) {
    text += "\n" + s.local + " -> " + s.remote + ": queued " + std::to_string(s.queued) + ", withdrawn " +
            std::to_string(s.withdrawn) + ", handled " + std::to_string(s.handled) + (s.closed ? ", closed" : "") +
            (s.ended ? ", ended" : "") + (OtherEnd(l, s) ? "" : ", other end unknown");
  }
  return text;
}

// Holds are counted, so several may overlap and the last one to go lets traffic settle.
TrafficHold::TrafficHold() { ledger::HoldStarted(); }
TrafficHold::~TrafficHold() { ledger::HoldFinished(); }

namespace ledger {

StreamId Open(std::string local, std::string remote) {
  Ledger& l = State();
  StreamId id;
  {
    std::lock_guard lock(l.mutex);
    id = l.nextId++;
    // Must come before the record is stored, which moves the strings away. A reused address pair
    // now leads to the new stream.
    l.byEnds[{local, remote}] = id;
    l.streams.emplace(id, StreamRecord{std::move(local), std::move(remote)});
  }
  l.changed.notify_all();
  return id;
}

void Queued(StreamId id, std::size_t bytes) {
  Update(id, [&](StreamRecord& s) { s.queued += bytes; });
}
void Withdrawn(StreamId id, std::size_t bytes) {
  Update(id, [&](StreamRecord& s) { s.withdrawn += bytes; });
}
void Handled(StreamId id, std::size_t bytes) {
  Update(id, [&](StreamRecord& s) { s.handled += bytes; });
}
void Closed(StreamId id) {
  Update(id, [](StreamRecord& s) { s.closed = true; });
}
void Ended(StreamId id) {
  Update(id, [](StreamRecord& s) { s.ended = true; });
}

void Forget(StreamId id) {
  Ledger& l = State();
  {
    std::lock_guard lock(l.mutex);
    auto it = l.streams.find(id);
    if (it == l.streams.end()) return;
    auto key = l.byEnds.find({it->second.local, it->second.remote});
    // A newer stream may have taken over the pair: if 7 replaced 3, forgetting 3 must leave the
    // entry for 7.
    if (key != l.byEnds.end() && key->second == id) l.byEnds.erase(key);
    l.streams.erase(it);
  }
  l.changed.notify_all();
}

// Each start needs exactly one finish; a missing one would keep traffic unsettled for good.
void ConnectStarted() { Count(State().connects, +1); }
void ConnectFinished() { Count(State().connects, -1); }
void HoldStarted() { Count(State().holds, +1); }
void HoldFinished() { Count(State().holds, -1); }

}  // namespace ledger
}  // namespace tv::net
