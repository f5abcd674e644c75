/*
 * Exercises the key stores: one that keeps keys in files, one that asks the session's secret
 * service, and a desktop store that still delivers a key when that service cannot be reached. The
 * file tests look at permission bits and sizes on disk as well as at the returned keys. The others
 * change the session bus settings before any store is made, so that the lookup meets the missing
 * service.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/DesktopKeyStore.h"
#include "platform/desktop/FileKeyStore.h"
#include "platform/desktop/SecretServiceKeyStore.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace {

using ludo::KeyStore;

// Keeps just the permission bits. If stat fails, the zeroed struct gives 0, which equals none of
// the modes expected here, so a missing file fails the check.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class KeyStoreTest : public ::testing::Test {
  protected:
    ludo::testing::TempFolder temp;
    // Not created here: the store has to make the folder itself, and the first test checks the
    // mode it gets.
    std::filesystem::path data = temp.Path() / "ludo-client";
};

TEST_F(KeyStoreTest, AKeyFileIsMadeOnceReadableByThisUserOnly) {
    ludo::FileKeyStore store(data);
    const KeyStore::Result first = store.LoadOrCreateKey("LOGGED_IN_DATA");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.key.size(), KeyStore::kKeySize);

    const auto path = data / "LOGGED_IN_DATA.key";
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(std::filesystem::file_size(path), KeyStore::kKeySize);

    // A new store object remembers nothing of the first, so an equal key must have been read from
    // the file.
    const KeyStore::Result again = ludo::FileKeyStore(data).LoadOrCreateKey("LOGGED_IN_DATA");
    EXPECT_EQ(again.key, first.key);
    EXPECT_NE(store.LoadOrCreateKey("other").key, first.key);
}

TEST_F(KeyStoreTest, AnOpenKeyFileIsClosedAndADamagedOneReplaced) {
    ludo::FileKeyStore store(data);
    const auto first = store.LoadOrCreateKey("k");
    const auto path = data / "k.key";
    // Replaces the mode with 0404. The next load must return the same key and also bring the file
    // back to 0600.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    EXPECT_EQ(store.LoadOrCreateKey("k").key, first.key);
    EXPECT_EQ(ModeOf(path), 0600u);

    // Five bytes are no full key, so the store makes a new one instead of failing or returning the
    // short content.
    std::ofstream(path, std::ios::trunc) << "short";
    const auto replaced = store.LoadOrCreateKey("k");
    ASSERT_TRUE(replaced.ok) << replaced.error;
    EXPECT_NE(replaced.key, first.key);
    EXPECT_EQ(std::filesystem::file_size(path), KeyStore::kKeySize);
}

TEST_F(KeyStoreTest, NamesThatAreNotPlainWordsAreRefused) {
    ludo::FileKeyStore store(data);
    // The name becomes part of the file name, as in "k.key", so separators and dots could lead out
    // of the folder or to another file.
    for (const char* name : {"", "../escape", "a/b", "dot.ted"}) {
        EXPECT_FALSE(store.LoadOrCreateKey(name).ok) << name;
    }
}

TEST_F(KeyStoreTest, WithoutASecretServiceTheDesktopStoreFallsBackToAKeyFileQuickly) {
    ludo::testing::ScopedEnvironment noBus;
    noBus.WithoutSessionBus();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(ludo::SecretServiceKeyStore(std::chrono::milliseconds(500)).LoadOrCreateKey("k").ok);

    // Same timeout as above: three calls that each waited 500 ms once would take 1.5 s, well
    // within the 5 s checked below.
    ludo::DesktopKeyStore store(data, std::chrono::milliseconds(500));
    const auto result = store.LoadOrCreateKey("LOGGED_IN_DATA");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ModeOf(data / "LOGGED_IN_DATA.key"), 0600u);
    EXPECT_EQ(store.LoadOrCreateKey("LOGGED_IN_DATA").key, result.key);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
        << "bounded by the timeouts";
}

// A desktop session whose bus has no secret service: the store says so at once, without asking
// libsecret, and the desktop store keeps the key in its file.
TEST_F(KeyStoreTest, ABusWithoutASecretServiceIsSeenBeforeAnyLookup) {
    ludo::testing::PrivateSessionBus bus;
    std::string error;
    ASSERT_TRUE(bus.Start(&error)) << error;
    // Declared after the bus and so destroyed before it: the bus outlives the environment that
    // points to it.
    ludo::testing::ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const auto result = ludo::SecretServiceKeyStore(std::chrono::milliseconds(2000)).LoadOrCreateKey("k");
    EXPECT_FALSE(result.ok);
    // The exact text matters, since a lookup that merely ran into its timeout would also return a
    // result that is not ok.
    EXPECT_EQ(result.error, "no secret service on the session bus");
    EXPECT_TRUE(ludo::DesktopKeyStore(data, std::chrono::milliseconds(2000)).LoadOrCreateKey("k").ok);
}

}  // namespace
