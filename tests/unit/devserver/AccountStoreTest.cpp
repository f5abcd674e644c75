/*
 * Exercises AccountStore on an SQLite file in a temporary folder, closing and reopening it where a
 * restart matters. Signing in creates or finds an account, and its balance then moves through
 * table entries, prizes, refunds and payments, each change leaving a line in the history. The
 * tests mostly repeat a call to show that it takes effect once, then check balance and history
 * together, since the two must agree.
 */
#include "devserver/AccountStore.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace ludo::devserver {
namespace {

// The store on a real file, opened again as a server that starts anew would open it.
class AccountStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Reopen(); }

    void Reopen() {
        // The old store is let go before the file is opened again, so what the new one knows can
        // come only from the file.
        store_.reset();
        std::string error;
        store_ = AccountStore::Open(folder_.Path() / "ludo.sqlite", error);
        ASSERT_TRUE(store_) << error;
    }

    AccountStore::Account SignIn(const std::string& name) {
        // The store calls the lambda when it needs an id for a new player. The counter lives in
        // the fixture, not in the store, so ids stay distinct across a Reopen.
        auto account = store_->SignIn(
            name, [this] { return "player-" + std::to_string(++ids_); }, 1000);
        EXPECT_TRUE(account) << name;
        return account.value_or(AccountStore::Account{});
    }

    // Asks the store afresh each time, because an Account returned by an earlier SignIn is a copy
    // that later debits and credits do not change.
    std::int64_t Balance(const std::string& playerId) { return store_->Find(playerId).value().balance; }

    // Declared before the store, so the store is destroyed first and has closed its file by the
    // time the folder goes.
    testing::TempFolder folder_;
    std::unique_ptr<AccountStore> store_;
    int ids_ = 0;
};

TEST_F(AccountStoreTest, ANameIsOneAccountAcrossSignInsAndRestarts) {
    const AccountStore::Account first = SignIn("Newbie");
    EXPECT_EQ(first.balance, AccountStore::kWelcomeCredit);
    EXPECT_EQ(SignIn("Newbie").playerId, first.playerId);
    EXPECT_EQ(SignIn("NEWBIE").playerId, first.playerId) << "letter case aside";
    EXPECT_EQ(SignIn("NEWBIE").name, "Newbie") << "the name as it was first given";
    // Quotes and SQL words in a name are plain data: the name comes back unchanged and the
    // sign-ins after it still find their accounts.
    const AccountStore::Account other = SignIn("Robert'); DROP TABLE users;--");
    EXPECT_NE(other.playerId, first.playerId);
    EXPECT_EQ(other.name, "Robert'); DROP TABLE users;--");
    EXPECT_GT(other.number, first.number);

    // Saved just before the reopen, so the values checked below must have been read back from the
    // file.
    ASSERT_TRUE(store_->SaveSettings(first.playerId, false, true, false));
    Reopen();
    const AccountStore::Account again = SignIn("newbie");
    EXPECT_EQ(again.playerId, first.playerId);
    EXPECT_EQ(again.number, first.number);
    EXPECT_EQ(again.balance, AccountStore::kWelcomeCredit);
    EXPECT_FALSE(again.sound);
    EXPECT_TRUE(again.vibration);
    const auto history = store_->History(first.playerId, 10);
    ASSERT_EQ(history.size(), 1u) << "one welcome, however often he signs in";
    EXPECT_EQ(history[0].kind, "welcome");
    EXPECT_EQ(history[0].balance, AccountStore::kWelcomeCredit);
}

