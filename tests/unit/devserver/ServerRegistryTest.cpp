/*
 * Checks what servers sharing one data folder may do to each other: hold tags, refund entries left
 * open by a server that is gone, and read a common credential key. A server is played by the
 * registry that Claim returns, and resetting that pointer ends it. The refund test ties the parts
 * together, since the cashier asks a registry whose entries it may give back.
 */
#include "devserver/ServerRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "devserver/AccountStore.h"
#include "devserver/Cashier.h"
#include "devserver/CredentialKey.h"
#include "tests/support/TempFolder.h"

namespace ludo::devserver {
namespace {

// Servers on one data folder, each a registry here: a registry let go is a server that is gone.
class ServerRegistryTest : public ::testing::Test {
  protected:
    // Offers the candidates in turn, one for each time the registry asks. With "00aa" held,
    // {"00aa", "00bb"} ends at "00bb"; a list that runs out goes on with "zzzz".
    std::unique_ptr<ServerRegistry> Claim(std::vector<std::string> candidates) {
        std::string error;
        std::size_t next = 0;
        auto registry = ServerRegistry::Claim(
            folder_.Path(),
            [&] { return next < candidates.size() ? candidates[next++] : std::string("zzzz"); }, error);
        EXPECT_TRUE(registry) << error;
        return registry;
    }

    testing::TempFolder folder_;
};

TEST_F(ServerRegistryTest, ATagIsHeldByOneServerUntilItIsGone) {
    auto first = Claim({"00aa"});
    auto second = Claim({"00aa", "00bb"});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Tag(), "00aa");
    EXPECT_EQ(second->Tag(), "00bb") << "a held tag is passed over";
    EXPECT_TRUE(second->Alive("00aa"));
    EXPECT_FALSE(second->Alive("00cc")) << "a tag nobody ever held";
    // Both refused calls share this flag, so one check shows that neither ran its job.
    bool ran = false;
    EXPECT_FALSE(second->WhileGone("00aa", [&] { ran = true; })) << "a live server's tag";
    EXPECT_FALSE(second->WhileGone("00bb", [&] { ran = true; })) << "its own tag";
    EXPECT_FALSE(ran);

    first.reset();
    EXPECT_FALSE(second->Alive("00aa"));
    EXPECT_TRUE(second->WhileGone("00aa", [&] {
        ran = true;
        // The claim made inside the job offers "00aa" first and must move on to "00dd", so the tag
        // stays taken while the job runs. The temporary registry ends with the statement and frees
        // "00dd".
        EXPECT_FALSE(Claim({"00aa", "00dd"})->Tag() == "00aa") << "nobody takes the tag meanwhile";
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(Claim({"00aa"})->Tag(), "00aa") << "free again afterwards";
}

TEST_F(ServerRegistryTest, OpenEntriesAreGivenBackOnceAndOnlyWhenTheirServerIsGone) {
    std::string error;
    auto store = AccountStore::Open(folder_.Path() / "ludo.sqlite", error);
    ASSERT_TRUE(store) << error;
    int ids = 0;
    auto me = store
                  ->SignIn(
                      "Me", [&] { return "player-" + std::to_string(++ids); }, 1)
                  ->playerId;
    auto running = Claim({"0001"});
    auto gone = Claim({"0002"});
    auto sweeper = Claim({"0003"});
    // Three entries of 1000 by one player, differing in table and in the tag of the server that
    // took them.
    ASSERT_EQ(store->TakeEntry(me, "T0001aaaaaaaa", 1000, "entry", 2, "0001"), AccountStore::Debit::Taken);
    ASSERT_EQ(store->TakeEntry(me, "T0002aaaaaaaa", 1000, "entry", 2, "0002"), AccountStore::Debit::Taken);
    ASSERT_EQ(store->TakeEntry(me, "T0003aaaaaaaa", 1000, "entry", 2, "0003"), AccountStore::Debit::Taken);
    gone.reset();

    Cashier cashier(*store, sweeper.get());
    // With false the cashier leaves its own server's entries alone: "0003" is its own and "0001"
    // is alive, which leaves "0002".
    EXPECT_EQ(cashier.RefundUnfinished(false), 1) << "the gone server's entry only";
    EXPECT_EQ(cashier.RefundUnfinished(false), 0) << "never twice";
    Cashier other(*store, running.get());
    EXPECT_EQ(other.RefundUnfinished(false), 0) << "a second sweeper finds nothing left";
    // Three entries took 3000 and one refund returned 1000, hence 2000 below the welcome credit.
    EXPECT_EQ(store->Find(me)->balance, AccountStore::kWelcomeCredit - 2000);
    EXPECT_EQ(cashier.RefundUnfinished(true), 1) << "its own entries of an earlier run, at its start";
    EXPECT_EQ(store->OpenEntries().size(), 1u) << "the running server's table keeps its entry";
}

TEST_F(ServerRegistryTest, ServersOnOneFolderShareOneCredentialKeyThatOnlyTheirOwnerReads) {
    const auto file = folder_.Path() / "server.key";
    std::string error;
    // The folder has no key file yet, so the first Load has to make one and the second must read
    // the same key back.
    auto first = CredentialKey::Load(file, error);
    ASSERT_TRUE(first) << error;
    auto second = CredentialKey::Load(file, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(first->Derive("token", "player-1", 5, 32), second->Derive("token", "player-1", 5, 32));
    // Each comparison from here changes one input, the number, the label or the key itself, and
    // expects another result.
    EXPECT_NE(first->Derive("token", "player-1", 5, 32), first->Derive("token", "player-1", 6, 32));
    EXPECT_NE(first->Derive("token", "player-1", 5, 32), first->Derive("secret", "player-1", 5, 32));
    EXPECT_NE(first->Derive("token", "player-1", 5, 32),
              CredentialKey::Random().Derive("token", "player-1", 5, 32));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask 077 covers the rights of group and others: 0600 leaves 0, while 0644 would leave
    // 044.
    EXPECT_EQ(info.st_mode & 077, 0u);

    // The content is still the good key here, so the refusal can only come from the wider file
    // mode.
    chmod(file.c_str(), 0644);
    EXPECT_FALSE(CredentialKey::Load(file, error));
    std::ofstream(file, std::ios::trunc) << "short";
    // Truncating keeps the mode 0644, so it is narrowed again; otherwise the mode could cause the
    // refusal instead of the content.
    chmod(file.c_str(), 0600);
    EXPECT_FALSE(CredentialKey::Load(file, error)) << "not a key";
}

}  // namespace
}  // namespace ludo::devserver
