#pragma once

#include <string>

namespace ludo {

// The outcome of one broker operation. `value` carries what the operation made: the server-chosen
// name of a declared queue, or the tag of a new consumer.
struct AmqpResult {
    // The broker's reply codes that callers tell apart.
    static constexpr int kAccessRefused = 403;
    static constexpr int kNotFound = 404;

    bool ok = false;
    std::string error;
    std::string value;
    // The reply code of the broker's refusal (kAccessRefused, kNotFound, ...), 0 for any other outcome.
    int replyCode = 0;

    static AmqpResult Success(std::string value = {}) { return {true, {}, std::move(value), 0}; }
    static AmqpResult Failure(std::string error, int replyCode = 0) {
        return {false, std::move(error), {}, replyCode};
    }
};

}  // namespace ludo
