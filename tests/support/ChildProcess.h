#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ludo {

// A built program run as a child process for a test: its standard output comes through a pipe that the
// test reads line by line, its standard error goes to a file. A child still running when the object goes
// is killed.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, without its line break, or nothing after `timeout` or at its end.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Signal(int signal);
    pid_t Pid() const { return pid_; }
    // The exit status (128 + the signal for a child a signal ended), or -1 when it is still running
    // after `timeout`.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string buffer_;
};

}  // namespace ludo
