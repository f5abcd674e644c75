/*
 * Reads a broker node's settings from the env file in its directory and drives that node by
 * running command-line programs as child processes. FromEnvironment finds the directory and hands
 * it to FromDirectory, which returns a BrokerNode only once the control program and all three
 * ports are known. The settings and PlainMq methods turn those values into connection data without
 * contacting the node. The other calls go through Ctl or the node script into Run, and report
 * either the exit status as a bool or the output parsed into rows.
 */
#include "tests/support/BrokerNode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace ludo {
namespace {

// Empty fields at the start or in the middle are kept, so a row of the default exchange, "\tq\tq",
// gives "", "q", "q" and its columns stay in place.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Runs a program without a shell and returns its exit status and standard output.
BrokerNode::CommandResult Run(const std::vector<std::string>& argv) {
    // The status starts at -1 and stays so when the pipe or the fork fails or a signal ends the
    // child, so a comparison with 0 covers those cases too.
    BrokerNode::CommandResult result;
    int out[2];
    if (pipe(out) != 0) {
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        // Only standard output is captured; standard error still goes where the test's own does.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        // execv does no PATH search, so the first argument has to be a path to the program. It
        // returns only on failure, and 127 then becomes the status; _exit leaves without running
        // the exit handlers or flushing the buffers copied from the parent.
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent has to drop its write end, or the read loop below would never see the end of the
    // output.
    close(out[1]);
    char buffer[4096];
    ssize_t got;
    // The output is drained before waiting: a child that fills the pipe would block, and waiting
    // for it first would never end.
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace

std::optional<BrokerNode> BrokerNode::FromEnvironment(std::string* error) {
    const char* dir = std::getenv("LUDO_BROKER_DIR");
    if (dir == nullptr || *dir == '\0') {
        if (error != nullptr) {
            *error = "LUDO_BROKER_DIR is not set";
        }
        return std::nullopt;
    }
    return FromDirectory(dir, error);
}

std::optional<BrokerNode> BrokerNode::FromDirectory(const std::string& dir, std::string* error) {
    std::ifstream file(dir + "/env");
    if (!file) {
        if (error != nullptr) {
            *error = "no broker node settings in " + dir + "/env";
        }
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(file, line)) {
        // The first equals sign divides the line, so "A=b=c" stores "b=c" under "A". Lines without
        // one are skipped, and a repeated key keeps its last value.
        auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    BrokerNode node;
    node.dir_ = dir;
    // A missing key reads as an empty string, which atoi turns into port 0, so the check below
    // catches absent and non-numeric ports alike.
    node.ctl_ = values["RABBITMQCTL"];
    node.script_ = values["BROKER_NODE_SCRIPT"];
    node.host_ = values.count("AMQP_HOST") ? values["AMQP_HOST"] : "localhost";
    node.amqpPort_ = std::atoi(values["AMQP_PORT"].c_str());
    node.amqpsPort_ = std::atoi(values["AMQPS_PORT"].c_str());
    node.authPort_ = std::atoi(values["AUTH_PORT"].c_str());
    node.caFile_ = values["CA_FILE"];
    // The script and the CA file may be missing: without the script, StopNode and ResumeNode just
    // return false.
    if (node.ctl_.empty() || node.amqpPort_ == 0 || node.amqpsPort_ == 0 || node.authPort_ == 0) {
        if (error != nullptr) {
            *error = "incomplete broker node settings in " + dir + "/env";
        }
        return std::nullopt;
    }
    return node;
}

AmqpSettings BrokerNode::PlainSettings() const {
    AmqpSettings settings;
    settings.host = host_;
    settings.port = amqpPort_;
    settings.user = "guest";
    settings.password = "guest";
    settings.tls = false;
    return settings;
}

AmqpSettings BrokerNode::TlsSettings(const std::string& host) const {
    // Keeps the guest login of the plain settings and replaces only what differs for TLS.
    AmqpSettings settings = PlainSettings();
    settings.host = host;
    settings.port = amqpsPort_;
    settings.tls = true;
    settings.caFile = caFile_;
    return settings;
}

std::string BrokerNode::AuthAddress() const {
    return "127.0.0.1:" + std::to_string(authPort_);
}

std::string BrokerNode::TestExchange(const std::string& prefix) {
    // A benchmark runs no test: its process is its own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + (test != nullptr ? std::string(test->name()) : "run-" + std::to_string(getpid()));
}

GameManagerRecords::Mq BrokerNode::PlainMq(const std::string& exchange) const {
    const AmqpSettings plain = PlainSettings();
    GameManagerRecords::Mq mq;
    mq.host = plain.host;
    mq.amqpPort = plain.port;
    mq.userName = plain.user;
    mq.password = plain.password;
    mq.virtualHost = plain.virtualHost;
    mq.exchange = exchange;
    mq.exchangeType = "direct";
    mq.sslEnable = false;
    return mq;
}

BrokerNode::CommandResult BrokerNode::Ctl(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{ctl_};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv);
}

std::vector<BrokerNode::Binding> BrokerNode::Bindings() const {
    // The columns are asked for in the order of Binding's fields, and the two flags keep banners
    // and headings out of the rows.
    auto listed =
        Ctl({"list_bindings", "-q", "--no-table-headers", "source_name", "destination_name", "routing_key"});
    std::vector<Binding> bindings;
    std::istringstream lines(listed.output);
    std::string line;
    while (std::getline(lines, line)) {
        auto parts = Split(line, '\t');
        if (parts.size() >= 3) {
            bindings.push_back({parts[0], parts[1], parts[2]});
        }
    }
    return bindings;
}

std::vector<BrokerNode::Binding> BrokerNode::BindingsOf(const std::string& queue) const {
    std::vector<Binding> found;
    for (auto& binding : Bindings()) {
        // The default exchange binds every queue to its own name; those say nothing about the client.
        if (binding.queue == queue && !binding.exchange.empty()) {
            found.push_back(binding);
        }
    }
    return found;
}

std::vector<std::string> BrokerNode::Queues() const {
    auto listed = Ctl({"list_queues", "-q", "--no-table-headers", "name"});
    std::vector<std::string> names;
    std::istringstream lines(listed.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

bool BrokerNode::StopApp() const {
    return Ctl({"-q", "stop_app"}).status == 0;
}

bool BrokerNode::StartApp() const {
    // start_app has to succeed before await_startup is run, and true means both did.
    return Ctl({"-q", "start_app"}).status == 0 && Ctl({"-q", "await_startup"}).status == 0;
}

bool BrokerNode::StopNode() const {
    return !script_.empty() && Run({script_, "stop", dir_}).status == 0;
}

bool BrokerNode::ResumeNode() const {
    return !script_.empty() && Run({script_, "resume", dir_}).status == 0;
}

bool BrokerNode::DeleteQueue(const std::string& queue) const {
    return Ctl({"-q", "delete_queue", queue}).status == 0;
}

bool BrokerNode::AddUser(const std::string& name, const std::string& password,
                         const UserRights& rights) const {
    // The user must exist before it can be given permissions. If setting them fails, the user
    // remains until DeleteUser is called.
    if (Ctl({"add_user", name, password}).status != 0 ||
        Ctl({"set_permissions", "-p", "/", name, rights.configure, rights.write, rights.read}).status != 0) {
        return false;
    }
    // Without a topic exchange no topic permissions are set, and the plain permissions alone count
    // as success.
    return rights.topicExchange.empty() || Ctl({"set_topic_permissions", "-p", "/", name,
                                                rights.topicExchange, rights.topicWrite, rights.topicRead})
                                                   .status == 0;
}

bool BrokerNode::DeleteUser(const std::string& name) const {
    return Ctl({"delete_user", name}).status == 0;
}

}  // namespace ludo
