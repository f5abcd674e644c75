/*
 * Feeds Inflate with bodies that Deflate made, either untouched or joined, cut and patched, and
 * checks the ok, error and data it returns. Compress supplies well-formed members, and
 * SetTrailerSize falsifies the size that a body claims for itself. An accepted body must give back
 * the source text whole; a refused one must name its reason, and where data is looked at it must
 * be empty, with no partial output.
 */
#include "platform/codec/Gzip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ludo {
namespace {

using ::testing::HasSubstr;

// Uses EXPECT because the ASSERT macros of gtest need a function that returns void; after a failed
// Deflate the caller goes on with whatever bytes came back.
std::vector<std::uint8_t> Compress(const std::string& text) {
    Gzip::Deflated deflated = Gzip::Deflate(text);
    EXPECT_TRUE(deflated.ok) << deflated.error;
    return deflated.bytes;
}

// Overwrites the last four bytes, where gzip keeps the uncompressed size in little-endian order:
// 5004 is 0x138c, so they become 8c 13 00 00. In a body of several members only the last one's
// size changes. A body under four bytes makes at() throw.
void SetTrailerSize(std::vector<std::uint8_t>& body, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        body.at(body.size() - 4 + i) = static_cast<std::uint8_t>(size >> (8 * i));
    }
}

TEST(Gzip, RoundTripsTextsOfEverySize) {
    std::string large;
    for (int i = 0; i < 50000; ++i) {
        large += "{\"chair\":" + std::to_string(i % 4) + "}";
    }
    for (const std::string& text : {std::string(), std::string("x"), std::string(100000, 'a'), large}) {
        std::vector<std::uint8_t> body = Compress(text);
        // A gzip member has at least a ten-byte header and an eight-byte trailer.
        ASSERT_GE(body.size(), 18u);
        EXPECT_EQ(body[0], 0x1f);
        EXPECT_EQ(body[1], 0x8b);
        Gzip::Inflated inflated = Gzip::Inflate(body);
        ASSERT_TRUE(inflated.ok) << inflated.error;
        EXPECT_EQ(inflated.data, text);
        EXPECT_GE(inflated.data.capacity(), inflated.data.size() + 64) << "room for an in-place JSON read";
    }
}

TEST(Gzip, ConcatenatedMembersInflateToTheirJoinedContent) {
    std::vector<std::uint8_t> body = Compress("first ");
    std::vector<std::uint8_t> second = Compress("second");
    body.insert(body.end(), second.begin(), second.end());
    Gzip::Inflated inflated = Gzip::Inflate(body);
    ASSERT_TRUE(inflated.ok) << inflated.error;
    EXPECT_EQ(inflated.data, "first second");
}

// Bodies of many members behind one large one. Each member used to size the output anew from the large
// member's trailer and zero-fill it, so that a megabyte of empty members kept the delivery thread busy
// for half a minute; now the members beyond the cap are refused and the rest cost their bytes.
TEST(Gzip, MembersBeyondTheCapAreRefusedAndTheOthersInflateWhole) {
    const std::vector<std::uint8_t> empty = Compress("");
    const std::string large(4u << 20, 'L');
    const std::vector<std::uint8_t> last = Compress(large);
    auto body = [&](std::size_t emptyMembers) {
        std::vector<std::uint8_t> joined;
        for (std::size_t i = 0; i < emptyMembers; ++i) {
            joined.insert(joined.end(), empty.begin(), empty.end());
        }
        joined.insert(joined.end(), last.begin(), last.end());
        return joined;
    };
    const std::vector<std::uint8_t> flood = body(50000);
    ASSERT_GT(flood.size(), 1000000u);
    Gzip::Inflated refused = Gzip::Inflate(flood);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "invalid gzip stream: more than 64 members");
    EXPECT_TRUE(refused.data.empty());

    // The large member counts too: kMaxMembers - 1 empty ones plus it hit the cap exactly, and one
    // more empty member goes over.
    Gzip::Inflated atTheCap = Gzip::Inflate(body(Gzip::kMaxMembers - 1));
    ASSERT_TRUE(atTheCap.ok) << atTheCap.error;
    EXPECT_EQ(atTheCap.data, large);
    EXPECT_FALSE(Gzip::Inflate(body(Gzip::kMaxMembers)).ok);

    // Members of differing sizes, none of them like the last one that the trailer describes.
    std::vector<std::uint8_t> mixed;
    std::string expected;
    for (std::size_t i = 0; i < Gzip::kMaxMembers; ++i) {
        // The lengths jump about: 0 for i = 0, 37 for i = 1, 5800 for i = 20 and 2853 for the
        // last, so the final trailer says little about the total.
        std::string part(i * i * 37 % 9000, static_cast<char>('a' + i % 26));
        expected += part;
        std::vector<std::uint8_t> member = Compress(part);
        mixed.insert(mixed.end(), member.begin(), member.end());
    }
    Gzip::Inflated joined = Gzip::Inflate(mixed);
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_EQ(joined.data, expected);
    EXPECT_GE(joined.data.capacity(), joined.data.size() + 64);
}