TEST_F(AccountStoreTest, EveryDebitAndCreditIsOneLineWithTheBalanceAfterIt) {
    const std::string me = SignIn("Asha").playerId;
    EXPECT_EQ(store_->TakeEntry(me, "T1", 1100, "entry T1", 2000), AccountStore::Debit::Taken);
    // The balance of 48900 would cover a second 1100, so the refusal comes from the entry already
    // taken for T1.
    EXPECT_EQ(store_->TakeEntry(me, "T1", 1100, "entry T1 again", 2001), AccountStore::Debit::Failed)
        << "one entry per table";
    // 60000 is more than the 48900 left. Too little money has its own result, apart from the
    // Failed of a repeated entry or an unknown player.
    EXPECT_EQ(store_->TakeEntry(me, "T2", 60000, "too dear", 2002), AccountStore::Debit::TooLow);
    EXPECT_EQ(store_->TakeEntry("player-nobody", "T2", 100, "nobody", 2003), AccountStore::Debit::Failed);
    EXPECT_EQ(Balance(me), 50000 - 1100) << "a refused debit takes nothing";

    EXPECT_TRUE(store_->SettleEntry(me, "T1", 3600, "prize T1", 3000));
    EXPECT_FALSE(store_->SettleEntry(me, "T1", 3600, "prize T1 again", 3001)) << "paid once";
    EXPECT_EQ(Balance(me), 50000 - 1100 + 3600);

    const auto history = store_->History(me, 10);
    // Newest first, and three lines in all: the refused calls wrote none. Debits are stored as
    // negative amounts, so the balances run 50000, 48900, 52500.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].kind, "prize");
    EXPECT_EQ(history[0].amount, 3600);
    EXPECT_EQ(history[0].balance, 52500);
    EXPECT_EQ(history[0].tableId, "T1");
    EXPECT_EQ(history[1].kind, "entry");
    EXPECT_EQ(history[1].amount, -1100);
    EXPECT_EQ(history[1].balance, 48900);
    EXPECT_EQ(history[1].at, 2000);
    EXPECT_EQ(history[2].kind, "welcome");
    EXPECT_EQ(store_->History(me, 1).size(), 1u);
}

TEST_F(AccountStoreTest, AnEntryLeftOpenByAStopIsRefundedOnceAfterTheRestart) {
    const std::string me = SignIn("Ravi").playerId;
    const std::string other = SignIn("Meera").playerId;
    ASSERT_EQ(store_->TakeEntry(me, "T9", 500, "entry", 1), AccountStore::Debit::Taken);
    ASSERT_EQ(store_->TakeEntry(other, "T9", 500, "entry", 1), AccountStore::Debit::Taken);
    // A settlement of zero still closes the entry. Both players sit at T9, so this also shows that
    // entries are kept per player and not per table.
    ASSERT_TRUE(store_->SettleEntry(other, "T9", 0, "", 2)) << "his part of the table was settled";
    Reopen();
    const auto open = store_->OpenEntries();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].playerId, me);
    EXPECT_EQ(open[0].amount, 500);
    EXPECT_TRUE(store_->RefundEntry(open[0], "refund", 3));
    // The entry passed in is a copy read before the first refund. The store goes by its own
    // record, so the stale copy cannot be paid out again.
    EXPECT_FALSE(store_->RefundEntry(open[0], "refund", 4)) << "given back once";
    EXPECT_TRUE(store_->OpenEntries().empty());
    EXPECT_EQ(Balance(me), 50000);
    EXPECT_EQ(Balance(other), 49500) << "a settled entry is no refund";
    EXPECT_EQ(store_->History(me, 1).at(0).kind, "refund");
    // The two lines are the welcome and the entry, which leaves the balance at 50000 - 500 =
    // 49500.
    EXPECT_EQ(store_->History(other, 5).size(), 2u) << "a prize of nothing writes no line";
}

TEST_F(AccountStoreTest, APaymentCreditsItsOwnerOnceAndOnlyHeSeesIt) {
    const std::string me = SignIn("Kabir").playerId;
    const std::string other = SignIn("Isha").playerId;
    ASSERT_TRUE(store_->OpenPayment(me, "TX1", 25000, 10));
    // The reference is unique across all players, so another player cannot open it either,
    // whatever the amount.
    EXPECT_FALSE(store_->OpenPayment(other, "TX1", 100, 11)) << "a reference is one payment";
    EXPECT_EQ(store_->PaymentState(me, "TX1"), "pending");
    // For anyone but the owner the answer is empty, not a state.
    EXPECT_FALSE(store_->PaymentState(other, "TX1"));
    // Pay is given the reference alone; the player and the amount come from what OpenPayment
    // recorded. The second call reports AlreadyPaid and credits nothing, so the balance is 50000 +
    // 25000 = 75000.
    EXPECT_EQ(store_->Pay("TX1", 12), AccountStore::Payment::Paid);
    EXPECT_EQ(store_->Pay("TX1", 13), AccountStore::Payment::AlreadyPaid);
    EXPECT_EQ(store_->Pay("TX2", 14), AccountStore::Payment::Unknown);
    EXPECT_EQ(store_->PaymentState(me, "TX1"), "paid");
    EXPECT_EQ(Balance(me), 75000);
    EXPECT_EQ(Balance(other), 50000);
    const auto line = store_->History(me, 1).at(0);
    EXPECT_EQ(line.kind, "deposit");
    EXPECT_EQ(line.text, "Added cash (TX1)");
}

}  // namespace
}  // namespace ludo::devserver
