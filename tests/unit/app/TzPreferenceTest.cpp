/*
 * Checks the small values kept as files in the data folder: the web version in plain text and the
 * logged-in user sealed with a key from the key store. The fixture points DataFolder into a
 * temporary folder and installs an in-memory key store, so tests can save through TzPreference and
 * then inspect or damage the raw bytes. A user file that cannot be opened reads as an empty
 * string, the same answer as for no file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/TzPreference.h"
#include "platform/DataFolder.h"
#include "platform/engine/WorkerThread.h"
#include "platform/headless/MemoryKeyStore.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedPlatformServices.h"
#include "tests/support/TempFolder.h"

namespace {

using ludo::testing::FileText;

using ::testing::HasSubstr;
using ::testing::Not;

// The values and field names are distinctive, so the tests can search the stored bytes and the log
// for them.
constexpr const char* kUser =
    R"({"playerId":"p-17","mobileNumber":"9876543210","secretKey":"s3cr3t-k3y","authToken":{"accessToken":"tok-abc"}})";

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the next read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The mask drops the file type bits, leaving a value comparable to 0700. A missing path gives 0
// because info starts zeroed.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// A key service that takes its time, as a secret service may: a lookup answers only once the test lets
// it (or after a few seconds, so that a lookup on the test's own thread fails the test instead of
// hanging it).
class SlowKeyStore : public ludo::KeyStore {
  public:
    // The calling thread is recorded before the wait, so FirstAskedOn can answer while the lookup
    // is still blocked. After a release or five seconds the lookup goes on to the in-memory store
    // either way.
    Result LoadOrCreateKey(const std::string& name) override {
        std::unique_lock guard(lock_);
        askedOn_.push_back(std::this_thread::get_id());
        changed_.notify_all();
        // Waiting gives up lock_, without which neither FirstAskedOn nor Release could get in.
        changed_.wait_for(guard, std::chrono::seconds(5), [this] { return released_; });
        return keys_.LoadOrCreateKey(name);
    }
    // The thread of the first lookup, once there was one.
    std::thread::id FirstAskedOn() {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, std::chrono::seconds(5), [this] { return !askedOn_.empty(); });
        // After a timeout the default id is returned, which belongs to no running thread, so the
        // test can tell that nobody asked.
        return askedOn_.empty() ? std::thread::id() : askedOn_.front();
    }
    void Release() {
        std::lock_guard guard(lock_);
        // The flag stays set, so later lookups pass without waiting.
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::thread::id> askedOn_;
    bool released_ = false;
    ludo::MemoryKeyStore keys_;
};

class TzPreferenceTest : public ::testing::Test {
  protected:
    TzPreferenceTest() { ludo::DataFolder::SetPath(dataPath); }
    // The destructor body runs before the members are destroyed, so the path is reset while temp
    // still exists.
    ~TzPreferenceTest() override { ludo::DataFolder::Reset(); }

    ludo::testing::TempFolder temp;
    // Two levels below the temporary folder, so the tests can check the mode of a created parent
    // as well.
    std::filesystem::path dataPath = temp.Path() / "share" / "ludo-client";
    // Shared with the services below, so a test can set refuse on the very store in use; it must
    // be declared before them.
    std::shared_ptr<ludo::MemoryKeyStore> keys = std::make_shared<ludo::MemoryKeyStore>();
    ludo::testing::ScopedPlatformServices services{{.keyStore = keys}};
};

TEST_F(TzPreferenceTest, MissingFilesGiveTheDefaultsAndRemovesDoNothing) {
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
    TzPreference::removeHtmlVersion();
    TzPreference::removeLoggedInData();
    // Reading and removing must not create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dataPath));
}

TEST_F(TzPreferenceTest, ValuesRoundTripAsFilesNamedAfterTheirKeys) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.42"));
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));

    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.42");
    EXPECT_EQ(TzPreference::getLoggedInData(), kUser);
    EXPECT_EQ(FileText::Read(dataPath / "HTML_VERSION.json"), "1.42") << "the web version stays plain";
    EXPECT_EQ(ModeOf(dataPath), 0700u);
    EXPECT_EQ(ModeOf(dataPath.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(dataPath / "LOGGED_IN_DATA.json"), 0600u);

    TzPreference::removeHtmlVersion();
    TzPreference::removeLoggedInData();
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
    EXPECT_FALSE(std::filesystem::exists(dataPath / "LOGGED_IN_DATA.json"));
}

TEST_F(TzPreferenceTest, TheUserFileIsNotReadableAsPlainText) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));
    const std::string first = FileText::Read(dataPath / "LOGGED_IN_DATA.json");
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));
    const std::string second = FileText::Read(dataPath / "LOGGED_IN_DATA.json");

    // The length is given explicitly to compare exactly four bytes: L, D, E and the byte 1.
    EXPECT_EQ(first.substr(0, 4), std::string("LDE\x01", 4));
    for (const char* secret : {"s3cr3t-k3y", "tok-abc", "9876543210", "secretKey", "playerId"}) {
        EXPECT_THAT(first, Not(HasSubstr(secret)));
    }
    EXPECT_NE(first, second) << "every write takes a fresh nonce";
}

// Where in the sealed file a byte is changed: header, nonce, text, tag.
class TamperedUserFileTest : public TzPreferenceTest, public ::testing::WithParamInterface<int> {};

TEST_P(TamperedUserFileTest, CountsAsNoStoredUserAndIsLoggedWithoutItsContent) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));
    const auto path = dataPath / "LOGGED_IN_DATA.json";
    std::string bytes = FileText::Read(path);
    // Negative places count from the end: in a file of 200 bytes, -1 is byte 199 and -17 is byte
    // 183.
    const int at = GetParam() >= 0 ? GetParam() : static_cast<int>(bytes.size()) + GetParam();
    // Flipping one bit changes the byte whatever its value was.
    bytes[static_cast<std::size_t>(at)] ^= 0x01;
    WriteAll(path, bytes);

    ludo::LogCapture log;
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
    EXPECT_THAT(log.Text(), HasSubstr("LOGGED_IN_DATA.json cannot be read"));
    EXPECT_THAT(log.Text(), Not(HasSubstr("p-17")));
}

// The places sit at the edges of the parts: 0 and 3 in the header, 4 and 15 in the nonce, 16, 40
// and -17 in the text, -1 at the end of the tag.
INSTANTIATE_TEST_SUITE_P(Places, TamperedUserFileTest, ::testing::Values(0, 3, 4, 15, 16, 40, -17, -1));

TEST_F(TzPreferenceTest, AFileInClearOrUnderAnotherKeyCountsAsNoStoredUser) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));
    // The file stays as it was; only the key differs now.
    ludo::PlatformServices::Current().keyStore = std::make_shared<ludo::MemoryKeyStore>();
    EXPECT_EQ(TzPreference::getLoggedInData(), "");

    // Readable JSON without the seal is refused too, so a file placed there by hand does not log
    // anyone in.
    WriteAll(dataPath / "LOGGED_IN_DATA.json", kUser);
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
}

TEST_F(TzPreferenceTest, WithoutAKeyTheUserIsNotWrittenAtAll) {
    // With no key the save fails and leaves no file, rather than falling back to plain text.
    keys->refuse = true;
    ludo::LogCapture log;

    EXPECT_FALSE(TzPreference::saveLoggedInData(kUser));
    EXPECT_FALSE(std::filesystem::exists(dataPath / "LOGGED_IN_DATA.json"));
    EXPECT_THAT(log.Text(), HasSubstr("The logged-in user is not stored: the key store is locked"));
}

TEST_F(TzPreferenceTest, TheUserKeyIsFirstLookedUpOnAWorkerSoThatTheFrameDoesNotWaitForIt) {
    auto slow = std::make_shared<SlowKeyStore>();
    ludo::testing::ScopedPlatformServices slowServices{{.keyStore = slow}};
    // Declared after the services, so the worker is destroyed before they are.
    ludo::WorkerThread worker;
    TzPreference::PrepareUserKey(worker);
    // Waits until the lookup has begun, while it is still held back, so the thread seen is that of
    // the first request.
    const std::thread::id asked = slow->FirstAskedOn();
    EXPECT_NE(asked, std::thread::id()) << "the key was asked for";
    EXPECT_NE(asked, std::this_thread::get_id());
    // Must come before Wait, which would otherwise sit until the lookup's five seconds ran out.
    slow->Release();
    worker.Wait();
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUser));
    EXPECT_EQ(TzPreference::getLoggedInData(), kUser);
}

}  // namespace
