#pragma once

#include <functional>
#include <memory>
#include <mutex>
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

    // A library's loading, done once for the whole process by its first caller, whose outcome every
    // later caller shares: the same table of functions, or the same reason it could not be loaded.
    class Once {
      public:
        enum class When { AtOnce, AfterStart };

        // Runs `load` (true when it filled its table, else its reason in the string) for the first
        // caller only, once the start-up gate is open when `when` is AfterStart. False with the reason
        // in `error` (when given) when the loading failed.
        bool Load(When when, const std::function<bool(std::string*)>& load, std::string* error);

      private:
        std::once_flag once_;
        bool loaded_ = false;
        std::string failure_;
    };

  private:
    SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}

    void* Symbol(const char* name, std::string* error) const;

    void* handle_;
    std::string fileName_;
};

}  // namespace ludo
