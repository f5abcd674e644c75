#pragma once

#include <zip.h>

#include <string>

namespace ludo {

// The functions of libzip that the zip reader calls, looked up in the library when an archive is first
// opened instead of when the program starts, so that a start does not load libzip and the compression
// libraries it brings before its first frame. The first caller (the worker that unpacks the web content)
// waits for the load, which waits for the window's first frame (StartupGate); later ones find it done.
class ZipLibrary {
  public:
    // The library, loaded once for the process; null when it cannot be loaded, with the reason in `error`.
    static const ZipLibrary* Get(std::string* error = nullptr);

    decltype(&::zip_error_init) error_init = nullptr;
    decltype(&::zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&::zip_error_fini) error_fini = nullptr;
    decltype(&::zip_error_strerror) error_strerror = nullptr;
    decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&::zip_source_free) source_free = nullptr;
    decltype(&::zip_open_from_source) open_from_source = nullptr;
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_get_num_entries) get_num_entries = nullptr;
    decltype(&::zip_stat_init) stat_init = nullptr;
    decltype(&::zip_stat_index) stat_index = nullptr;
    decltype(&::zip_file_get_external_attributes) file_get_external_attributes = nullptr;
    decltype(&::zip_fopen_index) fopen_index = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_strerror) strerror = nullptr;
    decltype(&::zip_file_strerror) file_strerror = nullptr;

  private:
    bool Load(std::string* error);
};

}  // namespace ludo
