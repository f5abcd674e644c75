/*
 * Checks the gzip codec for message bodies in both directions, from text to compressed bytes and
 * back. Compress and Decompress each return a result with an ok flag and an error text, so
 * failures are read from the result. Bytes that are not UTF-8 are repaired on either side, while a
 * body that is not a whole gzip stream of allowed size gives an error and no text.
 */
#include "wire/CompressAndDecomperassion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/Gzip.h"

namespace {

TEST(CompressAndDecomperassion, RoundTripsAGameMessage) {
    // The rupee sign takes three bytes in UTF-8, so the round trip covers more than ASCII.
    const std::string text = R"({"action":"DiceRolled","message":"₹ 10.00 won"})";
    CompressAndDecomperassion::Compressed compressed = CompressAndDecomperassion::Compress(text);
    ASSERT_TRUE(compressed.ok) << compressed.error;
    CompressAndDecomperassion::Decompressed back = CompressAndDecomperassion::Decompress(compressed.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.text, text);
}

TEST(CompressAndDecomperassion, InvalidUtf8IsReplacedNotRejected) {
    // Deflates directly, because Compress would repair the bytes before Decompress could see them.
    // Each bad byte becomes its own U+FFFD (ef bf bd), two here. The literal is split before the
    // b, which would otherwise be read as another hex digit of the escape.
    ludo::Gzip::Deflated raw =
        ludo::Gzip::Deflate(std::string("{\"m\":\"a\xff\xfe"
                                        "b\"}"));
    CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(raw.bytes);
    ASSERT_TRUE(text.ok);
    EXPECT_EQ(text.text,
              "{\"m\":\"a\xef\xbf\xbd\xef\xbf\xbd"
              "b\"}");

    // The outgoing side writes valid UTF-8 too.
    CompressAndDecomperassion::Compressed out = CompressAndDecomperassion::Compress("x\xc3");
    // A lone lead byte at the end of the text counts as one bad byte and gives one replacement.
    EXPECT_EQ(CompressAndDecomperassion::Decompress(out.bytes).text, "x\xef\xbf\xbd");
}

// Whatever reaches the delivery callback, a bad body is an error for the caller and never a crash or a
// half text; content over the 16 MiB cap counts as a bad body.
TEST(CompressAndDecomperassion, BadBodiesAreErrors) {
    const std::vector<std::uint8_t> good =
        CompressAndDecomperassion::Compress(R"({"action":"TableDetail","message":""})").bytes;
    std::vector<std::uint8_t> wrongMagic = good;
    wrongMagic[0] = 0x1e;
    // One byte over the cap. A run of spaces shrinks to less than 64 KiB, so the limit has to act
    // on the inflated size, not on the size of the body.
    std::vector<std::uint8_t> bomb =
        CompressAndDecomperassion::Compress(std::string(ludo::Gzip::kMaxInflatedSize + 1, ' ')).bytes;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        const char* error;
    };
    // The first four bad bodies fail on the header. The truncated one keeps its header and loses
    // five of the eight trailer bytes, so it fails later, with the other message.
    const Case cases[] = {
        {"empty", {}, "not a gzip stream"},
        {"plain JSON",
         {'{', '"', 'a', '"', ':', '1', '}', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
         "not a gzip stream"},
        {"header only", {0x1f, 0x8b, 0x08}, "not a gzip stream"},
        {"wrong magic", wrongMagic, "not a gzip stream"},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "invalid gzip stream"},
        {"bomb over the cap", bomb, "invalid gzip stream: content is larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        CompressAndDecomperassion::Decompressed result = CompressAndDecomperassion::Decompress(c.body);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_THAT(result.error, testing::HasSubstr(c.error)) << c.name;
        EXPECT_TRUE(result.text.empty()) << c.name;
    }
    EXPECT_LT(bomb.size(), 64u * 1024) << "a small body";
}

}  // namespace
