#include "platform/codec/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestZip.h"

namespace ludo {
namespace {

using testing::TestZip;

std::string ReadAll(ZipArchive& archive, std::uint64_t index, std::size_t* largestPiece = nullptr) {
    std::string out;
    const bool ok = archive.ReadEntry(index, [&](std::span<const char> piece) {
        out.append(piece.data(), piece.size());
        if (largestPiece != nullptr && piece.size() > *largestPiece) {
            *largestPiece = piece.size();
        }
        return true;
    });
    EXPECT_TRUE(ok) << archive.Error();
    return out;
}

TEST(ZipArchiveTest, ListsEntriesInArchiveOrderWithTheirNamesAsStored) {
    const std::string bytes = TestZip()
                                  .Directory("ludo/")
                                  .File("ludo\\index.html", "<html></html>")
                                  .Symlink("ludo/link", "/etc/passwd")
                                  .File("../x", "out")
                                  .Bytes();
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(bytes)) << archive.Error();
    const auto entries = archive.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "ludo/");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "ludo\\index.html");
    EXPECT_FALSE(entries[1].isDirectory);
    EXPECT_FALSE(entries[1].isSymlink);
    EXPECT_EQ(entries[1].size, 13u);
    EXPECT_TRUE(entries[2].isSymlink);
    EXPECT_EQ(entries[3].name, "../x");
    EXPECT_EQ(ReadAll(archive, entries[1].index), "<html></html>");
}

TEST(ZipArchiveTest, ReadsALargeEntryInPiecesOfTheCopyBuffer) {
    std::string content;
    for (int i = 0; content.size() < 100000; ++i) {
        content += std::to_string(i * 7919 % 10007) + ",";
    }
    ZipArchive archive;
    const std::string bytes = TestZip().File("big.txt", content).Bytes();
    ASSERT_TRUE(archive.Open(bytes));
    std::size_t largest = 0;
    EXPECT_EQ(ReadAll(archive, 0, &largest), content);
    EXPECT_EQ(largest, ZipArchive::kCopyBufferSize);
}

TEST(ZipArchiveTest, ASinkThatStopsFailsTheRead) {
    ZipArchive archive;
    const std::string bytes = TestZip().File("a.txt", std::string(10000, 'a')).Bytes();
    ASSERT_TRUE(archive.Open(bytes));
    int pieces = 0;
    EXPECT_FALSE(archive.ReadEntry(0, [&](std::span<const char>) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2);
}

TEST(ZipArchiveTest, RefusesWhatIsNotAZip) {
    ZipArchive archive;
    EXPECT_FALSE(archive.Open(std::string("<html>502 Bad Gateway</html>")));
    EXPECT_FALSE(archive.Error().empty());
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_TRUE(archive.Entries().empty());
}

TEST(ZipArchiveTest, ADamagedEntryFailsItsReadNotTheOthers) {
    const std::string good(3000, 'g');
    std::string bytes = TestZip().File("good.txt", good).File("bad.txt", "bad-content-bad-content").Bytes();
    // Flip a byte inside the second entry's stored data (its local header name is followed by the data).
    const auto at = bytes.find("bad.txt");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 7 + 3] ^= 0x5a;
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(bytes));
    EXPECT_EQ(ReadAll(archive, 0), good);
    EXPECT_FALSE(archive.ReadEntry(1, [](std::span<const char>) { return true; }));
    EXPECT_FALSE(archive.Error().empty());
}

}  // namespace
}  // namespace ludo
