#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludo {

// A program of the build run as a child process: standard input from a file or a pipe the test writes,
// standard output through a pipe the test reads line by line, standard error into a file. The child is
// killed when the object goes, if it is still running.
class ChildProcess {
  public:
    struct Options {
        std::filesystem::path program;
        std::vector<std::string> args;
        // Standard input: this file, or a pipe for Write when empty.
        std::filesystem::path input;
        std::filesystem::path errors = "/dev/null";
        // Extra NAME=value entries for the child's environment.
        std::vector<std::string> environment;
    };

    explicit ChildProcess(const Options& options);
    // A program with its standard input from /dev/null.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& errorFile)
        : ChildProcess(Options{program, args, "/dev/null", errorFile, {}}) {}
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The next line of standard output, without its line break, or nothing after `timeout` or at its end.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Writes to the child's standard input pipe (only without an input file).
    bool Write(const std::string& text);
    void CloseInput();
    void Signal(int signal);
    // The exit status (128 + signal when killed), or -1 when the program did not end within `timeout`.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(15));

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    int status_ = -1;
    std::string buffer_;
};

}  // namespace ludo
