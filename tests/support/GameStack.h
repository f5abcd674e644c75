#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"

namespace ludo::testing {

// The game as a player meets it, for end-to-end tests: the built reference server on the broker node with
// pool templates of the test's choosing, and the built client program against it, each a child process.
// Everything lives in a folder of its own; the processes go with the object.
class GameStack {
  public:
    struct Launch {
        std::filesystem::path user;
        std::filesystem::path launch;
        std::string userJson;
        std::string launchJson;
    };

    // `templatesJson` is the server's settings file ({"templates": [...]}); `speed` divides its timers;
    // a pool waits `botWait` game seconds for people before bots fill it; `serverArgs` are more arguments
    // of the server.
    GameStack(const std::string& name, const std::string& templatesJson, double speed, double botWait = 1,
              std::vector<std::string> serverArgs = {});
    ~GameStack();

    // Stops the server with SIGTERM, as an operator does, or with SIGKILL, as a crash does; then starts it
    // again with the same arguments (its --data folder among them), on a new HTTP port. False with the
    // reason in Error() when it did not come back.
    void StopServer(int signal);
    bool StartServer();

    // Empty when the stack is up, else why it is not.
    const std::string& Error() const { return error_; }
    const BrokerNode& Node() const { return *node_; }
    const std::string& Http() const { return http_; }
    pid_t ServerPid() const { return server_ ? server_->Pid() : -1; }
    const std::filesystem::path& Folder() const { return dir_; }
    std::string ServerLog() const;

    // A new player's user and launch record for a pool of the template, as the web lobby would hand them out.
    std::optional<Launch> NewLaunch(const std::string& templateId, const std::string& name);

    // The client's shell: headless, or its window on the process's display.
    enum class Shell { Headless, Window };

    // Runs ludo-client with the launch and a trace in a 540 x 960 screen; `extra` are more arguments.
    std::unique_ptr<ChildProcess> StartClient(const Launch& launch, const std::string& tag,
                                              const std::vector<std::string>& extra,
                                              Shell shell = Shell::Headless);
    std::filesystem::path TracePath(const std::string& tag) const { return dir_ / (tag + "-trace.jsonl"); }
    std::filesystem::path ClientLog(const std::string& tag) const { return dir_ / (tag + "-stderr.txt"); }

    // What the built "ludo-wire board" says of the client's trace so far: whether its last dump shows the
    // tokens of the last game message before it. The text is its output line.
    struct BoardVerdict {
        bool matches = false;
        std::string text;
    };
    BoardVerdict CheckBoard(const Launch& launch, const std::string& tag) const;

  private:
    std::string error_;
    std::optional<BrokerNode> node_;
    std::filesystem::path dir_;
    std::unique_ptr<ChildProcess> server_;
    std::vector<std::string> serverArgs_;
    int starts_ = 0;
    std::string http_;
};

// Reads a trace file that a running client is still writing, one JSON line at a time.
class TraceReader {
  public:
    explicit TraceReader(std::filesystem::path path) : path_(std::move(path)) {}

    // Waits until a line for which `match` holds has been written after the line the last wait found;
    // the line's text, or nothing after `timeout`. Lines read on the way are kept (All()).
    std::optional<std::string> WaitFor(const std::function<bool(const std::string& line)>& match,
                                       std::chrono::milliseconds timeout);
    // Every line read so far.
    const std::vector<std::string>& All() const { return lines_; }
    // Reads what is there now.
    void Poll();

    // A line's "kind" and, for "message" lines, the message's action.
    static std::string KindOf(const std::string& line);
    static std::string ActionOf(const std::string& line);

  private:
    std::filesystem::path path_;
    std::size_t offset_ = 0;
    std::size_t next_ = 0;
    std::string pending_;
    std::vector<std::string> lines_;
};

}  // namespace ludo::testing
