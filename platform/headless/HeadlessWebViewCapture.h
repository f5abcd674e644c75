#pragma once

#include <deque>

#include "platform/WebViewCapture.h"

namespace ludo {

// A web view capture for tests and the headless shell: it records each capture asked of it and answers
// only when the test says so, as the real view answers some frames later.
class HeadlessWebViewCapture : public WebViewCapture {
  public:
    bool initialized = true;

    bool IsInitialized() const override { return initialized; }
    void CaptureAsync(Done done) override;

    int CaptureCount() const { return captures_; }
    std::size_t Pending() const { return pending_.size(); }
    // Answers the oldest capture still waiting; false when none waits.
    bool Answer(Result result);
    bool AnswerPicture(std::vector<std::uint8_t> encoded);
    bool AnswerFailure(std::string error);

  private:
    int captures_ = 0;
    std::deque<Done> pending_;
};

}  // namespace ludo
