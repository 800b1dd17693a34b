// tolvarin-clock: a web clock on loopback for local play and tests.
//   tolvarin-clock --port 8080 [--offset-seconds 7200]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "server/clock/ClockServer.h"

namespace {
// Written by the signal handlers and watched by main; volatile sig_atomic_t is a type a handler
// may portably set.
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
  long port = 0, offset = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    // Text left after the number is refused: for "80x" end points at the x.
    if (!end || *end) {
      std::fprintf(stderr, "tolvarin-clock: %s takes a number\n", name.c_str());
      return 2;
    }
    if (name == "--port" && value >= 0 && value < 65536)
      port = value;
    else if (name == "--offset-seconds")
      offset = value;
    else {
      std::fprintf(stderr, "usage: tolvarin-clock --port N [--offset-seconds S]\n");
      return 2;
    }
  }
  tv::server::ClockServer server;
  server.SetOffset(offset);
  if (!server.Start(static_cast<std::uint16_t>(port))) {
    std::fprintf(stderr, "tolvarin-clock: cannot listen on 127.0.0.1:%ld\n", port);
    return 1;
  }
  // Printed only once the server listens, so a port picked by the system shows here. The flush
  // matters when stdout is a pipe, where the line would otherwise sit in the buffer.
  std::printf("%s\n", server.url().c_str());
  std::fflush(stdout);
  // The handler only sets the flag; the loop below notices it within about 100 ms, and leaving
  // main stops the server through its destructor.
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
