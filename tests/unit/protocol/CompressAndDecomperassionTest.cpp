/*
 * Compresses and decompresses short texts to pin three rules: a message survives the round trip,
 * bytes that are not UTF-8 are replaced with U+FFFD, and a body that is not gzip gives ok false,
 * an error and no text.
 */
#include "protocol/CompressAndDecomperassion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/Gzip.h"

namespace {

TEST(CompressAndDecomperassion, RoundTripsAGameMessage) {
    const std::string text = R"({"action":"DiceRolled","message":"₹ 10.00 won"})";
    CompressAndDecomperassion::Compressed compressed = CompressAndDecomperassion::Compress(text);
    ASSERT_TRUE(compressed.ok) << compressed.error;
    CompressAndDecomperassion::Decompressed back = CompressAndDecomperassion::Decompress(compressed.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.text, text);
}

TEST(CompressAndDecomperassion, InvalidUtf8IsReplacedNotRejected) {
    // Deflating directly lets the bad bytes reach Decompress, since Compress would already have
    // replaced them. 0xff and 0xfe each become their own EF BF BD.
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
    EXPECT_EQ(CompressAndDecomperassion::Decompress(out.bytes).text, "x\xef\xbf\xbd");
}

TEST(CompressAndDecomperassion, ABodyThatIsNotGzipIsAnError) {
    // An empty body, plain JSON and a gzip header cut after three of its ten bytes.
    for (std::string body :
         {std::string(), std::string("{\"action\":\"Ping\"}"), std::string("\x1f\x8b\x08")}) {
        CompressAndDecomperassion::Decompressed result = CompressAndDecomperassion::Decompress(body);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, testing::HasSubstr("gzip"));
        EXPECT_TRUE(result.text.empty());
    }
}

}  // namespace
