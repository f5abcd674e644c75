#include "devserver/BrokerPermissions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/devserver/ServerFixture.h"

namespace ludo::devserver {
namespace {

// Two players at one table and a third at another, as the broker sees them: what each may do.
class BrokerPermissionsTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        GameManagerRecords::Mq mq;
        mq.virtualHost = "/";
        mq.exchange = "Ludo_Quorvel";
        server_->SetBroker(mq);
        a_ = Seat("A");
        b_ = Seat("B");
        c_ = Seat("C");
        d_ = Seat("D");
    }

    TestPlayer Seat(const std::string& name) {
        TestPlayer player = Launch("duel", name);
        Send(player, "JoinTemplatePool");
        return player;
    }
    std::string TableOf(const TestPlayer& player) const {
        const Table* table = server_->TableOf(player.playerId);
        return table == nullptr ? std::string() : table->Id();
    }
    std::string Password(const TestPlayer& player) const {
        return server_->PlayerById(player.playerId)->brokerPassword;
    }

    TestPlayer a_, b_, c_, d_;
};

TEST_F(BrokerPermissionsTest, APlayerLogsInWithHisOwnBrokerPasswordOnly) {
    BrokerPermissions permissions(*server_);
    ASSERT_EQ(Password(a_).size(), 32u);
    EXPECT_NE(Password(a_), Password(b_));
    EXPECT_TRUE(permissions.User(a_.playerId, Password(a_)));
    EXPECT_FALSE(permissions.User(a_.playerId, Password(b_)));
    EXPECT_FALSE(permissions.User(a_.playerId, ""));
    EXPECT_FALSE(permissions.User(a_.playerId, a_.token)) << "the access token is no broker password";
    EXPECT_FALSE(permissions.User("guest", "guest"));
    EXPECT_FALSE(permissions.User("", ""));
    EXPECT_TRUE(permissions.Vhost(a_.playerId, "/"));
    EXPECT_FALSE(permissions.Vhost(a_.playerId, "other"));
    EXPECT_FALSE(permissions.Vhost("nobody", "/"));
}

TEST_F(BrokerPermissionsTest, APlayerUsesTheExchangeAndHisQueuesButConfiguresNothingElse) {
    BrokerPermissions permissions(*server_);
    struct Case {
        const char* resource;
        const char* name;
        const char* permission;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"exchange", "Ludo_Quorvel", "read", true},
        {"exchange", "Ludo_Quorvel", "write", true},
        {"exchange", "Ludo_Quorvel", "configure", false},
        {"exchange", "amq.default", "write", false},
        {"exchange", "amq.topic", "read", false},
        {"queue", "amq.gen-Xy12", "configure", true},
        {"queue", "amq.gen-Xy12", "read", true},
        {"queue", "amq.gen-Xy12", "write", true},
        {"queue", "requests", "read", false},
        {"topic", "Ludo_Quorvel", "read", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(permissions.Resource(a_.playerId, "/", c.resource, c.name, c.permission), c.allowed)
            << c.resource << " " << c.name << " " << c.permission;
    }
    EXPECT_FALSE(permissions.Resource(a_.playerId, "other", "exchange", "Ludo_Quorvel", "read"));
    EXPECT_FALSE(permissions.Resource("nobody", "/", "queue", "amq.gen-Xy12", "read"));
}

TEST_F(BrokerPermissionsTest, APlayerBindsOnlyHisOwnKeysAndPublishesOnlyRequests) {
    BrokerPermissions permissions(*server_);
    const std::string tableAB = TableOf(a_);
    const std::string tableCD = TableOf(c_);
    ASSERT_FALSE(tableAB.empty());
    ASSERT_EQ(TableOf(b_), tableAB);
    ASSERT_FALSE(tableCD.empty());
    ASSERT_NE(tableCD, tableAB);
    struct Case {
        const char* what;
        std::string permission;
        std::string key;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"his private key", "read", b_.PrivateKey(), true},
        {"his table's key", "read", TableKey(tableAB), true},
        {"every request", "read", "BroadCast_PublicChannel", false},
        {"another's private key", "read", a_.PrivateKey(), false},
        {"another table's key", "read", TableKey(tableCD), false},
        {"a table that is not there", "read", TableKey("T-none"), false},
        {"all private keys", "read", "BroadCast_Private_*", false},
        {"everything", "read", "#", false},
        {"a request", "write", "BroadCast_PublicChannel", true},
        {"on his table's key", "write", TableKey(tableAB), false},
        {"on another's private key", "write", a_.PrivateKey(), false},
        {"on his own private key", "write", b_.PrivateKey(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(permissions.Topic(b_.playerId, "/", "Ludo_Quorvel", c.permission, c.key), c.allowed)
            << c.what;
    }
    EXPECT_FALSE(permissions.Topic(b_.playerId, "/", "amq.topic", "write", "BroadCast_PublicChannel"));
    EXPECT_FALSE(permissions.Topic(b_.playerId, "other", "Ludo_Quorvel", "write", "BroadCast_PublicChannel"));
    EXPECT_FALSE(permissions.Topic("nobody", "/", "Ludo_Quorvel", "write", "BroadCast_PublicChannel"));
}

}  // namespace
}  // namespace ludo::devserver
