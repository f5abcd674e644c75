/*
 * Checks how the data folder is chosen from the environment and how missing folders are created on
 * disk. The fixture resets the folder around each test because the path is state shared by the
 * whole process, and the variables are changed through a scoped object that undoes the change.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) {
            // Copied, because the setenv or unsetenv below may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { ludo::DataFolder::Reset(); }
    void TearDown() override { ludo::DataFolder::Reset(); }
};

TEST_F(DataFolderTest, TheDefaultFollowsTheXdgRule) {
    {
        ScopedVariable xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(ludo::DataFolder::Path(), "/srv/data/ludo-client");
    }
    ludo::DataFolder::Reset();
    // A null value unsets the variable, so the path falls back to .local/share under HOME.
    ScopedVariable xdg("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", "/home/player");
    EXPECT_EQ(ludo::DataFolder::Path(), "/home/player/.local/share/ludo-client");

    ludo::DataFolder::SetPath("/tmp/elsewhere");
    EXPECT_EQ(ludo::DataFolder::Path(), "/tmp/elsewhere");
}

TEST_F(DataFolderTest, EnsureMakesEveryMissingFolderPrivate) {
    ludo::testing::TempFolder temp;
    const auto folder = temp.Path() / "a" / "b";

    ASSERT_TRUE(ludo::DataFolder::Ensure(folder));
    for (const auto& made : {temp.Path() / "a", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // The mask drops the file type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(ludo::DataFolder::Ensure(folder));
}

}  // namespace
