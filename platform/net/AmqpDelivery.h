#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ludo {

// One message handed to the delivery handler. The views are valid only during the call; a handler that
// keeps the body copies it.
struct AmqpDelivery {
    std::span<const std::uint8_t> body;
    std::string_view routingKey;
    std::string_view exchange;
    std::string_view consumerTag;
};

}  // namespace ludo
