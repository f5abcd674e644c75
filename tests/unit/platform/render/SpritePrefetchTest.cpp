#include "platform/render/SpritePrefetch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/SpriteLibrary.h"
#include "platform/render/SvgDocument.h"
#include "tests/support/PixelDiff.h"
#include "tests/support/TempFolder.h"

namespace ludo::testing {
namespace {

// A start draws its first frame's art ahead on a thread of its own; the frame must then show exactly the
// pictures it would have drawn itself.
class SpritePrefetchTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& body) {
        std::ofstream(folder.Path() / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)" << body << "</svg>";
    }
    SurfacePtr DrawnAlone(const std::string& name, int width, int height) {
        std::string error;
        auto document = SvgDocument::Open(folder.Path() / (name + ".svg"), &error);
        return document ? document->Draw(width, height, &error) : nullptr;
    }

    TempFolder folder;
};

TEST_F(SpritePrefetchTest, TheFrameFindsThePicturesDrawnAheadAndTheyAreTheOnesItWouldDraw) {
    Write("disc", R"(<circle cx="20" cy="20" r="18" fill="#00f"/>)");
    Write("word", R"(<text x="2" y="30" font-size="30" fill="#0f0">Lu</text>)");
    std::ofstream(folder.Path() / "photo.png") << "not a picture";
    Write("photo", R"(<image href="photo.png" width="40" height="40"/>)");
    SpriteLibrary library(folder.Path());
    library.Prefetch({{"disc", 30, 30}, {"word", 20, 20}, {"photo", 16, 16}, {"disc", 12, 12}});
    ASSERT_NE(library.TakePrefetched(), nullptr);
    EXPECT_EQ(library.TakePrefetched(), nullptr);
    // Both sizes of the plain document and the text were drawn ahead; the document with an embedded
    // picture waits for the loop's thread.
    EXPECT_EQ(library.RasterCount(), 3);
    for (const auto& [name, size] : {std::pair{"disc", 30}, std::pair{"disc", 12}, std::pair{"word", 20}}) {
        cairo_surface_t* ahead = library.Raster(name, size, size);
        ASSERT_NE(ahead, nullptr) << name;
        EXPECT_TRUE(PixelDiff::Compare(ahead, DrawnAlone(name, size, size).get()).Same())
            << name << " " << size;
    }
    EXPECT_EQ(library.RasterCount(), 3);
    library.Raster("photo", 16, 16);
    EXPECT_EQ(library.RasterCount(), 4);
}

// The requests come from a file in the data folder: a name outside the art folder, a missing sprite or a
// size beyond any screen's is never drawn, and a missing sprite is still answered as missing.
TEST_F(SpritePrefetchTest, AGuessThatIsWrongCostsNothingButTheGuess) {
    Write("disc", R"(<circle cx="20" cy="20" r="18" fill="#00f"/>)");
    std::ofstream(folder.Path().parent_path() / "outside.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    SpriteLibrary library(folder.Path());
    library.Prefetch({{"../outside", 4, 4},
                      {"missing", 10, 10},
                      {"disc", SpriteLibrary::kLargestPrefetch + 1, 10},
                      {"disc", 0, 10}});
    library.TakePrefetched();
    EXPECT_EQ(library.RasterCount(), 0);
    EXPECT_EQ(library.Raster("missing", 10, 10), nullptr);
    EXPECT_NE(library.Raster("disc", 10, 10), nullptr);
}

// What the next start draws ahead is what this one's first frame was made of, untinted, and nothing of
// the frames after it.
TEST_F(SpritePrefetchTest, TheFirstFramesArtIsNotedForTheNextStart) {
    Write("disc", R"(<circle cx="20" cy="20" r="18" fill="#00f"/>)");
    Write("bar", R"(<rect y="15" width="40" height="10" fill="#ff0"/>)");
    SpriteLibrary library(folder.Path());
    library.Raster("disc", 30, 30, SpriteLibrary::Tint{10, 20, 30});
    library.Raster("bar", 40, 8);
    library.Raster("disc", 30, 30);
    library.EndFrame();
    library.Raster("bar", 80, 16);
    const auto art = library.FirstFrameArt();
    ASSERT_EQ(art.size(), 2u);
    EXPECT_EQ(art[0].name + " " + std::to_string(art[0].width) + "x" + std::to_string(art[0].height),
              "bar 40x8");
    EXPECT_EQ(art[1].name + " " + std::to_string(art[1].width) + "x" + std::to_string(art[1].height),
              "disc 30x30");
}

}  // namespace
}  // namespace ludo::testing
