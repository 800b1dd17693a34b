#pragma once
// A network whose lookups answer what the test says and whose connects never complete, so the
// watchdog's timing can be driven by traffic the test delivers itself.
#include <string>
#include <vector>

#include "platform/net/Tcp.h"

namespace nettest {

class FakeNetwork : public tv::net::Network {
 public:
  tv::net::Resolution resolution{{{"127.0.0.1", false}}, {}};
  std::vector<std::string> lookups;
  std::vector<std::string> connects;

  tv::net::Resolution Resolve(std::string_view host) override {
    lookups.emplace_back(host);
    return resolution;
  }
  void Connect(const tv::net::IpAddress& address, std::uint16_t port, tv::net::ConnectHandler /*done*/) override {
    connects.push_back(address.text + ":" + std::to_string(port));
  }
};

}  // namespace nettest
