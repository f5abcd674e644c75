#pragma once

#include <filesystem>
#include <string>

namespace ludo {

// A self-signed certificate and its key, generated for one DNS name and written as PEM files, for
// tests of TLS clients: the certificate is its own CA, so a client that trusts its file accepts the
// server and a client that trusts only the system's store refuses it.
class TestCertificate {
  public:
    TestCertificate(const std::filesystem::path& folder, const std::string& dnsName);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& CertFile() const { return certFile_; }
    const std::filesystem::path& KeyFile() const { return keyFile_; }

  private:
    std::filesystem::path certFile_;
    std::filesystem::path keyFile_;
    std::string error_;
};

}  // namespace ludo
