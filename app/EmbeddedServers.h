#pragma once
// The game servers inside the runner's own process: started on free loopback ports with their
// database in the profile folder, the settings pointed at them, and polled between frames.
// At full speed the loopback traffic is settled around each poll, so every frame sees the
// same replies on every run and a seeded run leaves the same store and database.
#include <filesystem>
#include <memory>

#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"

namespace tolvarin {

class EmbeddedServers {
 public:
  // Starts the servers and points the login host, the group hosts and the ports of `settings`
  // at them. False (logged) when they cannot start.
  bool Start(const std::filesystem::path& dataFolder, tv::Settings& settings);
  // Between two frames, `simulated` seconds into the run. With `settle`, waits until every byte
  // either side has sent has been received and handed over, before and after the servers' poll.
  void BetweenFrames(double simulated, bool settle);
  void Stop();
  bool running() const { return servers_ && servers_->running(); }

 private:
  std::unique_ptr<tv::server::GameServers> servers_;
  bool settleWarned_ = false;
};

}  // namespace tolvarin
