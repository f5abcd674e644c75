/*
 * Serves art by name from two caches, one of parsed documents and one of rasters keyed by name,
 * size and tint. Raster first takes in a finished prefetch, then looks in the cache, and on a miss
 * either draws at once or, while deferring, notes the request for DrawDeferred, after which the
 * caller asks again. Tinted rasters are computed from the untinted one, so librsvg draws each size
 * without regard to colour. EndFrame advances the frame count that decides which rasters have gone
 * unused.
 */
#include "platform/render/SpriteLibrary.h"

#include <cmath>
#include <utility>

#include "platform/Log.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/SvgDocument.h"

#ifndef LUDO_ASSET_DIR
#define LUDO_ASSET_DIR "assets"
#endif

namespace ludo {

namespace {

// Sprite names come from the layouts; a name still never reaches outside the art folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // The comparison includes the end of the name so that a trailing slash yields an empty last
    // part: "ui/star" passes, while "ui/" and "ui//star" are refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::Prefetch(std::vector<SpritePrefetch::Request> requests,
                             std::vector<TextRenderer::Face> faces) {
    std::erase_if(requests, [](const SpritePrefetch::Request& request) {
        return !IsPlainName(request.name) || request.width <= 0 || request.height <= 0 ||
               request.width > kLargestPrefetch || request.height > kLargestPrefetch;
    });
    std::erase_if(faces, [](const TextRenderer::Face& face) {
        // Written as a negated range so that a NaN size is dropped as well.
        return !(face.size > 0 && face.size <= kLargestPrefetch);
    });
    if (!requests.empty() || !faces.empty()) {
        // An earlier prefetch is waited for and taken in before its object is replaced, so its art
        // is not lost.
        prefetchedFonts_ = TakePrefetched();
        prefetch_ = std::make_unique<SpritePrefetch>(folder_, std::move(requests), std::move(faces));
    }
}

std::shared_ptr<PangoFontMap> SpriteLibrary::TakePrefetched() {
    if (!prefetch_) {
        // The prefetch may already have been taken in by a request for art, which left its fonts
        // here. They are handed out once, and later calls get null.
        return std::exchange(prefetchedFonts_, nullptr);
    }
    SpritePrefetch::Result result = prefetch_->Take();
    prefetch_.reset();
    for (auto& [name, document] : result.documents) {
        // A document read meanwhile stays; one the prefetch could not read is read again, and reported.
        if (document && !documents_.contains(name)) {
            documents_.emplace(name, std::move(document));
        }
    }
    for (SpritePrefetch::Raster& raster : result.rasters) {
        const SpritePrefetch::Request& request = raster.request;
        // Prefetched art is untinted, so it goes under the white tint's key, where Raster looks
        // for plain art.
        RasterKey key{request.name, request.width, request.height, Tint{}};
        if (!rasters_.contains(key)) {
            ++rasterCount_;
            Keep(std::move(key), std::move(raster.surface));
        }
    }
    prefetchedFonts_.reset();
    return std::move(result.fonts);
}

// Without a running prefetch this leaves any fonts already set aside where they are.
void SpriteLibrary::KeepPrefetched() {
    if (prefetch_) {
        prefetchedFonts_ = TakePrefetched();
    }
}

std::vector<SpritePrefetch::Request> SpriteLibrary::FirstFrameArt() const {
    std::vector<SpritePrefetch::Request> art;
    for (const auto& [name, width, height, tint] : firstFrame_) {
        art.push_back({name, width, height});
    }
    return art;
}

std::filesystem::path SpriteLibrary::DefaultFolder() {
    return LUDO_ASSET_DIR;
}

const SvgDocument* SpriteLibrary::Load(const std::string& name) {
    KeepPrefetched();
    if (auto found = documents_.find(name); found != documents_.end()) {
        return found->second.get();
    }
    // The null entry is made before anything can fail, so a bad name is found in the map next time
    // and is not logged again. Entries are not erased, so the returned pointer stays good as long
    // as the library.
    std::unique_ptr<SvgDocument>& document = documents_[name];
    if (!IsPlainName(name)) {
        Log::Warning("Sprite \"" + name + "\" is not a plain art name; drawing a placeholder.");
        return nullptr;
    }
    const std::filesystem::path path = folder_ / (name + ".svg");
    std::string error;
    document = SvgDocument::Open(path, &error);
    if (!document) {
        Log::Warning("Sprite \"" + name + "\" could not be read from " + path.string() + " (" + error +
                     "); drawing a placeholder.");
    }
    return document.get();
}

std::optional<Vec2> SpriteLibrary::NaturalSize(const std::string& name) {
    const SvgDocument* document = Load(name);
    if (document == nullptr) {
        return std::nullopt;
    }
    return Vec2{static_cast<float>(document->Width()), static_cast<float>(document->Height())};
}

SurfacePtr SpriteLibrary::Draw(const SvgDocument& document, int width, int height) {
    std::string error;
    SurfacePtr surface = document.Draw(width, height, &error);
    // The error is checked apart from the surface, since a drawing that failed part way may still
    // have produced one.
    if (!error.empty()) {
        Log::Warning("A sprite could not be drawn: " + error);
    }
    if (surface) {
        ++rasterCount_;
    }
    return surface;
}

void SpriteLibrary::Keep(RasterKey key, SurfacePtr surface) {
    rasters_[std::move(key)] = {std::move(surface), frame_};
}

bool SpriteLibrary::DrawDeferred() {
    if (deferred_.empty()) {
        return false;
    }
    // One job a document (the keys come sorted by name), so that no document is drawn by two threads at
    // once. Documents are read here, on the loop's thread; only the drawing is spread.
    std::vector<SpriteBatch::Job> jobs;
    // Runs parallel to the jobs and holds copies of the names, because the keys they came from are
    // cleared before the results are stored.
    std::vector<std::string> names;
    for (const RasterKey& key : deferred_) {
        const std::string& name = std::get<0>(key);
        const SvgDocument* document = Load(name);
        if (document == nullptr) {
            continue;
        }
        // Keys for "star" at 32 and 64 pixels and "sun" at 32 make two jobs, the first with two
        // pictures.
        if (names.empty() || names.back() != name) {
            jobs.push_back({document, {}});
            names.push_back(name);
        }
        jobs.back().pictures.push_back({std::get<1>(key), std::get<2>(key), nullptr, {}});
    }
    deferred_.clear();
    SpriteBatch::Draw(jobs);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        for (SpriteBatch::Picture& picture : jobs[i].pictures) {
            if (!picture.error.empty()) {
                Log::Warning("A sprite could not be drawn: " + picture.error);
            }
            if (picture.surface) {
                ++rasterCount_;
                Keep({names[i], picture.width, picture.height, Tint{}}, std::move(picture.surface));
            }
        }
    }
    return true;
}

