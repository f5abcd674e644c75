#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codec/Uri.h"

namespace ludo {
namespace {

struct OriginCase {
    const char* url;
    const char* origin;  // "" for no web origin; nullptr when the text is no URI
};

TEST(UriTest, OriginsAreComparableAndTrickyAddressesAreReadOneWay) {
    const std::vector<OriginCase> cases = {
        {"http://127.0.0.1:8411/index.html", "http://127.0.0.1:8411"},
        {"HTTP://LocalHost/", "http://localhost:80"},
        {"https://example.com", "https://example.com:443"},
        {"http://127.0.0.1:8411@evil.example/", "http://evil.example:80"},
        {"http://[::1]:8080/x", "http://[::1]:8080"},
        {"ludo://payment?AddCash=1", ""},
        {"javascript:alert(1)", ""},
        {"http://127.0.0.1:8411\\@evil.example/", nullptr},
        {"http://exa mple.com/", nullptr},
        {"http://host:99999/", nullptr},
        {"http://host:12ab/", nullptr},
        {"http:///path", nullptr},
        {"no scheme", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto uri = Uri::Parse(c.url);
        if (c.origin == nullptr) {
            EXPECT_FALSE(uri) << c.url;
            continue;
        }
        ASSERT_TRUE(uri) << c.url;
        EXPECT_EQ(uri->Origin(), c.origin) << c.url;
    }
}

TEST(UriTest, QueryPairsAreDecodedInOrder) {
    const auto uri = Uri::Parse("ludo://pay/x?AddCash=TX%2D1&name=a+b&flag&=empty&AddCash=%zz#frag");
    ASSERT_TRUE(uri);
    EXPECT_EQ(uri->scheme, "ludo");
    EXPECT_EQ(uri->host, "pay");
    EXPECT_EQ(uri->path, "/x");
    EXPECT_EQ(uri->fragment, "frag");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"AddCash", "TX-1"}, {"name", "a b"}, {"flag", ""}, {"", "empty"}, {"AddCash", "%zz"}};
    EXPECT_EQ(uri->QueryPairs(), expected);
}

TEST(UriTest, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(Uri::PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(Uri::PercentDecode(Uri::PercentEncode("x'y\"z\n"), false), "x'y\"z\n");
}

}  // namespace
}  // namespace ludo
