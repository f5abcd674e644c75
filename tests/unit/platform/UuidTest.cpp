/*
 * Draws a thousand ids, matches each against the version 4 layout with its fixed 4 and its variant
 * digit 8 to b, and expects no repeats.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Uuid.h"

namespace {

TEST(UuidTest, NewV4IsTheLowerCaseHyphenatedFormOfARandomVersion4Uuid) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = ludo::Uuid::NewV4();
        ASSERT_THAT(id, ::testing::MatchesRegex(
                            "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
