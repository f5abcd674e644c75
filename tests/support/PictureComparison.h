#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace ludo::testing {

// Compares a rendered picture with a reference PNG of the repository, pixel by pixel. A pixel differs
// when one of its channels is further than `channelTolerance` from the reference's, which lets the
// anti-aliased edges of text and art wander a little; the pictures match while no more than
// `allowedFraction` of the pixels differ, which no moved or missing object stays under.
//
// When they do not match, the rendered picture and a difference picture (the reference in grey, the
// differing pixels in red) are written to the output folder, so the failure can be looked at. With
// LUDO_UPDATE_PICTURES set the rendered picture becomes the reference instead.
class PictureComparison {
  public:
    struct Result {
        bool same = false;
        std::string message;
    };

    int channelTolerance = 40;
    double allowedFraction = 0.001;

    // The folder the failing pictures go to: tests/pictures under the build folder.
    static std::filesystem::path OutputFolder();
    static bool Updating();

    Result Compare(cairo_surface_t* actual, const std::filesystem::path& reference,
                   const std::string& name) const;

  private:
    Result Mismatch(cairo_surface_t* actual, cairo_surface_t* expected, long differing,
                    const std::string& name, const std::string& why) const;
};

}  // namespace ludo::testing
