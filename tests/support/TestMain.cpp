// The main of every test program. Tests never reach outside this machine: unless a test serves
// a web clock or a ticker itself (or the caller points elsewhere), both are a closed loopback port.
// A scripted random value outside the asked range fails the test that scripted it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Random.h"

namespace {
void FailOnBadScript(const char* message) { ADD_FAILURE() << message; }
}  // namespace

int main(int argc, char** argv) {
  ::setenv("TOLVARIN_CLOCK_URL", "http://127.0.0.1:9/", 0);
  ::setenv("TOLVARIN_TICKER_BASE_URL", "http://127.0.0.1:9", 0);
  ::testing::InitGoogleMock(&argc, argv);
  tv::ScriptedRandom::SetBadScriptHandler(&FailOnBadScript);
  return RUN_ALL_TESTS();
}
