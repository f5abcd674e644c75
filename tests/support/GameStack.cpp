#include "tests/support/GameStack.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/net/HttpClient.h"

namespace ludo::testing {
namespace fs = std::filesystem;

namespace {

std::string MemberText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

GameStack::GameStack(const std::string& name, const std::string& templatesJson, double speed, double botWait,
                     std::vector<std::string> serverArgs) {
    node_ = BrokerNode::FromEnvironment(&error_);
    if (!node_) {
        return;
    }
    dir_ = fs::path(::testing::TempDir()) / ("ludo-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "templates.json") << templatesJson;
    serverArgs_ = {"--amqp",        "amqp://guest:guest@127.0.0.1:" + std::to_string(node_->AmqpPort()) + "/",
                   "--exchange",    BrokerNode::TestExchange("ludo.e2e."),
                   "--broker-auth", node_->AuthAddress(),
                   "--templates",   (dir_ / "templates.json").string(),
                   "--speed",       std::to_string(speed),
                   "--bot-wait",    std::to_string(botWait),
                   "--seed",        "7"};
    serverArgs_.insert(serverArgs_.end(), serverArgs.begin(), serverArgs.end());
    StartServer();
}

GameStack::~GameStack() {
    StopServer(SIGTERM);
    // A passing run leaves nothing behind; a failing one keeps its logs and traces to be looked at.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir_.empty() && (test == nullptr || !test->result()->Failed())) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        // A parameterised test's runs share a parent folder of the stack's own, gone with its last run.
        if (const fs::path parent = dir_.parent_path(); parent.filename().string().starts_with("ludo-e2e-")) {
            fs::remove(parent, ignored);
        }
    }
}

void GameStack::StopServer(int signal) {
    if (server_) {
        server_->Signal(signal);
        server_->Wait(std::chrono::seconds(10));
        server_.reset();
    }
}

bool GameStack::StartServer() {
    StopServer(SIGTERM);
    const std::string program = std::string(LUDO_BINARY_DIR) + "/devserver/ludo-devserver";
    // Each start logs apart, so that a restart keeps what the run before it said.
    const std::string log =
        starts_++ == 0 ? "server-stderr.txt" : "server-stderr-" + std::to_string(starts_) + ".txt";
    server_ = std::make_unique<ChildProcess>(program, serverArgs_, (dir_ / log).string());
    auto ready = server_->ReadLine(std::chrono::seconds(60));
    rapidjson::Document line;
    if (!ready || line.Parse(ready->c_str()).HasParseError() || !line.IsObject() || !line.HasMember("http")) {
        error_ = "the reference server did not get ready: " + FileText::Read(dir_ / log);
        return false;
    }
    http_ = line["http"].GetString();
    return true;
}

std::string GameStack::ServerLog() const {
    std::string log = FileText::Read(dir_ / "server-stderr.txt");
    for (int start = 2; start <= starts_; ++start) {
        log += FileText::Read(dir_ / ("server-stderr-" + std::to_string(start) + ".txt"));
    }
    return log;
}

std::optional<GameStack::Launch> GameStack::NewLaunch(const std::string& templateId,
                                                      const std::string& name) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = http_ + "/dev/launch";
    request.body = R"({"templateId": ")" + templateId + R"(", "name": ")" + name + R"("})";
    request.contentType = "application/json";
    request.timeout = std::chrono::seconds(10);
    HttpResponse answer = HttpClient::SendBlocking(request);
    rapidjson::Document body;
    if (!answer.Ok() || body.Parse(answer.body.c_str()).HasParseError() || !body.IsObject() ||
        !body.HasMember("user") || !body.HasMember("launch")) {
        return std::nullopt;
    }
    Launch launch;
    launch.userJson = MemberText(body["user"]);
    launch.launchJson = MemberText(body["launch"]);
    launch.user = dir_ / (name + "-user.json");
    launch.launch = dir_ / (name + "-launch.json");
    std::ofstream(launch.user) << launch.userJson;
    std::ofstream(launch.launch) << launch.launchJson;
    return launch;
}

std::unique_ptr<ChildProcess> GameStack::StartClient(const Launch& launch, const std::string& tag,
                                                     const std::vector<std::string>& extra, Shell shell) {
    // The stack's broker and server speak in the clear, as only the development environments allow.
    std::vector<std::string> args = {"--environment", "DevLocal",
                                     "--launch",      launch.launch.string(),
                                     "--user",        launch.user.string(),
                                     "--rest-host",   http_,
                                     "--data-dir",    (dir_ / (tag + "-data")).string(),
                                     "--trace",       TracePath(tag).string(),
                                     "--size",        "540x960"};
    if (shell == Shell::Headless) {
        args.insert(args.begin(), "--headless");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess::Options options;
    options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
    options.args = args;
    options.errors = ClientLog(tag);
    // A run with a window's worth of libraries keeps caches that live as long as the process.
    options.environment = {"NO_AT_BRIDGE=1"};
    return std::make_unique<ChildProcess>(options);
}

GameStack::BoardVerdict GameStack::CheckBoard(const Launch& launch, const std::string& tag) const {
    ChildProcess check(std::string(LUDO_BINARY_DIR) + "/tools/ludo-wire",
                       {"board", "--launch", launch.launch.string(), TracePath(tag).string()},
                       (dir_ / (tag + "-board.txt")).string());
    BoardVerdict verdict;
    verdict.text = check.ReadLine().value_or("");
    verdict.matches = check.Wait() == 0;
    return verdict;
}

void TraceReader::Poll() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;
    }
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset_ += chunk.size();
    pending_ += chunk;
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
}

std::optional<std::string> TraceReader::WaitFor(const std::function<bool(const std::string&)>& match,
                                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Poll();
        for (; next_ < lines_.size(); ++next_) {
            if (match(lines_[next_])) {
                return lines_[next_++];
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string TraceReader::KindOf(const std::string& line) {
    rapidjson::Document doc;
    if (doc.Parse(line.c_str()).HasParseError() || !doc.IsObject() || !doc.HasMember("kind")) {
        return {};
    }
    return doc["kind"].GetString();
}

std::string TraceReader::ActionOf(const std::string& line) {
    rapidjson::Document doc;
    if (doc.Parse(line.c_str()).HasParseError() || !doc.IsObject() || !doc.HasMember("body") ||
        !doc["body"].IsObject() || !doc["body"].HasMember("action") || !doc["body"]["action"].IsString()) {
        return {};
    }
    return doc["body"]["action"].GetString();
}

}  // namespace ludo::testing
