// The local web server beside nginx, serving the same folder on loopback and measured in one run. Two
// figures: the rate of requests for a 1 KB, a 10 KB and a 200 KB file under the same load tool (wrk,
// 8 keep-alive connections), and the time of a whole page load of the sample lobby (every file of it,
// over six keep-alive connections as a browser opens them). Goals: at least nginx's rate for the 1 KB
// file and at least half of it for the others, with no errors; a page load within 1.1x nginx's.
// nginx runs with one worker, as the local server has one thread. Needs nginx and wrk (Debian
// packages); says so and exits when either is missing.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "startup/SimpleHTTPServer.h"
#include "tests/support/TempFolder.h"

// Lays out a scratch folder with three generated files and a copy of the lobby, serves it from a
// SimpleHTTPServer inside this process and from a spawned nginx, and puts the same load on each in
// turn. RunWrk starts wrk as a child and reads the figures out of its printed text, while
// PageLoadMilliseconds drives PageConnection objects from threads of its own. Both servers have to
// be up before the first measurement and stay up until the last. A missed goal changes the printed
// verdict, not the exit status.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What one wrk run gave. Output without a rate line leaves requestsPerSecond at 0, which main
// counts as a missed goal.
struct Load {
    double requestsPerSecond = 0;
    long errors = 0;
    std::string raw;
};

// Tries fixed folders instead of PATH and returns the first executable match as a full path, which
// Spawn needs because posix_spawn does not search PATH. Empty when there is none.
std::string Which(const std::string& program) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin", "/sbin", "/bin"}) {
        const fs::path candidate = fs::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// The port is left at 0 for the bind, so the kernel picks an unused one, and getsockname reads
// back which. The socket is closed again so that nginx can bind the same number.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// One connection attempt. A loopback port nobody listens on refuses at once, so a caller can poll
// with this and set the pace by its own sleep.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// Starts arguments[0] and returns its pid, or -1 when it could not be started. The caller has to
// reap the child with waitpid. With an empty `output` the child shares this program's standard
// output.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output = {}) {
    std::vector<char*> argv;
    // posix_spawn wants writable char pointers. They point into the strings of `copy`, which must
    // therefore stay unchanged until the call.
    std::vector<std::string> copy = arguments;
    for (auto& argument : copy) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        // Truncating matters: the wrk runs share one output file, and a longer earlier report
        // would otherwise leave its tail behind.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t pid = -1;
    // posix_spawn returns its error number and may leave the pid unspecified, hence the reset to
    // -1.
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks for the whole five-second run. The output is read after waitpid, when wrk has exited and
// its report is complete.
Load RunWrk(const std::string& wrk, const std::string& url, const fs::path& scratch) {
    const fs::path output = scratch / "wrk.out";
    const pid_t pid = Spawn({wrk, "-t", "2", "-c", "8", "-d", "5s", "--latency", url}, output.string());
    int status = 0;
    ::waitpid(pid, &status, 0);
    Load load;
    std::ifstream in(output);
    load.raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::smatch match;
    if (std::regex_search(load.raw, match, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) {
        load.requestsPerSecond = std::stod(match[1]);
    }
    // wrk prints this line and the socket line only when there is something to count, so no match
    // means no errors of that kind.
    if (std::regex_search(load.raw, match, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))"))) {
        load.errors += std::stol(match[1]);
    }
    if (std::regex_search(
            load.raw, match,
            std::regex(
                R"(Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+))"))) {
        // match[0] is the whole line, so the four counts start at 1: "connect 0, read 3, write 0,
        // timeout 2" adds 5.
        for (int i = 1; i <= 4; ++i) {
            load.errors += std::stol(match[i]);
        }
    }
    return load;
}

