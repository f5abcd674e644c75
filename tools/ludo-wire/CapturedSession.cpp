#include "tools/ludo-wire/CapturedSession.h"

void CapturedSession::SendMessage(const std::string& message) {
    sent.push_back(message);
}
