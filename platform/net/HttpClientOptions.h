#pragma once

#include <chrono>
#include <string>

namespace ludo {

// Settings shared by every request of one HttpClient.
struct HttpClientOptions {
    std::string userAgent = "LudoClient/1.0";
    // A CA bundle used instead of the system's store, for servers signed by a private CA.
    std::string caFile;
    std::chrono::milliseconds connectTimeout{15000};
    // A transfer that moves no byte for this long is given up, even without a request time-out.
    std::chrono::seconds stallTimeout{60};
    long maxRedirects = 5;
    // Progress of a download is posted at most this often, and whenever the whole percentage changes.
    std::chrono::milliseconds progressInterval{100};
};

}  // namespace ludo
