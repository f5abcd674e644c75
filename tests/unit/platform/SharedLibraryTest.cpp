/*
 * Opens the C library at run time, binds one of its functions and calls it, then checks that a
 * missing library and a missing function each fail with a message naming what was sought.
 */
#include "platform/SharedLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SharedLibraryTest, AFunctionIsFoundByNameAndCalledThroughItsHeadersType) {
    std::string error;
    const auto library = ludo::SharedLibrary::Open("libc.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
    // Taking the type from the header keeps the call in step with the real signature.
    decltype(&::strlen) length = nullptr;
    ASSERT_TRUE(library->Bind("strlen", length, &error)) << error;
    EXPECT_EQ(length("ludo"), 4u);
}

// A missing library or function fails the feature that needs it, with the loader's reason.
TEST(SharedLibraryTest, WhatCannotBeFoundIsReportedWithItsReason) {
    std::string error;
    EXPECT_EQ(ludo::SharedLibrary::Open("libludo-no-such-library.so.1", &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("libludo-no-such-library.so.1"));

    const auto library = ludo::SharedLibrary::Open("libc.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
    // Starts out non-null, so the check below proves that a failed Bind clears the pointer.
    decltype(&::strlen) function = &::strlen;
    error.clear();
    EXPECT_FALSE(library->Bind("ludo_no_such_function", function, &error));
    EXPECT_EQ(function, nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("ludo_no_such_function"));
}

}  // namespace
