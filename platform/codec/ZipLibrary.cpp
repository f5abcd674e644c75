/*
 * Loads libzip at run time and fills a table of function pointers from it, so the program can
 * start without the library and report its absence when an archive is opened. Get hands out the
 * one shared table, or null when loading failed; Load opens the library and looks up each function
 * by name.
 */
#include "platform/codec/ZipLibrary.h"

#include <memory>

#include "platform/SharedLibrary.h"

#ifndef LUDO_ZIP_LIBRARY
// A build can define its own library name before this point.
#define LUDO_ZIP_LIBRARY "libzip.so.4"
#endif

namespace ludo {

const ZipLibrary* ZipLibrary::Get(std::string* error) {
    static ZipLibrary library;
    static SharedLibrary::Once once;
    const bool loaded = once.Load(
        SharedLibrary::Once::When::AfterStart, [](std::string* why) { return library.Load(why); }, error);
    return loaded ? &library : nullptr;
}

bool ZipLibrary::Load(std::string* error) {
    // Static, so the library object outlives this call; the pointers bound below lead into it.
    static std::unique_ptr<SharedLibrary> file = SharedLibrary::Open(LUDO_ZIP_LIBRARY, error);
    if (!file) {
        return false;
    }
    const SharedLibrary& so = *file;
    // The chain stops at the first function that cannot be bound, so one missing name fails the
    // whole load.
    return so.Bind("zip_error_init", error_init, error) &&
           so.Bind("zip_error_init_with_code", error_init_with_code, error) &&
           so.Bind("zip_error_fini", error_fini, error) &&
           so.Bind("zip_error_strerror", error_strerror, error) &&
           so.Bind("zip_source_buffer_create", source_buffer_create, error) &&
           so.Bind("zip_source_free", source_free, error) &&
           so.Bind("zip_open_from_source", open_from_source, error) && so.Bind("zip_open", open, error) &&
           so.Bind("zip_discard", discard, error) && so.Bind("zip_get_num_entries", get_num_entries, error) &&
           so.Bind("zip_stat_init", stat_init, error) && so.Bind("zip_stat_index", stat_index, error) &&
           so.Bind("zip_file_get_external_attributes", file_get_external_attributes, error) &&
           so.Bind("zip_fopen_index", fopen_index, error) && so.Bind("zip_fread", fread, error) &&
           so.Bind("zip_fclose", fclose, error) && so.Bind("zip_strerror", strerror, error) &&
           so.Bind("zip_file_strerror", file_strerror, error);
}

}  // namespace ludo
