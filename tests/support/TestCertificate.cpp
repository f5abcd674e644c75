/*
 * Generates a P-256 key, builds a certificate around it, signs it with that same key and writes
 * both as PEM. The constructor does all the work and stops at the first check that fails, leaving
 * the reason in error_, which Ok() tests. The two paths are set before anything can fail, so they
 * don't show that the files exist.
 */
#include "tests/support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace ludo {
namespace {

struct Deleter {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(std::FILE* p) const { std::fclose(p); }
};

// The certificate is both issuer and subject in the context because it signs itself. X509_add_ext
// stores a copy, so the extension is freed here either way.
bool AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) {
        return false;
    }
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

}  // namespace

TestCertificate::TestCertificate(const std::filesystem::path& folder, const std::string& dnsName)
    : certFile_(folder / (dnsName + ".crt")), keyFile_(folder / (dnsName + ".key")) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::unique_ptr<EVP_PKEY, Deleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, Deleter> cert(X509_new());
    if (!key || !cert) {
        error_ = "cannot create key or certificate";
        return;
    }
    X509* x = cert.get();
    // Version numbers start at zero: 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(dnsName.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, name);
    // Signing comes last because the signature covers the fields and extensions set before it.
    if (!AddExtension(x, NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(x, NID_key_usage, "critical,keyCertSign,digitalSignature") ||
        !AddExtension(x, NID_subject_alt_name, "DNS:" + dnsName) ||
        X509_sign(x, key.get(), EVP_sha256()) == 0) {
        error_ = "cannot sign certificate";
        return;
    }
    std::unique_ptr<std::FILE, Deleter> certOut(std::fopen(certFile_.c_str(), "w"));
    std::unique_ptr<std::FILE, Deleter> keyOut(std::fopen(keyFile_.c_str(), "w"));
    // No cipher is passed, so the key is written unencrypted and needs no password to load.
    if (!certOut || !keyOut || PEM_write_X509(certOut.get(), x) != 1 ||
        PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        error_ = "cannot write " + certFile_.string();
    }
}

}  // namespace ludo
