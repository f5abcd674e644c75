#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// GZip (RFC 1952) on libdeflate. Inflation is capped: a body whose content would grow beyond the cap, or
// that holds more members than the cap on members, is rejected like a corrupt one, so that a small
// hostile body can neither exhaust memory nor keep the inflating thread busy.
class Gzip {
  public:
    static constexpr std::size_t kMaxInflatedSize = 16u << 20;
    // A body is one member; a few concatenated ones are accepted, as gzip tools do.
    static constexpr std::size_t kMaxMembers = 64;
    // The compression level of the usual platform libraries' default ("optimal").
    static constexpr int kDefaultLevel = 6;

    struct Inflated {
        bool ok = false;
        // Spare capacity of at least 64 bytes is left behind the data, so a JSON reader can use it in
        // place (JsonMapper::ParseString).
        std::string data;
        std::string error;
    };
    struct Deflated {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };

    // Inflates every member of a gzip stream (usually one) and checks each member's CRC and length, in
    // time that grows with the bytes in and out.
    static Inflated Inflate(std::span<const std::uint8_t> body, std::size_t maxSize = kMaxInflatedSize);
    // One gzip member holding all of `data`.
    static Deflated Deflate(std::span<const std::uint8_t> data, int level = kDefaultLevel);
    static Deflated Deflate(std::string_view data, int level = kDefaultLevel);
};

}  // namespace ludo
