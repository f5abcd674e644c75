#pragma once

#include <atomic>

#include "platform/NetworkReachability.h"

namespace ludo {

// Reachability as a test or the headless shell scripts it; counts how often it was asked.
class HeadlessNetworkReachability : public NetworkReachability {
  public:
    explicit HeadlessNetworkReachability(Reachability answer = Reachability::ViaLocalAreaNetwork);

    Reachability Current() const override;

    void SetAnswer(Reachability answer) { answer_ = answer; }
    int Questions() const { return questions_; }

  private:
    std::atomic<Reachability> answer_;
    mutable std::atomic<int> questions_{0};
};

}  // namespace ludo
