#include "server/online/ServerInbox.h"

#include <algorithm>
#include <iterator>

namespace tv::server {

void InboxBudget::Join(const std::shared_ptr<ServerInbox>& inbox) {
  std::lock_guard lock(mutex_);
  inboxes_.push_back(inbox);
}

bool InboxBudget::MakeRoom(const ServerInbox* inbox, std::uint64_t id) {
  std::lock_guard lock(mutex_);
  bool hit = false;
  while (held() > maxBytes_) {
    std::shared_ptr<ServerInbox> fullest;
    std::pair<std::uint64_t, std::size_t> most{0, 0};
    for (const auto& weak : inboxes_) {
      const std::shared_ptr<ServerInbox> candidate = weak.lock();
      if (!candidate) continue;
      const auto largest = candidate->Largest();
      if (largest.second > most.second) {
        most = largest;
        fullest = candidate;
      }
    }
    if (!fullest) break;  // what is held is no queue's (cannot happen), or is being taken right now
    if (fullest->DropToMakeRoom(most.first) && fullest.get() == inbox && most.first == id) hit = true;
  }
  return hit;
}

std::uint64_t ServerInbox::Accepted(std::shared_ptr<ServerLink> link) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = nextId_++;
  queues_[id].acceptedLink = std::move(link);
  return id;
}

void ServerInbox::DropFrames(Queue& queue, Overflow why) {
  budget_->Shrank(queue.frames.heldBytes());
  queue.frames.Clear();
  queue.refusing = true;
  if (queue.overflow == Overflow::None) queue.overflow = why;
}

bool ServerInbox::Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame) {
  bool pastBudget = false;
  {
    std::lock_guard lock(mutex_);
    Queue& queue = queues_[id];
    if (queue.refusing) return false;
    if (queue.frames.frames() >= maxQueuedFrames_) {
      // A client this far ahead of the server is flooding it: what it sent is not worth the
      // memory, and the connection goes.
      DropFrames(queue, Overflow::Frames);
      return false;
    }
    const std::size_t before = queue.frames.heldBytes();
    queue.frames.Push(frame);
    const std::size_t after = queue.frames.heldBytes();
    if (after > before) pastBudget = budget_->Grew(after - before);
    if (after < before) budget_->Shrank(before - after);
  }
  return !(pastBudget && budget_->MakeRoom(this, id));
}

void ServerInbox::Removed(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  Queue& queue = queues_[id];
  queue.removed = true;
  if (queue.frames.frames() > kKeptAtEnd) DropFrames(queue, Overflow::None);
}

void ServerInbox::Drop(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  Queue& queue = queues_[id];  // known until its end, so that what still comes is refused
  DropFrames(queue, Overflow::None);
  queue.overflowTaken = true;  // the server knows: it closed the connection itself
}

std::pair<std::uint64_t, std::size_t> ServerInbox::Largest() {
  std::lock_guard lock(mutex_);
  std::pair<std::uint64_t, std::size_t> most{0, 0};
  for (const auto& [id, queue] : queues_) {
    if (queue.frames.heldBytes() > most.second) most = {id, queue.frames.heldBytes()};
  }
  return most;
}

bool ServerInbox::DropToMakeRoom(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto found = queues_.find(id);
  if (found == queues_.end() || found->second.frames.heldBytes() == 0) return false;
  DropFrames(found->second, Overflow::Bytes);
  return true;
}

std::map<std::uint64_t, ServerInbox::Arrivals> ServerInbox::Take(std::size_t maxFramesEach,
                                                                   std::size_t maxFramesInAll) {
  std::lock_guard lock(mutex_);
  std::map<std::uint64_t, Arrivals> taken;
  std::size_t room = maxFramesInAll;
  bool ranOut = false;
  // With many connections waiting, each gets fewer, so that a poll still comes round to every
  // one of them (a player's among a crowd of flooders is served every poll).
  const std::size_t waiting = static_cast<std::size_t>(
      std::count_if(queues_.begin(), queues_.end(), [](const auto& q) { return !q.second.frames.empty(); }));
  const std::size_t share = maxFramesInAll / std::max<std::size_t>(waiting, 1);
  const std::size_t each = std::max<std::size_t>(1, std::min(maxFramesEach, share));
  const auto serve = [&](std::map<std::uint64_t, Queue>::iterator it) {
    Queue& queue = it->second;
    Arrivals what;
    what.acceptedLink = std::move(queue.acceptedLink);
    const std::size_t count = std::min({each, queue.frames.frames(), room});
    if (count < queue.frames.frames() && count == room) ranOut = true;
    if (count > 0) resumeAfter_ = it->first;
    room -= count;
    what.frames.resize(count);
    const std::size_t before = queue.frames.heldBytes();
    for (std::size_t i = 0; i < count; ++i) queue.frames.PopInto(what.frames[i]);
    budget_->Shrank(before - queue.frames.heldBytes());
    if (!queue.overflowTaken) what.overflowed = queue.overflow;
    queue.overflowTaken = queue.overflow != Overflow::None;
    what.removed = queue.removed && queue.frames.empty();
    const bool anything =
        what.acceptedLink || !what.frames.empty() || what.overflowed != Overflow::None || what.removed;
    if (anything) taken.emplace(it->first, std::move(what));
  };
  // From the connection after the last one served when the frames ran out, round to it again.
  const auto start = queues_.upper_bound(resumeAfter_);
  for (auto it = start; it != queues_.end(); ++it) serve(it);
  for (auto it = queues_.begin(); it != start; ++it) serve(it);
  if (!ranOut) resumeAfter_ = 0;
  // A dropped connection stays known until its end, so that its late frames are refused.
  for (auto it = queues_.begin(); it != queues_.end();) {
    const Queue& queue = it->second;
    const bool done = (queue.removed && queue.frames.empty()) ||
                      (queue.frames.empty() && !queue.refusing && !queue.removed && !queue.acceptedLink);
    if (done) budget_->Shrank(queue.frames.heldBytes());
    it = done ? queues_.erase(it) : std::next(it);
  }
  return taken;
}

}  // namespace tv::server
