#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/render/SvgDocument.h"

namespace ludo {

void SpriteBatch::DrawJob(Job& job) {
    for (Picture& picture : job.pictures) {
        picture.surface = job.document->Draw(picture.width, picture.height, &picture.error);
    }
}

void SpriteBatch::Draw(std::vector<Job>& jobs) {
    std::vector<Job*> shared;
    std::vector<Job*> own;
    for (Job& job : jobs) {
        (job.document->MayDrawOffThread() ? shared : own).push_back(&job);
    }
    const int helpers = std::min<int>(kMaxThreads, static_cast<int>(shared.size()) - (own.empty() ? 1 : 0));
    if (helpers <= 0) {
        for (Job& job : jobs) {
            DrawJob(job);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto takeShared = [&shared, &next] {
        for (std::size_t at = next++; at < shared.size(); at = next++) {
            DrawJob(*shared[at]);
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<std::size_t>(helpers));
        try {
            for (int i = 0; i < helpers; ++i) {
                threads.emplace_back(takeShared);
            }
        } catch (const std::system_error&) {
            // No thread to be had: this one draws what the others would have.
        }
        // The documents only this thread may draw first, then a hand with the others.
        for (Job* job : own) {
            DrawJob(*job);
        }
        takeShared();
    }
}

}  // namespace ludo
