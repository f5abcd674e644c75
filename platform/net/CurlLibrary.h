#pragma once

#include <curl/curl.h>

#include <string>

namespace ludo {

// The functions of libcurl that the HTTP client calls, looked up in the library when HTTP is first
// wanted instead of when the program starts: libcurl and the many libraries it brings are most of what a
// start would otherwise load before its first frame. The first caller (the HTTP client's own thread, as
// a rule) waits for the load, which waits for the window's first frame (StartupGate); later ones find it
// done.
class CurlLibrary {
  public:
    // The library, loaded and initialised once for the process; null when it cannot be loaded, with the
    // reason in `error`.
    static const CurlLibrary* Get(std::string* error = nullptr);

    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;

  private:
    bool Load(std::string* error);
};

}  // namespace ludo
