#pragma once

#include <memory>
#include <string>

#include "platform/SmsRetriever.h"
#include "platform/engine/Behaviour.h"

// Reads the one-time code of an incoming SMS for the web page, which asks for it ("StartReadingOTP")
// while the player signs in. It sits below the web view host, which hands the code to the page.
class SmsReceiver : public ludo::Behaviour {
  public:
    std::shared_ptr<ludo::SmsRetriever> smsRetrieverClass;

    void Awake() override;

    void SmsReciverStart();
    void OnSmsReceived(const std::string& message);
    // The first whole word of four to six decimal digits, or "".
    static std::string ExtractOtpFromMessage(const std::string& message);
};
