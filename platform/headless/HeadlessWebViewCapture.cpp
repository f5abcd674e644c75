/*
 * Captures queue up and are answered one at a time, oldest first; the picture and failure forms
 * build a result and pass it to Answer.
 */
#include "platform/headless/HeadlessWebViewCapture.h"

#include <utility>

namespace ludo {

void HeadlessWebViewCapture::CaptureAsync(Done done) {
    ++captures_;
    pending_.push_back(std::move(done));
}

bool HeadlessWebViewCapture::Answer(Result result) {
    if (pending_.empty()) {
        return false;
    }
    // Taken off the queue before it runs, so a callback may ask for another capture.
    Done done = std::move(pending_.front());
    pending_.pop_front();
    if (done) {
        done(std::move(result));
    }
    return true;
}

bool HeadlessWebViewCapture::AnswerPicture(std::vector<std::uint8_t> encoded) {
    Result result;
    result.ok = true;
    result.bytes = std::move(encoded);
    return Answer(std::move(result));
}

bool HeadlessWebViewCapture::AnswerFailure(std::string error) {
    Result result;
    result.error = std::move(error);
    return Answer(std::move(result));
}

}  // namespace ludo
