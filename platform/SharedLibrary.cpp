#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/StartupGate.h"

namespace ludo {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& fileName, std::string* error) {
    // Every symbol is bound now, so that a library that does not fit fails here, with its reason, and not
    // at its first call. Its symbols stay its own, as they are looked up by name.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "cannot load " + fileName;
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, fileName));
}

void* SharedLibrary::Symbol(const char* name, std::string* error) const {
    dlerror();
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : fileName_ + " has no " + name;
    }
    return address;
}

bool SharedLibrary::Once::Load(When when, const std::function<bool(std::string*)>& load, std::string* error) {
    std::call_once(once_, [&] {
        if (when == When::AfterStart) {
            StartupGate::Wait();
        }
        loaded_ = load(&failure_);
    });
    if (!loaded_ && error != nullptr) {
        *error = failure_;
    }
    return loaded_;
}

}  // namespace ludo
