#include "platform/render/DamageTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludo::testing {
namespace {

// A frame of objects, each a key, a box and a look of one word.
struct Drawn {
    int key;
    cairo_rectangle_int_t box;
    std::string look;
};

class DamageTrackerTest : public ::testing::Test {
  protected:
    RegionPtr Frame(const std::vector<Drawn>& objects, int width = 100, int height = 100) {
        tracker.Begin(width, height);
        for (const Drawn& object : objects) {
            DamageTracker::Look look;
            look.Add(object.look);
            tracker.Add(&keys[static_cast<std::size_t>(object.key)], object.box, look);
        }
        return tracker.End();
    }
    static std::vector<cairo_rectangle_int_t> Rects(const RegionPtr& region) {
        std::vector<cairo_rectangle_int_t> rects(
            static_cast<std::size_t>(cairo_region_num_rectangles(region.get())));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            cairo_region_get_rectangle(region.get(), static_cast<int>(i), &rects[i]);
        }
        return rects;
    }
    static bool Covers(const RegionPtr& region, const cairo_rectangle_int_t& box) {
        return cairo_region_contains_rectangle(region.get(), &box) == CAIRO_REGION_OVERLAP_IN;
    }
    static bool Touches(const RegionPtr& region, const cairo_rectangle_int_t& box) {
        return cairo_region_contains_rectangle(region.get(), &box) != CAIRO_REGION_OVERLAP_OUT;
    }

    DamageTracker tracker;
    int keys[8] = {};
};

constexpr cairo_rectangle_int_t kA{0, 0, 10, 10};
constexpr cairo_rectangle_int_t kB{20, 0, 10, 10};
constexpr cairo_rectangle_int_t kC{40, 0, 10, 10};
constexpr cairo_rectangle_int_t kD{60, 0, 10, 10};

TEST_F(DamageTrackerTest, TheFirstFrameIsWholeAndAnUnchangedOneIsEmpty) {
    const std::vector<Drawn> frame{{0, kA, "red"}, {1, kB, "blue"}};
    const auto first = Rects(Frame(frame));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].width, 100);
    EXPECT_EQ(first[0].height, 100);
    EXPECT_TRUE(cairo_region_is_empty(Frame(frame).get()));
    EXPECT_TRUE(cairo_region_is_empty(Frame(frame).get()));
    // A new size, or being told, draws everything again.
    EXPECT_EQ(Rects(Frame(frame, 120, 100))[0].width, 120);
    tracker.Invalidate();
    EXPECT_EQ(Rects(Frame(frame, 120, 100))[0].width, 120);
}

TEST_F(DamageTrackerTest, AChangeDamagesTheOldAndTheNewBoxOfWhatChangedOnly) {
    Frame({{0, kA, "red"}, {1, kB, "blue"}, {2, kC, "green"}});
    struct Case {
        const char* what;
        std::vector<Drawn> next;
        std::vector<cairo_rectangle_int_t> damaged;
        std::vector<cairo_rectangle_int_t> spared;
    };
    const std::vector<Case> cases{
        {"moved", {{0, kA, "red"}, {1, kD, "blue"}, {2, kC, "green"}}, {kB, kD}, {kA, kC}},
        {"recoloured", {{0, kA, "red"}, {1, kB, "pink"}, {2, kC, "green"}}, {kB}, {kA, kC, kD}},
        {"gone", {{0, kA, "red"}, {2, kC, "green"}}, {kB}, {kA, kC, kD}},
        {"come", {{0, kA, "red"}, {1, kB, "blue"}, {2, kC, "green"}, {3, kD, "grey"}}, {kD}, {kA, kB, kC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegionPtr damage = Frame(c.next);
        for (const auto& box : c.damaged) {
            EXPECT_TRUE(Covers(damage, box)) << box.x;
        }
        for (const auto& box : c.spared) {
            EXPECT_FALSE(Touches(damage, box)) << box.x;
        }
        // Back to the first frame for the next case.
        Frame({{0, kA, "red"}, {1, kB, "blue"}, {2, kC, "green"}});
    }
}

// Two runs that trade places keep each run's own order, yet every pair across them swapped: one of each
// pair must be drawn again, or an overlap would keep the old order on screen.
TEST_F(DamageTrackerTest, RunsThatTradePlacesDamageOneSideOfEverySwappedPair) {
    Frame({{0, kA, "a"}, {1, kB, "b"}, {2, kC, "c"}, {3, kD, "d"}});
    const RegionPtr damage = Frame({{2, kC, "c"}, {3, kD, "d"}, {0, kA, "a"}, {1, kB, "b"}});
    for (const auto& [first, second] : {std::pair{kA, kC}, {kA, kD}, {kB, kC}, {kB, kD}}) {
        EXPECT_TRUE(Covers(damage, first) || Covers(damage, second)) << first.x << " " << second.x;
    }
    // One object brought to the front swaps with those it passes only: one box of each such pair.
    Frame({{0, kA, "a"}, {1, kB, "b"}, {2, kC, "c"}, {3, kD, "d"}});
    const RegionPtr front = Frame({{0, kA, "a"}, {2, kC, "c"}, {1, kB, "b"}, {3, kD, "d"}});
    EXPECT_TRUE(Covers(front, kB) || Covers(front, kC));
    EXPECT_FALSE(Touches(front, kA));
    EXPECT_FALSE(Touches(front, kD));
}

}  // namespace
}  // namespace ludo::testing
