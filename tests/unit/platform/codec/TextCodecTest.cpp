/*
 * Checks UTF-8 repair and Base64 with small tables of inputs and expected results. Repair,
 * RepairInPlace and IsValid must agree on each text, and decoding must undo encoding or fail with
 * an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/codec/Utf8.h"

namespace ludo {
namespace {

TEST(Utf8, RepairReplacesEachInvalidSequenceAndKeepsValidText) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string fffd = "\xef\xbf\xbd";
    // The euro-like three-byte sequence passes untouched; cut after two bytes, it becomes one
    // replacement character, not two.
    const Case cases[] = {
        {"plain \xe2\x82\xb9 text", "plain \xe2\x82\xb9 text"},
        {"a\xff"
         "b",
         "a" + fffd + "b"},
        {"cut \xe2\x82", "cut " + fffd},
        {"\xc0\xaf", fffd},      // an overlong form is not a way around the check
        {"\xed\xa0\x80", fffd},  // a lone surrogate
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Repair(c.in), c.out);
        EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out);
        std::string inPlace = c.in;
        Utf8::RepairInPlace(inPlace);
        EXPECT_EQ(inPlace, c.out);
        EXPECT_TRUE(Utf8::IsValid(inPlace));
    }
}

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The bytes fb ff split into the six-bit values 62, 63 and 60, which gives + and / and 8, so
    // both special characters occur.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        Base64::Decoded decoded = Base64::Decode(c.text);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(std::string(decoded.bytes.begin(), decoded.bytes.end()), c.bytes);
    }
}

TEST(Base64, RejectsMalformedText) {
    // Wrong or misplaced padding, foreign characters, and whitespace, even a final newline, must
    // fail.
    for (const char* text : {"Zg=", "Zm9v!", "Zg==Zg==", "Z===", "Zm 9v", "====", "Zm9v\n"}) {
        Base64::Decoded decoded = Base64::Decode(text);
        EXPECT_FALSE(decoded.ok) << text;
        EXPECT_FALSE(decoded.error.empty()) << text;
    }
}

}  // namespace
}  // namespace ludo
