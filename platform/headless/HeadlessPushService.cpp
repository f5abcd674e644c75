/*
 * Hands tokens and messages to the registered handlers, and reports false when there is none.
 */
#include "platform/headless/HeadlessPushService.h"

namespace ludo {

void HeadlessPushService::CheckAndFixDependenciesAsync(Checked checked) {
    ++checks;
    if (checked) {
        checked(available, status);
    }
}

bool HeadlessPushService::DeliverToken(const std::string& token) {
    if (!token_) {
        return false;
    }
    // A copy, so that a handler may replace itself while it runs.
    TokenHandler call = token_;
    call(token);
    return true;
}

bool HeadlessPushService::DeliverMessage(const Message& message) {
    if (!message_) {
        return false;
    }
    ++delivered;
    MessageHandler call = message_;
    call(message);
    return true;
}

bool HeadlessPushService::DeliverNotification(const std::string& titleAndBody) {
    Message message;
    message.from = "local";
    // DeliverMessage raises `delivered` afterwards: with 2 delivered this is "local-3". Without a
    // handler the count stays, so the next attempt reuses the id.
    message.messageId = "local-" + std::to_string(delivered + 1);
    message.hasNotification = true;
    // Only the first '|' splits; later ones stay in the body.
    const std::size_t bar = titleAndBody.find('|');
    if (bar == std::string::npos) {
        message.body = titleAndBody;
    } else {
        message.title = titleAndBody.substr(0, bar);
        message.body = titleAndBody.substr(bar + 1);
    }
    return DeliverMessage(message);
}

}  // namespace ludo
