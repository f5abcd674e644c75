#pragma once

#include <functional>
#include <string>

namespace ludo {

// Listens for one incoming SMS once started and hands its whole text to the receiver on the main loop.
class SmsRetriever {
  public:
    using Receiver = std::function<void(const std::string& message)>;

    virtual ~SmsRetriever() = default;
    virtual void StartSmsRetriever() = 0;
    virtual void SetReceiver(Receiver receiver) = 0;
};

}  // namespace ludo
