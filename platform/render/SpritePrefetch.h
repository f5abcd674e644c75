#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/CairoHandles.h"
#include "platform/render/TextRenderer.h"

namespace ludo {

class SvgDocument;

// Art that a coming frame will want, read and drawn ahead on a thread of its own, for a SpriteLibrary to
// take in when that frame comes: the window's first frame then paints pictures it already has instead
// of reading and drawing its art, while the thread did that during the window's making. Documents with
// text are drawn by this thread alone (never two threads draw text at once; the batch's helpers draw
// the others), and documents with embedded pictures are only read here and drawn by the frame. The
// thread then chooses the fonts of the labels the frame will draw. Nothing else may draw text until the
// work has been taken.
class SpritePrefetch {
  public:
    struct Request {
        std::string name;
        int width = 0;
        int height = 0;
    };
    struct Raster {
        Request request;
        SurfacePtr surface;
    };
    // What the thread made: every document it could read (null where it could not, so that the failure
    // is reported once, by the library) and the rasters it drew.
    struct Result {
        std::map<std::string, std::unique_ptr<SvgDocument>, std::less<>> documents;
        std::vector<Raster> rasters;
        // A font map whose choice of fonts for the labels is made (TextRenderer::WarmUp); null when the
        // prefetch could not run.
        std::shared_ptr<PangoFontMap> fonts;
    };

    // Starts reading `<folder>/<name>.svg` for each request, whose names the caller has checked, and then
    // choosing the fonts of the labels' `faces`.
    SpritePrefetch(std::filesystem::path folder, std::vector<Request> requests,
                   std::vector<TextRenderer::Face> faces);
    ~SpritePrefetch();
    SpritePrefetch(const SpritePrefetch&) = delete;
    SpritePrefetch& operator=(const SpritePrefetch&) = delete;

    // Waits for the thread and hands its work over; once.
    Result Take();

  private:
    void Run(const std::filesystem::path& folder, const std::vector<Request>& requests,
             std::vector<TextRenderer::Face> faces);

    Result result_;
    std::thread thread_;
};

}  // namespace ludo
