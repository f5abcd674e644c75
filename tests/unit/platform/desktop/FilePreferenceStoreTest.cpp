/*
 * Checks a text store backed by one file, mostly by opening a second store on the same path, so
 * that an expected value can only have come from disk. The tests cover what a new instance sees
 * after changes, after everything is deleted, and after the file was damaged from outside.
 */
#include "platform/desktop/FilePreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace ludo {
namespace {

class FilePreferenceStoreTest : public ::testing::Test {
  protected:
    testing::TempFolder temp;
    // Initialised from temp, so it has to stay declared after it.
    std::filesystem::path file = temp.Path() / "data" / FilePreferenceStore::kFileName;
};

TEST_F(FilePreferenceStoreTest, ValuesOutliveTheStoreInAFileOnlyThisUserReads) {
    {
        FilePreferenceStore store(file);
        EXPECT_FALSE(store.GetString("sound"));
        store.SetString("sound", "on");
        store.SetString("quote", "it's \"fine\"\n");
        store.SetString("sound", "off");
    }
    // The first store is gone by now. "off" shows that the later write of the same name won, and
    // the quote that quotation marks and a line break survive the file format.
    FilePreferenceStore again(file);
    EXPECT_EQ(again.GetString("sound"), "off");
    EXPECT_EQ(again.GetString("quote"), "it's \"fine\"\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "no temporary file is left beside it";
}

TEST_F(FilePreferenceStoreTest, DeletingEverythingLeavesNothingForTheNextStart) {
    FilePreferenceStore store(file);
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.DeleteAll();
    EXPECT_FALSE(store.GetString("a"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(FilePreferenceStore(file).GetString("b"));
    // Deleting again with no file there must do no harm, and the store stays usable afterwards.
    store.DeleteAll();
    store.SetString("c", "3");
    EXPECT_EQ(FilePreferenceStore(file).GetString("c"), "3");
}

TEST_F(FilePreferenceStoreTest, AFileThatCannotBeReadStartsEmptyAndIsReplacedByTheNextChange) {
    // Keep the last entry last: it parses as an object, so only its number is ignored, and the
    // check after the loop needs its "s" to survive the rewrite.
    for (const char* damaged : {"not json", "[\"a\"]", "{\"a\":", "{\"n\":1,\"s\":\"kept\"}"}) {
        SCOPED_TRACE(damaged);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << damaged;
        FilePreferenceStore store(file);
        EXPECT_FALSE(store.GetString("a"));
        EXPECT_FALSE(store.GetString("n")) << "only texts are values";
        store.SetString("a", "new");
        EXPECT_EQ(FilePreferenceStore(file).GetString("a"), "new");
    }
    EXPECT_EQ(FilePreferenceStore(file).GetString("s"), "kept");
}

}  // namespace
}  // namespace ludo