// One keep-alive connection of the page-load client: sends requests and reads whole answers.
class PageConnection {
  public:
    // A failed connect leaves fd_ at -1. Each Get then returns 0, and the files of this connection
    // count as errors.
    explicit PageConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        host_ = "127.0.0.1:" + std::to_string(port);
    }
    ~PageConnection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The status of a GET of `path`, 0 when the exchange failed.
    int Get(const std::string& path) {
        // HTTP/1.1 keeps the connection open unless told otherwise, so no Connection header is
        // needed.
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
        // MSG_NOSIGNAL turns a send on a connection the server has closed into an error; without
        // it SIGPIPE would end the whole benchmark.
        if (fd_ < 0 || ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
            return 0;
        }
        std::string in;
        char buffer[64 * 1024];
        std::size_t headEnd = std::string::npos;
        std::size_t total = 0;
        // Reads until the head is complete and then until the body is. With the blank line found
        // at 146 and a Content-Length of 1024, total is 146 + 4 + 1024 = 1174 bytes. Nothing of
        // the answer may stay unread, or the next Get on this connection would take it for its
        // own.
        while (headEnd == std::string::npos || in.size() < total) {
            const ssize_t got = ::recv(fd_, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return 0;
            }
            in.append(buffer, static_cast<std::size_t>(got));
            // The search covers everything received so far, so a blank line split between two
            // reads is still found.
            if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
                const auto at = in.find("Content-Length: ");
                // npos is larger than any headEnd, so a missing header counts as an empty body,
                // and so does a match that lies in the body. 16 is the length of "Content-Length:
                // ".
                total = headEnd + 4 + (at < headEnd ? std::stoul(in.substr(at + 16)) : 0);
            }
        }
        // The status follows "HTTP/1.1 ", which is nine characters long.
        return std::stoi(in.substr(9, 3));
    }

  private:
    int fd_ = -1;
    std::string host_;
};

// The median time of a whole page load: the files shared out over six connections made anew for each
// load, each connection asking for its files one after the other, all six at once.
double PageLoadMilliseconds(int port, const std::vector<std::string>& files, int rounds, long& errors) {
    // `rounds` must be at least 1, since the median is read from `times` without a check for
    // empty.
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        // The clock starts before the threads and their connections are made, so their set-up is
        // part of each load.
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::thread> connections;
        std::atomic<long> failed{0};
        for (std::size_t c = 0; c < 6; ++c) {
            // `c` is captured by value because the loop changes it while earlier threads run;
            // `failed` is shared by all six and therefore atomic.
            connections.emplace_back([&, c] {
                PageConnection connection(port);
                // Steps of six deal the files out without overlap: of 14 files, connection 0 asks
                // for 0, 6 and 12, and connection 2 for 2 and 8.
                for (std::size_t i = c; i < files.size(); i += 6) {
                    failed += connection.Get(files[i]) == 200 ? 0 : 1;
                }
            });
        }
        for (auto& connection : connections) {
            connection.join();
        }
        errors += failed;
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle values: of 200 loads, the 101st
    // fastest.
    return times[times.size() / 2];
}

// The sample lobby's files as request paths, the page first.
std::vector<std::string> PageFiles(const fs::path& root) {
    // The page is placed by hand because directory order is unspecified; the loop skips it so that
    // it is not requested twice.
    std::vector<std::string> files = {"/index.html"};
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = "/" + fs::relative(entry.path(), root).string();
        if (entry.is_regular_file() && path != "/index.html") {
            files.push_back(path);
        }
    }
    return files;
}

}  // namespace

