/*
 * Starts a TLS server on this machine with a certificate made for one host name, and checks when
 * the HTTP client accepts it. Each fetch builds its own client, sends one request and drains the
 * shared queue until the reply has arrived. The tests then read the response's error fields and
 * the server's request count.
 */
#include "platform/net/HttpClient.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/PostQueuePump.h"
#include "tests/support/TestCertificate.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>

namespace ludo {
namespace {

namespace fs = std::filesystem;

// The server's certificate is made for "localhost" and signed by nobody the system trusts.
class HttpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(certificate.Ok()) << certificate.Error();
        ASSERT_NE(server.Port(), 0);
        server.Route("/api/v1/versions", LocalHttpServer::Reply::Text(200, "{\"success\":true}"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Turns the asynchronous send into a blocking call: the callback fills result while this
    // thread drains the queue. If no reply comes, the expectation fails and an empty response is
    // returned, so the caller can go on.
    HttpResponse Fetch(const std::string& url, const HttpClientOptions& options) {
        HttpClient client(queue, options);
        std::optional<HttpResponse> result;
        HttpRequest request;
        request.url = url;
        client.Send(request, receiver, [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }

    // Declaration order matters from here: the certificate is written into dir, and the server is
    // given the certificate's file paths.
    fs::path dir = fs::temp_directory_path() / ("ludo-https-" + std::to_string(::getpid()));
    TestCertificate certificate{dir, "localhost"};
    LocalHttpServer server{
        LocalHttpServer::Tls{certificate.CertFile().string(), certificate.KeyFile().string()}};
    PostQueue queue;
    std::shared_ptr<int> receiver = std::make_shared<int>(0);
};

TEST_F(HttpsTest, CertificatesAreCheckedAgainstTheTrustedStoreAndTheHostName) {
    HttpClientOptions trusting;
    trusting.caFile = certificate.CertFile().string();

    const HttpResponse trusted = Fetch(server.Url("/api/v1/versions", "localhost"), trusting);
    EXPECT_TRUE(trusted.Ok()) << trusted.error << " / " << trusted.detail;
    EXPECT_EQ(trusted.body, "{\"success\":true}");

    struct Case {
        std::string name;
        std::string url;
        HttpClientOptions options;
    };
    // Each case differs from the accepted fetch in one thing: the first leaves out the CA file,
    // the second keeps it but asks by address.
    for (const Case& c :
         {Case{"unknown issuer", server.Url("/api/v1/versions", "localhost"), HttpClientOptions{}},
          Case{"wrong host name", server.Url("/api/v1/versions", "127.0.0.1"), trusting}}) {
        const HttpResponse refused = Fetch(c.url, c.options);
        EXPECT_EQ(refused.errorKind, HttpError::Tls)
            << c.name << ": " << refused.error << " / " << refused.detail;
        EXPECT_EQ(refused.error, "Unable to complete SSL connection") << c.name;
    }
    // Three fetches were made, and the one counted is the trusted one.
    EXPECT_EQ(server.RequestCount("/api/v1/versions"), 1u) << "no request may pass a refused handshake";
}

TEST_F(HttpsTest, PlainHttpToATlsPortFailsCleanly) {
    const HttpResponse r =
        Fetch("http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v1/versions", {});
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.transportOk);
}

}  // namespace
}  // namespace ludo
