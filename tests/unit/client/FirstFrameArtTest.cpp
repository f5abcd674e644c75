#include "client/FirstFrameArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using Request = ludo::SpritePrefetch::Request;

std::string Names(const std::vector<Request>& art) {
    std::string names;
    for (const Request& request : art) {
        names +=
            request.name + ":" + std::to_string(request.width) + "x" + std::to_string(request.height) + " ";
    }
    return names;
}

TEST(FirstFrameArtTest, WhatIsWrittenReadsBackAsItWas) {
    const std::vector<Request> art{{"game_background", 540, 960}, {"splash_mark", 220, 220}};
    const ludo::testing::TempFolder folder;
    const auto file = FirstFrameArt::PathIn(folder.Path());
    std::ofstream(file) << FirstFrameArt::Format(art);
    EXPECT_EQ(Names(FirstFrameArt::Read(file)), Names(art));
    EXPECT_TRUE(FirstFrameArt::Read(folder.Path() / "missing.txt").empty());
}

// The file is only a guess at the coming frame: what is not a picture's line is left out, never guessed at.
TEST(FirstFrameArtTest, OnlyWholeLinesOfANameAndTwoSizesCount) {
    struct Case {
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {"mark 10 20\n", "mark:10x20 "},
        {"mark 10 20", "mark:10x20 "},
        {"mark 10\n", ""},
        {"mark ten 20\n", ""},
        {"mark 10 20 30\n", ""},
        {"\n\nmark 10 20\nword 1 2 extra\nbar 3 4\n", "mark:10x20 bar:3x4 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(FirstFrameArt::Parse(c.text)), c.read) << c.text;
    }
    std::string many;
    for (std::size_t i = 0; i < FirstFrameArt::kMostPictures + 10; ++i) {
        many += "art" + std::to_string(i) + " 1 1\n";
    }
    EXPECT_EQ(FirstFrameArt::Parse(many).size(), FirstFrameArt::kMostPictures);
}

}  // namespace
