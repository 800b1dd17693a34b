/*
 * Carries one server connection from host lookup to per-frame delivery on the main thread. Awake
 * must run before connects, because the completion callback captures the event manager made there.
 * The completion publishes the peer under the link's mutex, and send and disconnect fetch it the
 * same way. Update then drains the queues in small steps, passing packets and events to the
 * subscribers.
 */
#include "game/net/corrow/CCorrowService.h"

#include <exception>
#include <optional>
#include <string>

#include "base/Log.h"
#include "engine/core/Runtime.h"
#include "game/net/corrow/CConnector.h"
#include "game/net/corrow/CPacketBufferManager.h"

namespace Corrow {
namespace {

constexpr const char* kHandOverSystem = "corrow.handover";

}  // namespace

void CCorrowService::Awake() {
  CPacketBufferManager::initialize(512);
  event_manager_ = std::make_shared<CCorrowEventManager>();
  // What arrives while a frame runs is handed over from the next frame on (see the manager).
  if (tv::Runtime* runtime = tv::Runtime::TryCurrent(); runtime && !runtime->HasSystem(kHandOverSystem))
    runtime->AddSystem(tv::FramePhase::BeginFrame, kHandOverSystem, [] { CCorrowEventManager::begin_frame(); });
}

bool CCorrowService::connects(std::string_view DnsName, int port) {
  // One adapter, one connection: a second would take the peer's place and leave the first
  // open for ever, its frames still arriving. A new connection gets a new adapter.
  if (connect_started_) {
    tv::Log::Error("A second connect to " + std::string(DnsName) +
                   " on an adapter that has already connected was refused");
    return false;
  }
  if (!service_) service_ = std::make_shared<CNetworkService>(network_);
  CConnector connector(service_);
  // The callback holds the link strongly and the queues weakly: a late completion can still store
  // its peer, but does not keep the queues of a destroyed adapter alive.
  connector.subscribe([link = link_, events = std::weak_ptr<CCorrowEventManager>(event_manager_)](
                          const std::shared_ptr<CUserToken>& token) { on_connected_gameserver(link, events, token); });

  const tv::net::Resolution lookup = network_.Resolve(DnsName);
  if (!lookup.ok()) {
    tv::Log::Error("Host lookup of " + std::string(DnsName) + " failed: " + lookup.error);
    return false;
  }
  std::optional<tv::net::IpAddress> lastV4;
  // For the addresses v4 A, v6 B, v4 C this picks C.
  for (const tv::net::IpAddress& address : lookup.addresses) {
    if (!address.v6) lastV4 = address;
  }
  if (!lastV4) return false;
  // Checked before the narrowing cast below, which would wrap 65536 to 0.
  if (port < 0 || port > 65535) {
    tv::Log::Error("Port " + std::to_string(port) + " of " + std::string(DnsName) + " is not a port");
    return false;
  }
  // Set only after every check has passed, so a failed lookup or a bad port leaves the adapter
  // free to try again.
  connect_started_ = true;
  connector.connect(*lastV4, static_cast<std::uint16_t>(port));
  return true;
}

void CCorrowService::on_connected_gameserver(const std::shared_ptr<Link>& link,
                                             const std::weak_ptr<CCorrowEventManager>& events,
                                             const std::shared_ptr<CUserToken>& server_token) {
  auto peer = CRemoteServerPeer::create(server_token);
  {
    // The peer is stored before the connected event is queued, so a handler of that event that
    // sends at once finds it.
    std::lock_guard lock(link->mutex);
    link->gameserver = peer;
  }
  peer->set_eventmanager(events);
  if (auto manager = events.lock()) manager->enqueue_network_event(NETWORK_EVENT::connected);
}

std::shared_ptr<CRemoteServerPeer> CCorrowService::peer() const {
  std::lock_guard lock(link_->mutex);
  return link_->gameserver;
}

bool CCorrowService::is_connected() const { return peer() != nullptr; }

bool CCorrowService::send(PooledPacket msg) {
  if (!msg) return false;
  const auto gameserver = peer();
  if (!gameserver || !gameserver->send(*msg)) {
    // A packet that was not sent leaves by discard, a sent one by destroy; on both paths msg is
    // used up here.
    msg.discard();
    return false;
  }
  CPacket::destroy(std::move(msg));
  return true;
}

void CCorrowService::QuitDisconnect() {
  if (const auto gameserver = peer()) gameserver->token()->disconnect();
}

void CCorrowService::OnDestroy() { QuitDisconnect(); }

void CCorrowService::Update() {
  if (!event_manager_) return;
  if (PooledPacket msg = event_manager_->dequeue_network_message()) {
    try {
      // If one handler throws, the remaining handlers do not see this frame, and the exception
      // stops here instead of leaving Update.
      const std::vector<MessageHandler> handlers = appcallback_on_message_;  // a handler may subscribe more
      for (const MessageHandler& handler : handlers) handler(*msg);
    } catch (const std::exception& failure) {
      const CPacket::Buffer& bytes = msg->buffer();
      // The identifier follows the two length bytes, low byte first, and is signed: 0x34 0x12
      // reads as 4660, 0xFF 0xFF as -1.
      const int protocol = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8)));
      tv::Log::Error("Frame with protocol " + std::to_string(protocol) + " could not be handled: " + failure.what());
      return;  // this frame is done with; the events wait for the next engine frame
    }
  }
  // The queues keep no order between them: with three frames and a disconnected event waiting, the
  // event is delivered right after the first frame, and the other two follow in later updates.
  if (const std::optional<NETWORK_EVENT> status = event_manager_->dequeue_network_event()) {
    const std::vector<StatusChangedHandler> handlers = appcallback_on_status_changed_;
    for (const StatusChangedHandler& handler : handlers) handler(*status);
  }
}

}  // namespace Corrow
