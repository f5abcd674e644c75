/*
 * Draws several SVG documents at several sizes in one batch and compares each picture, pixel by
 * pixel, with the one its document draws by itself. The documents are written to a temporary
 * folder and mix plain shapes with text, so that both ways of drawing are used in the same batch.
 * A separate test checks which documents report that they may leave the calling thread.
 */
#include "platform/render/SpriteBatch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/SvgDocument.h"
#include "tests/support/PixelDiff.h"
#include "tests/support/TempFolder.h"

namespace ludo::testing {
namespace {

// Art of every kind a batch meets: plain shapes, which any thread may draw, and a document with text,
// which goes through the process's fonts and is drawn on the calling thread only.
class SpriteBatchTest : public ::testing::Test {
  protected:
    std::unique_ptr<SvgDocument> Write(const std::string& name, const std::string& body) {
        const auto path = folder.Path() / (name + ".svg");
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before it is opened for reading below.
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)" << body
                            << "</svg>";
        std::string error;
        auto document = SvgDocument::Open(path, &error);
        EXPECT_NE(document, nullptr) << error;
        return document;
    }

    TempFolder folder;
};

TEST_F(SpriteBatchTest, OnlyDocumentsWithoutTextOrPicturesMayBeDrawnOffTheLoopsThread) {
    EXPECT_TRUE(Write("square", R"(<rect width="40" height="40" fill="#f00"/>)")->MayDrawOffThread());
    EXPECT_FALSE(Write("word", R"(<text x="2" y="30" font-size="30">Ludo</text>)")->MayDrawOffThread());
    // No photo.png is written, so the answer must be no even when the picture cannot be loaded.
    EXPECT_FALSE(Write("photo", R"(<image href="photo.png" width="40" height="40"/>)")->MayDrawOffThread());
}

// Whatever thread draws a picture, it is the picture the document draws alone, at every size asked.
TEST_F(SpriteBatchTest, EveryPictureOfEveryJobIsDrawnAsTheDocumentDrawsItAlone) {
    // The jobs hold bare pointers into this vector, so it must outlive them.
    std::vector<std::unique_ptr<SvgDocument>> documents;
    documents.push_back(Write("square", R"(<rect x="5" y="5" width="30" height="30" fill="#f00"/>)"));
    documents.push_back(Write("disc", R"(<circle cx="20" cy="20" r="18" fill="#00f"/>)"));
    documents.push_back(Write("word", R"(<text x="2" y="30" font-size="30" fill="#0f0">Lu</text>)"));
    documents.push_back(Write("ring", R"(<circle cx="20" cy="20" r="15" stroke="#fff" fill="none"/>)"));
    documents.push_back(Write("bar", R"(<rect y="15" width="40" height="10" fill="#ff0"/>)"));
    std::vector<SpriteBatch::Job> jobs;
    for (const auto& document : documents) {
        // The reference is used up before the next emplace_back, which may move the jobs.
        SpriteBatch::Job& job = jobs.emplace_back();
        job.document = document.get();
        // One size is the document's own and two have other proportions, which makes fifteen
        // pictures for the five documents.
        for (const auto& [width, height] : {std::pair{40, 40}, std::pair{17, 63}, std::pair{120, 90}}) {
            job.pictures.push_back({width, height, nullptr, {}});
        }
    }
    SpriteBatch::Draw(jobs);
    for (const SpriteBatch::Job& job : jobs) {
        for (const SpriteBatch::Picture& picture : job.pictures) {
            // This one stops the test, since the comparison below needs a surface to read.
            ASSERT_NE(picture.surface, nullptr);
            EXPECT_TRUE(picture.error.empty()) << picture.error;
            std::string error;
            const SurfacePtr alone = job.document->Draw(picture.width, picture.height, &error);
            EXPECT_TRUE(PixelDiff::Compare(picture.surface.get(), alone.get()).Same())
                << picture.width << " x " << picture.height;
        }
    }
}

}  // namespace
}  // namespace ludo::testing
