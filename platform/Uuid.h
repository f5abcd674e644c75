#pragma once

#include <string>

namespace ludo {

// Random identifiers (RFC 4122 version 4) on libuuid.
class Uuid {
  public:
    // The 36-character lower-case hyphenated form, e.g. "3f2c9a4e-8b1d-4c57-9e0a-6d2f1b7c8e90".
    static std::string NewV4();
};

}  // namespace ludo
