#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ludo {

// Header lines in the order they are sent or were received; names keep the case they were given in.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

// One HTTP request as the callers of HttpClient describe it.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    // Sent with Post only. An empty content type sends none unless the headers name one.
    std::string body;
    std::string contentType;
    // Limit on the whole exchange, redirects included; zero leaves only the client's connect and stall
    // limits in force.
    std::chrono::milliseconds timeout{0};
    bool followRedirects = true;
    // Bodies kept in memory are cut off with an error beyond this size. Downloads to a file ignore it.
    std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    // Downloads to a file end with an error beyond this size: at once when the server announces a longer
    // body, and as soon as the bytes pass it when the server announces none.
    std::uint64_t maxFileBytes = 256ull * 1024u * 1024u;
};

}  // namespace ludo