cairo_surface_t* SpriteLibrary::Raster(const std::string& name, int width, int height) {
    return Raster(name, width, height, Tint{});
}

cairo_surface_t* SpriteLibrary::Raster(const std::string& name, int width, int height, Tint tint) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Must come before the lookup, or art the prefetch has made would be drawn a second time.
    KeepPrefetched();
    if (frame_ == 0) {
        // Recorded with a white tint even for a tinted request, since the plain raster is what has
        // to be drawn ahead.
        firstFrame_.insert({name, width, height, Tint{}});
    }
    RasterKey key{name, width, height, tint};
    if (auto found = rasters_.find(key); found != rasters_.end()) {
        found->second.lastUse = frame_;
        return found->second.surface.get();
    }
    // A document known to be unreadable is not noted again. If the plain raster exists, a new tint
    // is made right away, as that needs no drawing by librsvg.
    if (deferring_) {
        const RasterKey plain{name, width, height, Tint{}};
        if (const auto known = documents_.find(name); known != documents_.end() && !known->second) {
            return nullptr;
        }
        if (!rasters_.contains(plain)) {
            deferred_.insert(plain);
            return nullptr;
        }
    }
    const SvgDocument* document = Load(name);
    if (document == nullptr) {
        return nullptr;
    }
    SurfacePtr surface;
    if (tint == Tint{}) {
        surface = Draw(*document, width, height);
    } else {
        // Recurses once at most, as the inner call has the white tint. It also caches the plain
        // raster for other tints, or renews its last use.
        cairo_surface_t* plain = Raster(name, width, height);
        if (plain == nullptr) {
            return nullptr;
        }
        surface = MakeImageSurface(width, height);
        if (!surface) {
            return nullptr;
        }
        // Premultiplied channels times the tint stay premultiplied, so the tint is one multiply a channel.
        const unsigned char* from = cairo_image_surface_get_data(plain);
        unsigned char* to = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(plain);
        cairo_surface_flush(surface.get());
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
            auto* out = reinterpret_cast<std::uint32_t*>(to + y * stride);
            for (int x = 0; x < width; ++x) {
                // With a red tint of 128, the pixel 0x80804000 becomes 0x80404000: red goes from
                // 128 to 128 * 128 / 255 = 64 and alpha is kept. No factor exceeds 1, so a channel
                // cannot rise above its alpha.
                const std::uint32_t p = in[x];
                const std::uint32_t r = ((p >> 16) & 0xff) * tint.r / 255;
                const std::uint32_t g = ((p >> 8) & 0xff) * tint.g / 255;
                const std::uint32_t b = (p & 0xff) * tint.b / 255;
                out[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
            }
        }
        // Cairo has to be told that the pixels were written behind its back.
        cairo_surface_mark_dirty(surface.get());
    }
    if (!surface) {
        return nullptr;
    }
    // Taken before the handle moves into the cache, which owns the surface from then on. Callers
    // may use the pointer until a sweep in EndFrame drops the entry.
    cairo_surface_t* raw = surface.get();
    Keep(std::move(key), std::move(surface));
    return raw;
}

void SpriteLibrary::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 64 != 0) {
        return;
    }
    // With the default of 600, a raster last used at frame 0 survives the sweep at 576 and goes at
    // 640. Documents stay, so drawing it again needs no file read.
    std::erase_if(rasters_, [this, frames](const auto& entry) {
        return frame_ - entry.second.lastUse > static_cast<std::uint64_t>(frames);
    });
}

}  // namespace ludo
