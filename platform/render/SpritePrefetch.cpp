#include "platform/render/SpritePrefetch.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <system_error>

#include "platform/render/SpriteBatch.h"
#include "platform/render/SvgDocument.h"
#include "platform/render/TextRenderer.h"

namespace ludo {

SpritePrefetch::SpritePrefetch(std::filesystem::path folder, std::vector<Request> requests,
                               std::vector<TextRenderer::Face> faces) {
    // A document's sizes come together, so that each document is one job of the batch, drawn by one
    // thread.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.name < b.name; });
    result_.fonts.reset(pango_cairo_font_map_new(), g_object_unref);
    try {
        thread_ =
            std::thread([this, folder = std::move(folder), requests = std::move(requests),
                         faces = std::move(faces)]() mutable { Run(folder, requests, std::move(faces)); });
    } catch (const std::system_error&) {
        // No thread to be had: the frame reads and draws its art itself, as without a prefetch.
        result_.fonts.reset();
    }
}

SpritePrefetch::~SpritePrefetch() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

SpritePrefetch::Result SpritePrefetch::Take() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return std::move(result_);
}

void SpritePrefetch::Run(const std::filesystem::path& folder, const std::vector<Request>& requests,
                         std::vector<TextRenderer::Face> faces) {
    std::vector<SpriteBatch::Job> jobs;
    std::vector<std::string> names;
    for (const Request& request : requests) {
        auto [entry, added] = result_.documents.try_emplace(request.name);
        if (added) {
            std::string error;
            entry->second = SvgDocument::Open(folder / (request.name + ".svg"), &error);
        }
        const SvgDocument* document = entry->second.get();
        if (document == nullptr || document->HasPictures()) {
            continue;
        }
        if (names.empty() || names.back() != request.name) {
            jobs.push_back({document, {}});
            names.push_back(request.name);
        }
        jobs.back().pictures.push_back({request.width, request.height, nullptr, {}});
    }
    SpriteBatch::Draw(jobs);
    // The labels are drawn by the frame; the fonts they use are chosen here.
    TextRenderer::WarmUp(result_.fonts.get(), std::move(faces));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        for (SpriteBatch::Picture& picture : jobs[i].pictures) {
            // A picture that failed part way is drawn again by the frame, which reports why.
            if (picture.surface && picture.error.empty()) {
                result_.rasters.push_back(
                    {{names[i], picture.width, picture.height}, std::move(picture.surface)});
            }
        }
    }
}

}  // namespace ludo
