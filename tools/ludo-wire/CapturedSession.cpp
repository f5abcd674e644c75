/*
 * Keeps a copy of each published request and reports success.
 */
#include "tools/ludo-wire/CapturedSession.h"

bool CapturedSession::SendMessage(const std::string& message) {
    sent.push_back(message);
    return true;
}
