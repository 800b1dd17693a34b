#include "app/EmbeddedServers.h"

#include <chrono>

#include "base/Log.h"
#include "platform/net/Traffic.h"

namespace tolvarin {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Loopback traffic settles in microseconds; a wait this long means something outside is
// holding it up (a connection to another process), and the run goes on unsettled.
constexpr std::chrono::milliseconds kSettleLimit{2000};

}  // namespace

bool EmbeddedServers::Start(const std::filesystem::path& dataFolder, tv::Settings& settings) {
  servers_ = std::make_unique<tv::server::GameServers>();
  if (!servers_->Start(dataFolder, {}, kLoopback)) {
    servers_.reset();
    return false;
  }
  const tv::server::GameServerPorts ports = servers_->ports();
  settings.loginHost = kLoopback;
  settings.groupHosts = {kLoopback, kLoopback, kLoopback};
  settings.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
  tv::Log::Info("Game servers on 127.0.0.1: login " + std::to_string(ports.login) + ", data " +
                std::to_string(ports.data) + ", ranking " + std::to_string(ports.ranking) + ", chat " +
                std::to_string(ports.chat));
  return true;
}

void EmbeddedServers::BetweenFrames(double simulated, bool settle) {
  if (!servers_) return;
  const auto wait = [this, settle] {
    if (!settle || tv::net::WaitForTrafficSettled(kSettleLimit) || settleWarned_) return;
    settleWarned_ = true;
    tv::Log::Warning("Loopback traffic did not settle between frames; this run may not repeat exactly");
  };
  wait();  // what the game sent in the frame has reached the servers
  servers_->Poll(simulated);
  wait();  // the servers' replies have reached the game's hand-over queues
}

void EmbeddedServers::Stop() {
  if (!servers_) return;
  servers_->Stop();
  tv::net::WaitForTrafficSettled(kSettleLimit);  // let the closed connections end on both sides
  servers_.reset();
}

}  // namespace tolvarin
