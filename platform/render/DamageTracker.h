#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/CairoHandles.h"

namespace ludo {

// Finds the part of the screen that must be drawn again. Each frame the renderer hands it, in drawing
// order, every object it would draw: a key, the box of device pixels its drawing can touch and its look
// (everything that decides those pixels). An object that came, went, changed its box or its look, or
// changed places in the drawing order with another, damages its old and its new box; everything else
// still shows what the last frame drew.
class DamageTracker {
  public:
    // What decides an object's pixels, written as plain bytes: two looks are alike when their bytes are.
    // A picture the look names by address is also held, so that its address cannot come back as another
    // picture's while the look is kept.
    class Look {
      public:
        void Clear();
        void Add(double value);
        void Add(std::string_view text);
        void Add(const std::shared_ptr<const void>& picture);

      private:
        friend class DamageTracker;
        std::string bytes_;
        std::vector<std::shared_ptr<const void>> pictures_;
    };

    // Starts a frame over a target of width x height pixels; a new size damages the whole target.
    void Begin(int width, int height);
    // The look is copied only when it changed, so a still screen costs no allocations.
    void Add(const void* key, const cairo_rectangle_int_t& box, const Look& look);
    // The damage of the frame: what has to be drawn again, inside the target.
    RegionPtr End();
    // The next frame damages the whole target, whatever changed.
    void Invalidate() { whole_ = true; }

    std::size_t Tracked() const { return entries_.size(); }

  private:
    struct Entry {
        cairo_rectangle_int_t box{};
        Look look;
        std::uint64_t frame = 0;
        int order = -1;
    };
    // Damages the objects that changed places in the drawing order: all but those on one longest run
    // that kept its order, which leaves every pair that swapped with one of its two damaged.
    void DamageReordered();
    void Damage(const cairo_rectangle_int_t& box);

    std::unordered_map<const void*, Entry> entries_;
    // This frame's objects that were there last frame, in drawing order, with their order then.
    std::vector<std::pair<Entry*, int>> kept_;
    RegionPtr damage_;
    std::uint64_t frame_ = 0;
    int width_ = 0;
    int height_ = 0;
    int next_ = 0;
    bool whole_ = true;
};

}  // namespace ludo
