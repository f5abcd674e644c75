#pragma once

#include <string>

namespace ludo {

// The outcome of one broker operation. `value` carries what the operation made: the server-chosen
// name of a declared queue, or the tag of a new consumer.
struct AmqpResult {
    bool ok = false;
    std::string error;
    std::string value;

    static AmqpResult Success(std::string value = {}) { return {true, {}, std::move(value)}; }
    static AmqpResult Failure(std::string error) { return {false, std::move(error), {}}; }
};

}  // namespace ludo
