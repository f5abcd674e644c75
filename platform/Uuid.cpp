#include "platform/Uuid.h"

#include <uuid/uuid.h>

namespace ludo {

std::string Uuid::NewV4() {
    uuid_t bytes;
    uuid_generate_random(bytes);
    char text[37];
    uuid_unparse_lower(bytes, text);
    return std::string(text, 36);
}

}  // namespace ludo