int main() {
    const std::string nginx = Which("nginx");
    const std::string wrk = Which("wrk");
    if (nginx.empty() || wrk.empty()) {
        std::cout << "bench_webserver: needs nginx and wrk (apt-get install nginx-light wrk); skipped\n";
        return 0;
    }
    ludo::testing::TempFolder scratch;
    const fs::path root = scratch.Path() / "ludo";
    fs::create_directories(root);
    const std::pair<const char*, std::size_t> files[] = {
        {"small1k.html", 1024}, {"page10k.html", 10 * 1024}, {"asset200k.js", 200 * 1024}};
    fs::copy(fs::path(LUDO_SOURCE_DIR) / "devserver" / "lobby", root / "lobby", fs::copy_options::recursive);
    for (const auto& [name, size] : files) {
        std::string content(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            // Steps of 7 through the alphabet give a, h, o, v, c and so on, using all 26 letters
            // before repeating, so the content is the same in each run.
            content[i] = static_cast<char>('a' + (i * 7) % 26);
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a server reads it.
        std::ofstream(root / name, std::ios::binary) << content;
    }

    SimpleHTTPServer server;
    if (!server.InitServer(root.string() + "/")) {
        std::cerr << "bench_webserver: the local web server did not start\n";
        return 1;
    }
    const int ourPort = server.Port;

    const int nginxPort = FreePort();
    const fs::path conf = scratch.Path() / "nginx.conf";
    std::ofstream(conf)
        << "user root;\nworker_processes 1;\npid " << (scratch.Path() / "nginx.pid").string()
        << ";\nerror_log " << (scratch.Path() / "nginx-error.log").string()
        << ";\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n  sendfile on;\n"
        << "  tcp_nopush on;\n  keepalive_requests 100000;\n  types { text/html html; "
        << "application/x-javascript js; text/css css; }\n"
        << "  client_body_temp_path " << scratch.Path().string() << ";\n"
        << "  server {\n    listen 127.0.0.1:" << nginxPort << ";\n    root " << root.string()
        << ";\n  }\n}\n";
    // "daemon off" keeps nginx as the direct child, so nginxPid is the process that the later kill
    // and waitpid reach.
    const pid_t nginxPid =
        Spawn({nginx, "-p", scratch.Path().string(), "-c", conf.string(), "-g", "daemon off;"});
    // Up to 200 tries 10 ms apart, about two seconds. The check after the loop tells a started
    // nginx from a used-up wait.
    for (int i = 0; i < 200 && !Accepts(nginxPort); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (nginxPid < 0 || !Accepts(nginxPort)) {
        std::cerr << "bench_webserver: nginx did not start\n";
        return 1;
    }

    bool goalMet = true;
    std::printf("%-16s %14s %14s %8s %8s\n", "file", "local req/s", "nginx req/s", "ratio", "errors");
    for (const auto& [name, size] : files) {
        const std::string path = std::string("/") + name;
        const Load ours = RunWrk(wrk, "http://127.0.0.1:" + std::to_string(ourPort) + path, scratch.Path());
        const Load theirs =
            RunWrk(wrk, "http://127.0.0.1:" + std::to_string(nginxPort) + path, scratch.Path());
        // A zero rate from nginx gives ratio 0 instead of a division by zero, and so misses the
        // goal.
        const double ratio =
            theirs.requestsPerSecond > 0 ? ours.requestsPerSecond / theirs.requestsPerSecond : 0;
        std::printf("%-16s %14.0f %14.0f %8.2f %4ld/%-4ld\n", name, ours.requestsPerSecond,
                    theirs.requestsPerSecond, ratio, ours.errors, theirs.errors);
        const double wanted = size <= 1024 ? 1.0 : 0.5;
        // One miss holds for the rest of the run. Only the local server's errors count here;
        // nginx's are just printed.
        goalMet = goalMet && ratio >= wanted && ours.errors == 0 && ours.requestsPerSecond > 0;
    }

    const std::vector<std::string> page = PageFiles(root / "lobby");
    std::vector<std::string> ourPage;
    std::vector<std::string> theirPage;
    for (const std::string& file : page) {
        // Both servers have the folder above the lobby as their root, so "/index.html" is asked
        // for as "/lobby/index.html".
        ourPage.push_back("/lobby" + file);
        theirPage.push_back("/lobby" + file);
    }
    long ourErrors = 0;
    long theirErrors = 0;
    // The two run one after the other, so that they do not compete for the processor.
    const double ourLoad = PageLoadMilliseconds(ourPort, ourPage, 200, ourErrors);
    const double theirLoad = PageLoadMilliseconds(nginxPort, theirPage, 200, theirErrors);
    // The ratio is nginx's time over the local one, so that above 1 means the local server is
    // faster, as in the rows before: 2 ms against nginx's 3 ms prints 1.50.
    std::printf("%-16s %11.3f ms %11.3f ms %8.2f %4ld/%-4ld  (%zu files, 6 connections, median of 200)\n",
                "page load", ourLoad, theirLoad, ourLoad > 0 ? theirLoad / ourLoad : 0, ourErrors,
                theirErrors, page.size());
    // A page load is mostly the connections' own set-up, the same for both: within a tenth is a tie.
    goalMet = goalMet && ourErrors == 0 && ourLoad <= theirLoad * 1.1;
    std::printf(
        "goal (1 KB at least nginx's rate, the others at least half, the page load within 1.1x "
        "nginx's, no errors): %s\n",
        goalMet ? "met" : "missed");
    ::kill(nginxPid, SIGQUIT);
    // SIGQUIT lets nginx finish in its own time. Waiting for it keeps its files in place until it
    // has exited, since the scratch folder goes at the end of main.
    int status = 0;
    ::waitpid(nginxPid, &status, 0);
    server.Stop();
    return 0;
}
