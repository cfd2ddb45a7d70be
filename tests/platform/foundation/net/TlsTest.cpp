#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/TransportSettings.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"

#include <cstdlib>

using qvtest::LoopbackServer;

class TlsTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("QUORVEX_CA_FILE");
        unsetenv("QUORVEX_CONNECT_TO");
    }
    LoopbackServer server{LoopbackServer::Scheme::Https, qvtest::fixturePath("net/site")};
};

TEST_F(TlsTest, UntrustedCertificateFails) {
    const auto result = qvtest::load(server.url("/json/list.json"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, fnd::kUrlErrorServerCertificateUntrusted);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TlsTest, TheAddedCaIsTrustedBesideTheSystemOnes) {
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    const auto result = qvtest::load(server.url("/json/list.json"));
    ASSERT_FALSE(result.error) << result.error->localizedDescription;
    EXPECT_EQ(result.response.statusCode, 200);
    EXPECT_EQ(result.data, "{\"code\": 7, \"list\": [1, 2, 3]}\n");
    const std::string bundle = fnd::transport::caBundlePath();
    ASSERT_FALSE(bundle.empty());
    EXPECT_GT(std::filesystem::file_size(bundle), qvtest::TestCertificates::shared().caPem().size() + 10000);

    setenv("QUORVEX_CA_FILE", (qvtest::appHome() / "missing.pem").c_str(), 1);
    EXPECT_EQ(qvtest::load(server.url("/json/list.json")).error->code, fnd::kUrlErrorServerCertificateUntrusted);
}

TEST_F(TlsTest, ConnectToMapsAQuorvexTestNameToTheLoopbackServer) {
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    const std::string mapping = " ; www.quorvex.test:443:127.0.0.1:" + std::to_string(server.port()) +
                                ", other.quorvex.test:80:127.0.0.1:1";
    setenv("QUORVEX_CONNECT_TO", mapping.c_str(), 1);
    EXPECT_EQ(fnd::transport::connectToEntries(),
              (std::vector<std::string>{"www.quorvex.test:443:127.0.0.1:" + std::to_string(server.port()),
                                        "other.quorvex.test:80:127.0.0.1:1"}));
    const auto result = qvtest::load("https://www.quorvex.test/index.html");
    ASSERT_FALSE(result.error) << result.error->localizedDescription;
    EXPECT_EQ(result.data, "<html><body>www</body></html>\n");  // served by Host header
    EXPECT_EQ(server.lastRequest()->header("Host"), "www.quorvex.test");
}
