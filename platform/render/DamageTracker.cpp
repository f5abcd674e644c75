/*
 * Compares each object with what was remembered of it and gathers the differences in a cairo
 * region. A frame is Begin, then Add in drawing order, then End, which gives the region away, so a
 * new Begin must come before the next Add. Entries outlive the frame and carry the number of the
 * last frame that added them. The pointers in kept_ stay valid because unordered_map does not move
 * its elements, and End erases only entries not added this frame.
 */
#include "platform/render/DamageTracker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ludo {

namespace {

bool SameBox(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void DamageTracker::Look::Clear() {
    bytes_.clear();
    pictures_.clear();
}

void DamageTracker::Look::Add(double value) {
    char raw[sizeof value];
    // Comparing bits means that 0.0 and -0.0 differ, at worst a needless redraw, while a NaN with
    // the same bits equals itself.
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

void DamageTracker::Look::Add(std::string_view text) {
    // The length first, so that two texts side by side cannot read as two others.
    Add(static_cast<double>(text.size()));
    bytes_.append(text);
}

void DamageTracker::Look::Add(const std::shared_ptr<const void>& picture) {
    const auto address = reinterpret_cast<std::uintptr_t>(picture.get());
    char raw[sizeof address];
    std::memcpy(raw, &address, sizeof address);
    bytes_.append(raw, sizeof raw);
    // A null picture still writes its bytes, so gaining or losing a picture changes the look.
    if (picture) {
        pictures_.push_back(picture);
    }
}

void DamageTracker::Begin(int width, int height) {
    ++frame_;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        whole_ = true;
    }
    damage_.reset(cairo_region_create());
    kept_.clear();
    next_ = 0;
}

void DamageTracker::Damage(const cairo_rectangle_int_t& box) {
    if (box.width > 0 && box.height > 0) {
        cairo_region_union_rectangle(damage_.get(), &box);
    }
}

void DamageTracker::Add(const void* key, const cairo_rectangle_int_t& box, const Look& look) {
    auto [at, fresh] = entries_.try_emplace(key);
    Entry& entry = at->second;
    // The key came twice in one frame. An entry remembers just one box and look, so nothing can be
    // compared reliably and both boxes are damaged.
    const bool again = !fresh && entry.frame == frame_;
    if (fresh || again || !SameBox(entry.box, box) || entry.look.bytes_ != look.bytes_) {
        if (!fresh) {
            Damage(entry.box);
        }
        Damage(box);
        entry.box = box;
        entry.look.bytes_ = look.bytes_;
        entry.look.pictures_ = look.pictures_;
    }
    // Must run before the order is overwritten below, since it needs last frame's value. Repeats
    // are left out so that each object is listed once.
    if (!fresh && !again) {
        kept_.emplace_back(&entry, entry.order);
    }
    entry.order = next_++;
    entry.frame = frame_;
}

void DamageTracker::DamageReordered() {
    const bool inOrder = std::is_sorted(kept_.begin(), kept_.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    if (inOrder) {
        return;
    }
    // Longest increasing run of the old orders (patience sorting), keeping each element's predecessor.
    std::vector<int> tails;
    // With old orders 0, 3, 1, 2 the run 0, 1, 2 stays and only the object with 3 is damaged. Each
    // slot of `tails` holds the index whose order is the smallest that ends a run of that length.
    std::vector<int> previous(kept_.size(), -1);
    for (int i = 0; i < static_cast<int>(kept_.size()); ++i) {
        const int order = kept_[static_cast<std::size_t>(i)].second;
        const auto slot = std::lower_bound(tails.begin(), tails.end(), order, [this](int index, int value) {
            return kept_[static_cast<std::size_t>(index)].second < value;
        });
        if (slot != tails.begin()) {
            previous[static_cast<std::size_t>(i)] = *(slot - 1);
        }
        if (slot == tails.end()) {
            tails.push_back(i);
        } else {
            *slot = i;
        }
    }
    std::vector<bool> stayed(kept_.size(), false);
    // Follows the predecessors back from the end of the longest run.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[static_cast<std::size_t>(i)]) {
        stayed[static_cast<std::size_t>(i)] = true;
    }
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (!stayed[i]) {
            Damage(kept_[i].first->box);
        }
    }
}

RegionPtr DamageTracker::End() {
    for (auto at = entries_.begin(); at != entries_.end();) {
        // Not added this frame, so the object is gone and the pixels it covered must be redrawn.
        if (at->second.frame != frame_) {
            Damage(at->second.box);
            at = entries_.erase(at);
        } else {
            ++at;
        }
    }
    DamageReordered();
    kept_.clear();
    const cairo_rectangle_int_t target{0, 0, width_, height_};
    // The flag is read and cleared only here, so an Invalidate between Begin and End already
    // counts for this frame.
    if (whole_) {
        damage_.reset(cairo_region_create_rectangle(&target));
        whole_ = false;
    } else {
        cairo_region_intersect_rectangle(damage_.get(), &target);
    }
    return std::move(damage_);
}

}  // namespace ludo
