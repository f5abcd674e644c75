#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "protocol/MessageOrdering.h"

namespace {

using Verdict = MessageOrdering::Verdict;

struct Step {
    std::int64_t stamp;
    bool ourTableDetail;
    bool expect;  // the client asks for the table detail before this message
    Verdict verdict;
};

// The stamps in a row and what the order makes of each.
TEST(MessageOrderingTest, StaleStampsAndStampsFarAheadAreDroppedAndTheAskedDetailSetsTheOrder) {
    constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLead = MessageOrdering::kMaxLead;
    const std::vector<std::vector<Step>> runs = {
        // Later stamps are taken, repeated and earlier ones are stale, 0 starts again.
        {{100, false, false, Verdict::Accepted},
         {100, false, false, Verdict::Stale},
         {90, false, false, Verdict::Stale},
         {0, false, false, Verdict::Accepted},
         {50, false, false, Verdict::Accepted}},
        // Nothing to compare with before the first stamp; after it, the lead is bounded, also across a 0.
        {{kTop, false, false, Verdict::Accepted}, {kTop, false, false, Verdict::Stale}},
        {{1000, false, false, Verdict::Accepted},
         {1000 + kLead, false, false, Verdict::Accepted},
         {1000 + 2 * kLead + 1, false, false, Verdict::FarAhead},
         {0, false, false, Verdict::Accepted},
         {kTop, false, false, Verdict::FarAhead},
         {1000 + kLead + 1, false, false, Verdict::Accepted}},
        // The table detail asked for is taken whatever its stamp; one nobody asked for is not.
        {{500, false, false, Verdict::Accepted},
         {kTop, true, false, Verdict::FarAhead},
         {400, true, true, Verdict::Accepted},
         {450, false, false, Verdict::Accepted},
         {kTop, true, true, Verdict::Accepted},
         {kTop - 1, false, false, Verdict::Stale}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::int64_t old = 0;
        MessageOrdering ordering(old);
        for (std::size_t i = 0; i < runs[r].size(); ++i) {
            const Step& step = runs[r][i];
            if (step.expect) {
                ordering.ExpectTableDetail();
            }
            EXPECT_EQ(ordering.Admit(step.stamp, step.ourTableDetail), step.verdict)
                << "run " << r << " step " << i;
        }
    }
}

}  // namespace
