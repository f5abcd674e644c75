#pragma once

#include <string>

#include "platform/SmsRetriever.h"

namespace ludo {

// The SMS reader of a device without SMS (the headless shell and the desktop): starting it is counted,
// and a message arrives when the test or the control channel delivers one.
class HeadlessSmsRetriever : public SmsRetriever {
  public:
    void StartSmsRetriever() override { ++starts; }
    void SetReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }

    // Hands `message` to the receiver; false when nobody listens.
    bool Deliver(const std::string& message);

    int starts = 0;

  private:
    Receiver receiver_;
};

}  // namespace ludo
