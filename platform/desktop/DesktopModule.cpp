#include "platform/desktop/DesktopModule.h"

#include <dlfcn.h>

namespace ludo {

std::filesystem::path DesktopModule::ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::shared_ptr<DesktopModule> DesktopModule::Load(const std::string& fileName, std::string* error) {
    const auto folder = ProgramFolder();
    if (folder.empty()) {
        *error = "the program's folder is unknown";
        return nullptr;
    }
    return LoadFile(folder / fileName, error);
}

std::shared_ptr<DesktopModule> DesktopModule::LoadFile(const std::filesystem::path& path,
                                                       std::string* error) {
    // Every symbol is bound now, so that a module that does not fit the program fails here, with its
    // reason, and not at its first call. Its own symbols stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "cannot load " + path.string();
        return nullptr;
    }
    return std::shared_ptr<DesktopModule>(new DesktopModule(handle, path));
}

void* DesktopModule::Entry(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace ludo
