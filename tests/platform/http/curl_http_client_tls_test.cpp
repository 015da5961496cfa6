#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/http/curl_http_client.h"
#include "tests/platform/http/loopback_server_fixture.h"

namespace platform {

namespace {

// A self-signed certificate for `subject_alt_name` ("IP:127.0.0.1", "DNS:..."), made on the spot.
struct TestCertificate {
  explicit TestCertificate(const char* subject_alt_name) {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("codeswap test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subject_alt_name);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    X509_sign(cert, key, EVP_sha256());
  }
  ~TestCertificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }

  // Writes the certificate as a PEM bundle into `folder`, for the client to trust.
  std::string write_pem(const std::filesystem::path& folder) const {
    const std::string path = (folder / "trusted.pem").string();
    FILE* file = std::fopen(path.c_str(), "w");
    PEM_write_X509(file, cert);
    std::fclose(file);
    return path;
  }

  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

class CurlHttpClientTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/codeswap-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Serves one page over TLS with `certificate` and posts to it with `settings`.
  HttpReply post_over_tls(const TestCertificate& certificate, CurlHttpClient::Settings settings) {
    httplib::SSLServer server(certificate.cert, certificate.key);
    EXPECT_TRUE(server.is_valid());
    server.Post("/work.php", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{\"valid\":1}", "application/json");
    });
    LoopbackServer loopback(server, "https");
    CurlHttpClient client(settings);
    return await_reply(client, client.post(loopback.url("/work.php"), "Action=GetList"));
  }

  std::filesystem::path folder_;
};

TEST_F(CurlHttpClientTlsTest, AnUntrustedCertificateIsRefused) {
  const TestCertificate certificate("IP:127.0.0.1");
  const HttpReply reply = post_over_tls(certificate, {});
  EXPECT_EQ(reply.status, HttpReply::kFailed);
  EXPECT_EQ(reply.result, "");
  EXPECT_NE(reply.error, "no reply");
}

TEST_F(CurlHttpClientTlsTest, ATrustedCertificateForTheHostIsAccepted) {
  const TestCertificate certificate("IP:127.0.0.1");
  CurlHttpClient::Settings settings;
  settings.ca_file = certificate.write_pem(folder_);
  const HttpReply reply = post_over_tls(certificate, settings);
  EXPECT_EQ(reply.status, 200) << reply.error;
  EXPECT_EQ(reply.result, "{\"valid\":1}");
}

TEST_F(CurlHttpClientTlsTest, ATrustedCertificateForAnotherHostIsRefused) {
  const TestCertificate certificate("DNS:elsewhere.invalid");
  CurlHttpClient::Settings settings;
  settings.ca_file = certificate.write_pem(folder_);
  const HttpReply reply = post_over_tls(certificate, settings);
  EXPECT_EQ(reply.status, HttpReply::kFailed);
  EXPECT_EQ(reply.result, "");
  EXPECT_NE(reply.error, "no reply");
}

}  // namespace

}  // namespace platform
