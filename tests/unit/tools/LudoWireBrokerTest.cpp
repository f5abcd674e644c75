/*
 * Runs the ludo-wire program against a live AMQP broker, with the test's own client as the other
 * party. For listen, the client publishes compressed messages and the test reads the child's
 * output lines; for send, the client consumes from a queue and the test compares what arrived with
 * the child's input. The launch record written by the fixture tells the child which broker,
 * exchange and ids to use. A direct exchange drops a message that no queue is bound for, so both
 * directions make sure of the binding before anything is published.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/net/AmqpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/PostQueuePump.h"
#include "wire/CompressAndDecomperassion.h"

namespace ludo {
namespace {

using ludo::testing::FileText;

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The built ludo-wire as a child process: standard input from a file, standard output through a pipe
// that the test reads line by line, standard error into a file.
class WireProcess : public ChildProcess {
  public:
    WireProcess(const std::vector<std::string>& args, const fs::path& input, const fs::path& errors)
        : ChildProcess({fs::path(LUDO_BINARY_DIR) / "tools" / "ludo-wire", args, input, errors, {}}) {}
};

class LudoWireBrokerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A missing broker fails the test instead of skipping it. The fatal assertion keeps the
        // test body from running, but TearDown still runs.
        node_ = BrokerNode::FromEnvironment(&error);
        ASSERT_TRUE(node_) << error;
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An exchange per test keeps KeysBoundOn and the deliveries free of what the other tests
        // here bind and publish.
        exchange_ = "ludo.wire." + name_;
        dir_ =
            fs::path(::testing::TempDir()) / ("ludo-wire-broker-" + std::to_string(getpid()) + "-" + name_);
        fs::create_directories(dir_);
        // Set before connecting, so that no delivery can arrive without a handler. lock_ guards
        // received_, which ReceivedTexts reads.
        client_.SetDeliveryHandler([this](const AmqpDelivery& delivery) {
            std::lock_guard guard(lock_);
            received_.emplace_back(delivery.body.begin(), delivery.body.end());
        });
        ASSERT_TRUE(Await([&](auto done) { client_.Connect(node_->PlainSettings(), done); }).ok);
        ASSERT_TRUE(Await([&](auto done) { client_.DeclareExchange(exchange_, "direct", done); }).ok);
    }
    void TearDown() override {
        Await([&](auto done) { client_.Close(done); });
        fs::remove_all(dir_);
    }

    // The values are pasted into the JSON unescaped, so host and exchange must not contain quotes
    // or backslashes. The ids t9 and s9 reappear in the routing keys the listen test expects.
    fs::path WriteLaunch(bool tls) {
        AmqpSettings settings = tls ? node_->TlsSettings() : node_->PlainSettings();
        std::ostringstream json;
        json << R"({"mq":{"host":")" << settings.host << R"(","amqpPort":)" << settings.port
             << R"(,"virtualHost":"/","userName":"guest","password":"guest","exchange":")" << exchange_
             << R"(","exchangeType":"direct","sslEnable":)" << (tls ? "true" : "false")
             << R"(},"tableId":"t9","secretKey":"s9","playerId":"p9"})";
        fs::path file = dir_ / "launch.json";
        std::ofstream(file) << json.str();
        return file;
    }
    fs::path WriteInput(const std::string& text) {
        fs::path file = dir_ / "in";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Starts an asynchronous client call, handing it the callback to finish with, and runs loop_
    // until the result is there.
    AmqpResult Await(const std::function<void(AmqpClient::Done)>& start) {
        return PostQueuePump::Await(loop_, start);
    }
    // Asks the broker itself, not the child. The order is the broker's, so compare the result
    // unordered.
    std::vector<std::string> KeysBoundOn(const std::string& exchange) {
        std::vector<std::string> keys;
        for (const auto& binding : node_->Bindings()) {
            if (binding.exchange == exchange) {
                keys.push_back(binding.routingKey);
            }
        }
        return keys;
    }
    std::vector<std::string> ReceivedTexts() {
        std::lock_guard guard(lock_);
        std::vector<std::string> texts;
        for (const auto& body : received_) {
            texts.push_back(CompressAndDecomperassion::Decompress(body).text);
        }
        return texts;
    }

    std::optional<BrokerNode> node_;
    std::string name_;
    std::string exchange_;
    fs::path dir_;
    // client_ is constructed from loop_ and owner_, so both must stay declared above it.
    PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    AmqpClient client_{loop_, owner_};
    std::mutex lock_;
    std::vector<std::vector<std::uint8_t>> received_;
};

TEST_F(LudoWireBrokerTest, ListenBindsThePlayerAndTableKeysAndPrintsEachDeliveryOnALine) {
    WireProcess listen({"listen", "--launch", WriteLaunch(false).string()}, WriteInput(""), dir_ / "err");
    // The child connects and binds in its own time. Publishing before both keys are bound would
    // lose the message, hence the polling for up to 20 seconds.
    auto bound = [&] { return KeysBoundOn(exchange_).size() == 2; };
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!bound() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    // The private key ends in the record's secretKey, the public one in its tableId.
    ASSERT_THAT(KeysBoundOn(exchange_), UnorderedElementsAre("BroadCast_Private_s9", "BroadCast_Public_t9"))
        << FileText::Read(dir_ / "err");

    auto publish = [&](const std::string& key, const std::string& text) {
        auto body = CompressAndDecomperassion::Compress(text).bytes;
        return Await([&](auto done) { client_.Publish(exchange_, key, body, done); }).ok;
    };
    ASSERT_TRUE(publish("BroadCast_Private_s9", R"({"action":"TokenTurn"})"));
    // Each line break must come out as one space, so that a delivery stays on one line. A break
    // plus two spaces of indent gives the three spaces expected below.
    ASSERT_TRUE(publish("BroadCast_Public_t9",
                        "{\n  \"action\": \"DiceRolled\",\n  \"message\": \"\xe2\x82\xb9 5\"\n}"));
    EXPECT_EQ(listen.ReadLine(), R"({"action":"TokenTurn"})");
    EXPECT_EQ(listen.ReadLine(), "{   \"action\": \"DiceRolled\",   \"message\": \"\xe2\x82\xb9 5\" }");

    // The listener runs until it is signalled, and SIGTERM must count as a normal end with status
    // 0.
    listen.Signal(SIGTERM);
    EXPECT_EQ(listen.Wait(), 0) << FileText::Read(dir_ / "err");
    EXPECT_THAT(FileText::Read(dir_ / "err"), HasSubstr("listening on " + exchange_));
    // The password of the launch record never shows.
    EXPECT_THAT(FileText::Read(dir_ / "err"), ::testing::Not(HasSubstr("guest")));
}

TEST_F(LudoWireBrokerTest, SendPublishesEachLineGzippedWithTheRequestKey) {
    // The queue has to be declared, bound and consumed before the child starts, or its requests
    // would reach no one.
    AmqpResult queue = Await([&](auto done) { client_.DeclareQueue(done); });
    ASSERT_TRUE(queue.ok);
    ASSERT_TRUE(
        Await([&](auto done) { client_.Bind(queue.value, exchange_, "BroadCast_PublicChannel", done); }).ok);
    ASSERT_TRUE(Await([&](auto done) { client_.Consume(queue.value, done); }).ok);

    const std::string first = R"({"action":"RollDice","tableId":"t9"})";
    const std::string second = R"({"action":"PlayToken","tokenIndex":2})";
    // Over TLS, trusting the node's own authority.
    WireProcess send({"send", "--launch", WriteLaunch(true).string(), "--ca", node_->CaFile()},
                     WriteInput(first + "\n\n" + second + "\n"), dir_ / "err");
    ASSERT_EQ(send.Wait(), 0) << FileText::Read(dir_ / "err");
    EXPECT_THAT(FileText::Read(dir_ / "err"), HasSubstr("published 2 requests"));
    // The child's exit does not mean its messages have arrived here, so the loop is drained until
    // both have.
    ASSERT_TRUE(PostQueuePump::DrainUntil(loop_, [&] { return ReceivedTexts().size() == 2; }));
    EXPECT_EQ(ReceivedTexts(), (std::vector<std::string>{first, second}));
}

TEST_F(LudoWireBrokerTest, ARecordWithoutBrokerSettingsIsRefused) {
    std::ofstream(dir_ / "launch.json") << R"({"tableId":"t9"})";
    WireProcess listen({"listen", "--launch", (dir_ / "launch.json").string()}, WriteInput(""), dir_ / "err");
    EXPECT_EQ(listen.Wait(), 1);
    EXPECT_THAT(FileText::Read(dir_ / "err"), HasSubstr("has no broker settings"));
}

}  // namespace
}  // namespace ludo
