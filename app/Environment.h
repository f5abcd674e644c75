#pragma once

#include <string>

// One server environment of the REST server: URL scheme, host, port and the app's folder name. The
// host names are settings of this build: each environment has a compiled-in default that an
// environment variable of the process replaces (see the implementations). The defaults are a private
// LAN address and names under the reserved .example domain: a deployment sets its own.
class Environment {
  public:
    virtual ~Environment() = default;

    virtual std::string getFolderName() const { return folderName; }
    virtual std::string getHttps() const { return https; }
    virtual std::string getHost() const { return host; }
    virtual std::string getPort() const { return port; }

  protected:
    Environment(std::string pFolderName, std::string pHttps, std::string pHost, std::string pPort);
    // The value of the environment variable `variable` when it is set and not empty, else `fallback`.
    static std::string HostSetting(const char* variable, const char* fallback);

    std::string folderName;
    std::string https;
    std::string host;
    std::string port;
};
