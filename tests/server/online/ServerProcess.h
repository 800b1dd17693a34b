#pragma once
// tolvarin-server run as a child process for tests and benchmarks: its standard input and
// output on pipes (commands and the lines it prints), its log (standard error) in a file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace servertest {

// A figure of /proc/PID/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  }
  return 0.0;
}

struct ServerProcessOptions {
  std::vector<std::string> extraArgs;  // limit options
  int descriptorLimit = 0;             // RLIMIT_NOFILE of the child; 0: as inherited
  std::filesystem::path logFile;       // its standard error; empty: the test's own
};

class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::filesystem::path& data, const ServerProcessOptions& options = {}) {
    int out[2];
    int in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    std::vector<std::string> args = {program, "--data", data.string(), "--login-port", "0", "--data-port", "0",
                                     "--ranking-port", "0", "--chat-port", "0"};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int log = options.logFile.empty() ? -1 : open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Between fork and exec only calls that are safe in a child of a threaded process.
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(in[0], STDIN_FILENO);
      if (log >= 0) dup2(log, STDERR_FILENO);
      // The test's own sockets stay out of the child (and out of its descriptor count).
      for (int fd = 3; fd < 4096; ++fd) close(fd);
      if (options.descriptorLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(options.descriptorLimit), static_cast<rlim_t>(options.descriptorLimit)};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (log >= 0) close(log);
    close(out[1]);
    close(in[0]);
    output_ = fdopen(out[0], "r");
    input_ = fdopen(in[1], "w");
  }
  ~ServerProcess() {
    if (pid_ > 0) Stop();
    if (output_) fclose(output_);
    if (input_) fclose(input_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // A command line on the program's standard input, and the line it answers with.
  std::string Tell(const std::string& command) {
    if (!input_ || !output_) return {};
    std::fputs((command + "\n").c_str(), input_);
    std::fflush(input_);
    char line[256];
    return fgets(line, sizeof line, output_) ? std::string(line) : std::string();
  }
  // "login" -> port, from the four lines the program prints when it is up.
  std::map<std::string, std::uint16_t> Ports() {
    std::map<std::string, std::uint16_t> ports;
    char line[256];
    while (ports.size() < 4 && output_ && fgets(line, sizeof line, output_)) {
      const std::string text(line);
      const size_t space = text.find(' ');
      const size_t colon = text.rfind(':');
      if (space == std::string::npos || colon == std::string::npos) continue;
      ports[text.substr(0, space)] = static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1)));
    }
    return ports;
  }
  // Sends SIGTERM without waiting.
  void Terminate() const { kill(pid_, SIGTERM); }
  // The exit status after SIGTERM (-1 when it did not exit normally).
  int Stop() {
    Terminate();
    return Wait();
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
};

}  // namespace servertest
