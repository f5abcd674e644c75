#pragma once

#include <string>

// Where the web lobby's pages come from: the origin of the app's own local web server,
// "http://127.0.0.1:PORT". The page bridge and the scripts that carry the user trust this origin and
// no other. It is the app's SimpleHTTPServer once that listens; where none runs, the value set here (""
// until set, and then nothing is trusted).
class LocalPageOrigin {
  public:
    static std::string Get();
    // "http://" + host + ":" + port.
    static void Set(const std::string& host, int port);
    static void Clear();
    // True when `origin` (as a page or a web view reports it) is the local server's.
    static bool Matches(const std::string& origin);
    // True when `url` is an address on the local server.
    static bool Holds(const std::string& url);

  private:
    static std::string origin_;
};
