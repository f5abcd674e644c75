#pragma once

#include <memory>
#include <string>

namespace ludo {

// A system library opened while the program runs, by the file name the dynamic loader knows it by
// ("libcurl.so.4"), for a library the program needs only after its start: the start does not wait for
// it to be loaded and bound, and a library that is missing fails only the feature that needs it, with
// its reason. An opened library stays for the rest of the process, as one the program linked would.
class SharedLibrary {
  public:
    // Null with the loader's reason in `error` when the library cannot be loaded.
    static std::unique_ptr<SharedLibrary> Open(const std::string& fileName, std::string* error);

    // Points `function` at the library's function `name`; false with the reason in `error` when the
    // library has none of that name. The caller gives the function's type, from the library's header.
    template <typename Function>
    bool Bind(const char* name, Function& function, std::string* error) const {
        void* address = Symbol(name, error);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

    const std::string& FileName() const { return fileName_; }

  private:
    SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}

    void* Symbol(const char* name, std::string* error) const;

    void* handle_;
    std::string fileName_;
};

}  // namespace ludo
