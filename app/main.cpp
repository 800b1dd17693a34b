// tolvarin: the program a person runs. Headless for now: it plays the game by itself.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/RunnerOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tolvarin::ParseResult parsed = tolvarin::ParseRunnerOptions(args);
  if (!parsed.options) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  tolvarin::Runner runner(*parsed.options);
  return runner.Run();
}