TEST(Gzip, BadBodiesAreErrors) {
    const std::vector<std::uint8_t> good = Compress(std::string(5000, 'z') + "end");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a gzip stream"});
    cases.push_back({"plain text", std::vector<std::uint8_t>(good.size(), '{'), "not a gzip stream"});
    // Ten bytes are the whole eight-byte trailer and the last two bytes of compressed data.
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 10), "invalid gzip"});
    cases.push_back(
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 18), "invalid gzip"});
    std::vector<std::uint8_t> corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x55;
    cases.push_back({"corrupt data", corrupt, "invalid gzip"});
    std::vector<std::uint8_t> badCrc = good;
    // The checksum fills the first four of the last eight bytes, so size - 6 lies inside it and
    // the size field stays right.
    badCrc.at(badCrc.size() - 6) ^= 1;  // at(): GCC 12 in release sees a possible empty vector here
    cases.push_back({"bad crc", badCrc, "invalid gzip"});
    std::vector<std::uint8_t> trailing = good;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    cases.push_back({"trailing junk", trailing, "invalid gzip"});
    // The true size is 5003, so the lies cover zero, far too small, one too many and the largest
    // value the field holds.
    for (std::uint32_t lie : {0u, 10u, 5004u, 0xffffffffu}) {
        std::vector<std::uint8_t> lying = good;
        SetTrailerSize(lying, lie);
        cases.push_back({"lying trailer", lying, "invalid gzip"});
    }
    for (const Case& c : cases) {
        Gzip::Inflated inflated = Gzip::Inflate(c.body);
        EXPECT_FALSE(inflated.ok) << c.name;
        EXPECT_THAT(inflated.error, HasSubstr(c.error)) << c.name;
        EXPECT_TRUE(inflated.data.empty()) << c.name;
    }
}

// A small body that would inflate beyond the cap is refused like a corrupt one, whatever its trailer says.
TEST(Gzip, ContentOverTheCapIsAnError) {
    std::vector<std::uint8_t> bomb = Compress(std::string(Gzip::kMaxInflatedSize + 1, '0'));
    EXPECT_LT(bomb.size(), 64u * 1024);
    for (std::uint32_t trailer :
         {static_cast<std::uint32_t>(Gzip::kMaxInflatedSize + 1), 100u, 0xffffffffu}) {
        // The first value is the true size, the second claims a harmless 100 bytes, the third the
        // field's maximum; the error must be the same for all.
        SetTrailerSize(bomb, trailer);
        Gzip::Inflated inflated = Gzip::Inflate(bomb);
        EXPECT_FALSE(inflated.ok);
        EXPECT_THAT(inflated.error, HasSubstr("larger than 16777216 bytes"));
    }
    // The cap is inclusive, and the second argument of Inflate sets a lower one for that call.
    std::vector<std::uint8_t> exact = Compress(std::string(Gzip::kMaxInflatedSize, '0'));
    EXPECT_TRUE(Gzip::Inflate(exact).ok);
    EXPECT_FALSE(Gzip::Inflate(exact, 1000).ok);
}

}  // namespace
}  // namespace ludo
