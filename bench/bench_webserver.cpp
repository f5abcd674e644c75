// The local web server beside nginx, serving the same folder on loopback and measured in one run with
// the same load tool (wrk, 8 connections) on a 10 KB and a 200 KB file. The goal is at least half of
// nginx's requests per second with no errors. nginx runs with one worker, as the local server has one
// polling thread. Needs nginx and wrk (Debian packages); says so and exits when either is missing.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Load {
    double requestsPerSecond = 0;
    long errors = 0;
    std::string raw;
};

std::string Which(const std::string& program) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin", "/sbin", "/bin"}) {
        const fs::path candidate = fs::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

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

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output = {}) {
    std::vector<char*> argv;
    std::vector<std::string> copy = arguments;
    for (auto& argument : copy) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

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
    if (std::regex_search(load.raw, match, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))"))) {
        load.errors += std::stol(match[1]);
    }
    if (std::regex_search(
            load.raw, match,
            std::regex(
                R"(Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+))"))) {
        for (int i = 1; i <= 4; ++i) {
            load.errors += std::stol(match[i]);
        }
    }
    return load;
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
    const std::pair<const char*, std::size_t> files[] = {{"page10k.html", 10 * 1024},
                                                         {"asset200k.js", 200 * 1024}};
    for (const auto& [name, size] : files) {
        std::string content(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            content[i] = static_cast<char>('a' + (i * 7) % 26);
        }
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
        << "application/x-javascript js; }\n"
        << "  client_body_temp_path " << scratch.Path().string() << ";\n"
        << "  server {\n    listen 127.0.0.1:" << nginxPort << ";\n    root " << root.string()
        << ";\n  }\n}\n";
    const pid_t nginxPid =
        Spawn({nginx, "-p", scratch.Path().string(), "-c", conf.string(), "-g", "daemon off;"});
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
        const double ratio =
            theirs.requestsPerSecond > 0 ? ours.requestsPerSecond / theirs.requestsPerSecond : 0;
        std::printf("%-16s %14.0f %14.0f %8.2f %4ld/%-4ld\n", name, ours.requestsPerSecond,
                    theirs.requestsPerSecond, ratio, ours.errors, theirs.errors);
        goalMet = goalMet && ratio >= 0.5 && ours.errors == 0 && ours.requestsPerSecond > 0;
    }
    std::printf("goal (at least half of nginx, no errors): %s\n", goalMet ? "met" : "missed");
    ::kill(nginxPid, SIGQUIT);
    int status = 0;
    ::waitpid(nginxPid, &status, 0);
    server.Stop();
    return 0;
}
