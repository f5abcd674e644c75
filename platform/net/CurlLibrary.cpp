/*
 * Opens libcurl at run time, binds the functions the HTTP code calls into one shared table and
 * initialises the library. Get runs Load through a once-guard and returns the table only when
 * opening, binding and initialising have all succeeded. A non-null result therefore means libcurl
 * is ready to use.
 */
#include "platform/net/CurlLibrary.h"

#include <memory>

#include "platform/SharedLibrary.h"

#ifndef LUDO_CURL_LIBRARY
// Can be set by the build, but has to match the curl headers, since binding by name does not check
// signatures.
#define LUDO_CURL_LIBRARY "libcurl.so.4"
#endif

namespace ludo {

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static CurlLibrary library;
    static SharedLibrary::Once once;
    const bool loaded = once.Load(
        SharedLibrary::Once::When::AfterStart, [](std::string* why) { return library.Load(why); }, error);
    return loaded ? &library : nullptr;
}

bool CurlLibrary::Load(std::string* error) {
    // Static, so the library object outlives this call and the pointers taken from it stay usable.
    static std::unique_ptr<SharedLibrary> file = SharedLibrary::Open(LUDO_CURL_LIBRARY, error);
    if (!file) {
        return false;
    }
    const SharedLibrary& so = *file;
    const bool bound =
        so.Bind("curl_easy_init", easy_init, error) && so.Bind("curl_easy_cleanup", easy_cleanup, error) &&
        so.Bind("curl_easy_setopt", easy_setopt, error) &&
        so.Bind("curl_easy_getinfo", easy_getinfo, error) &&
        so.Bind("curl_easy_perform", easy_perform, error) &&
        so.Bind("curl_easy_strerror", easy_strerror, error) &&
        so.Bind("curl_slist_append", slist_append, error) &&
        so.Bind("curl_slist_free_all", slist_free_all, error) &&
        so.Bind("curl_multi_init", multi_init, error) &&
        so.Bind("curl_multi_cleanup", multi_cleanup, error) &&
        so.Bind("curl_multi_add_handle", multi_add_handle, error) &&
        so.Bind("curl_multi_remove_handle", multi_remove_handle, error) &&
        so.Bind("curl_multi_perform", multi_perform, error) &&
        so.Bind("curl_multi_poll", multi_poll, error) && so.Bind("curl_multi_wakeup", multi_wakeup, error) &&
        so.Bind("curl_multi_info_read", multi_info_read, error) && so.Bind("curl_url", url, error) &&
        so.Bind("curl_url_set", url_set, error) && so.Bind("curl_url_get", url_get, error) &&
        so.Bind("curl_url_cleanup", url_cleanup, error) && so.Bind("curl_free", free, error);
    if (!bound) {
        return false;
    }
    // Kept out of the table because it is needed only here. libcurl wants its global set-up done
    // before other use, and no caller gets the table until this has returned.
    decltype(&::curl_global_init) globalInit = nullptr;
    if (!so.Bind("curl_global_init", globalInit, error)) {
        return false;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        *error = "libcurl could not be initialised";
        return false;
    }
    return true;
}

}  // namespace ludo
