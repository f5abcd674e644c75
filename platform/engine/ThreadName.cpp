/*
 * Names the calling thread, cutting the name because Linux rejects more than 15 bytes.
 */
#include "platform/engine/ThreadName.h"

#include <pthread.h>

#include <string>

namespace ludo {

void ThreadName::Set(std::string_view name) {
    constexpr std::size_t kLongest = 15;
    const std::string shown(name.substr(0, kLongest));
    pthread_setname_np(pthread_self(), shown.c_str());
}

}  // namespace ludo
