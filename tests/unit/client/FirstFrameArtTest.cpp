/*
 * Checks the small text file that lists the art and the text faces wanted for the first frame.
 * Format and Read are tested as a round trip through the disk, and Parse on single lines, good and
 * bad. Lines flattens the contents into one string, so that both lists can be compared at once.
 */
#include "client/FirstFrameArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

std::string Lines(const FirstFrameArt::Contents& contents) {
    std::string lines;
    for (const auto& request : contents.art) {
        lines +=
            request.name + ":" + std::to_string(request.width) + "x" + std::to_string(request.height) + " ";
    }
    for (const auto& face : contents.faces) {
        // The size is written in tenths, so 30.5 bold becomes "305b " and a lost half would show.
        lines += std::to_string(static_cast<int>(face.size * 10)) + (face.bold ? "b " : "r ");
    }
    return lines;
}

TEST(FirstFrameArtTest, WhatIsWrittenReadsBackAsItWas) {
    const FirstFrameArt::Contents contents{{{"game_background", 540, 960}, {"splash_mark", 220, 220}},
                                           {{44, false}, {30.5f, true}}};
    const ludo::testing::TempFolder folder;
    const auto file = FirstFrameArt::PathIn(folder.Path());
    std::ofstream(file) << FirstFrameArt::Format(contents);
    EXPECT_EQ(Lines(FirstFrameArt::Read(file)), Lines(contents));
    // A file that is not there reads as empty contents, not as a failure.
    EXPECT_EQ(Lines(FirstFrameArt::Read(folder.Path() / "missing.txt")), "");
}

// The file is only a guess at the coming frame: what is not a whole line of its two kinds is left out,
// never guessed at.
TEST(FirstFrameArtTest, OnlyWholeLinesOfTheirKindCount) {
    struct Case {
        const char* text;
        const char* read;
    };
    // The final newline may be missing. In the last case the bad line costs only itself, as "bar"
    // after it is still read; the face comes last in the result because Lines writes all the art
    // first.
    const Case cases[] = {
        {"art mark 10 20\n", "mark:10x20 "},
        {"art mark 10 20", "mark:10x20 "},
        {"mark 10 20\n", ""},
        {"art mark 10\n", ""},
        {"art mark ten 20\n", ""},
        {"art mark 10 20 30\n", ""},
        {"text 44 regular\ntext 36 bold\n", "440r 360b "},
        {"text 44\ntext 44 heavy\ntext big bold\ntext 44 bold x\n", ""},
        {"\n\nart mark 10 20\nart word 1 2 extra\ntext 30 regular\nart bar 3 4\n",
         "mark:10x20 bar:3x4 300r "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(FirstFrameArt::Parse(c.text)), c.read) << c.text;
    }
    // Ten lines more than the limit are offered, all of them valid, so only the limit can shorten
    // the list.
    std::string many;
    for (std::size_t i = 0; i < FirstFrameArt::kMostLines + 10; ++i) {
        many += "art a" + std::to_string(i) + " 1 1\n";
    }
    EXPECT_EQ(FirstFrameArt::Parse(many).art.size(), FirstFrameArt::kMostLines);
}

}  // namespace
