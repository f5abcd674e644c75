#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ludo {

// A part of the desktop shell built as a shared module that lies beside the program, loaded while the
// program runs rather than when it starts. Loading may run on any thread (the worker, so that no frame
// waits for the module's libraries); a loaded module stays for the rest of the process, because the
// libraries it brings (WebKitGTK's) register types with GLib that cannot be unloaded.
class DesktopModule {
  public:
    // The module file `fileName` in the running program's folder; null with the reason when it cannot
    // be loaded.
    static std::shared_ptr<DesktopModule> Load(const std::string& fileName, std::string* error);
    // The module at `path`; null with the reason when it cannot be loaded.
    static std::shared_ptr<DesktopModule> LoadFile(const std::filesystem::path& path, std::string* error);
    // The folder the running program lies in.
    static std::filesystem::path ProgramFolder();

    // The address of an entry the module exports, or null.
    void* Entry(const char* name) const;
    const std::filesystem::path& Path() const { return path_; }

  private:
    DesktopModule(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

    void* handle_;
    std::filesystem::path path_;
};

}  // namespace ludo
