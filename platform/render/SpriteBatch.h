#pragma once

#include <string>
#include <vector>

#include "platform/render/CairoHandles.h"

namespace ludo {

class SvgDocument;

// The new art of one frame, drawn several documents at once: a frame that brings a new screen waits
// about as long as its slowest picture takes rather than for all of them in turn. Each document is drawn
// by one thread; a document that may only be drawn on the calling thread (the loop's) is drawn there,
// the others on a few threads of the batch's own, which end before Draw returns.
class SpriteBatch {
  public:
    struct Picture {
        int width = 0;
        int height = 0;
        SurfacePtr surface;
        // Why the drawing failed part way, if it did.
        std::string error;
    };
    struct Job {
        const SvgDocument* document = nullptr;
        // The sizes wanted on the way in, with their surfaces on the way out.
        std::vector<Picture> pictures;
    };

    // The most threads a batch starts besides the caller's: the start of a screen is what it speeds up,
    // and the machine has other work then (the web view, the sound, the network).
    static constexpr int kMaxThreads = 3;

    static void Draw(std::vector<Job>& jobs);

  private:
    static void DrawJob(Job& job);
};

}  // namespace ludo
