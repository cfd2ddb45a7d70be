/*
 * Runs HTTPS transfers against a loopback server whose certificate the system does not trust, and
 * checks the settings that make them succeed. QUORVEX_CA_FILE names a CA that is joined with the
 * system's into one bundle file, and QUORVEX_CONNECT_TO leads a host and port to another address.
 * Both take effect on later loads in the same process, so a test sets them just before the load
 * they are meant for. The last test also plants files where the bundle belongs and checks what
 * replaces them.
 */
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/TransportSettings.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using qvtest::LoopbackServer;

class TlsTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process: a CA file left set would let the untrusted
    // case succeed in a later test.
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
    // The handshake failed, so no request was sent over the connection.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TlsTest, TheAddedCaIsTrustedBesideTheSystemOnes) {
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    const auto result = qvtest::load(server.url("/json/list.json"));
    // The message is read only if the assertion fails, which is when error holds a value.
    ASSERT_FALSE(result.error) << result.error->localizedDescription;
    EXPECT_EQ(result.response.statusCode, 200);
    EXPECT_EQ(result.data, "{\"code\": 7, \"list\": [1, 2, 3]}\n");
    const std::string bundle = fnd::transport::caBundlePath();
    ASSERT_FALSE(bundle.empty());
    // Over 10000 bytes more than the added CA alone: the system's certificates must be in the
    // bundle too.
    EXPECT_GT(std::filesystem::file_size(bundle), qvtest::TestCertificates::shared().caPem().size() + 10000);

    // A CA file that is missing adds no trust, and the bundle built a moment ago is not used in
    // its place.
    setenv("QUORVEX_CA_FILE", (qvtest::appHome() / "missing.pem").c_str(), 1);
    EXPECT_EQ(qvtest::load(server.url("/json/list.json")).error->code, fnd::kUrlErrorServerCertificateUntrusted);
}

TEST_F(TlsTest, ConnectToMapsAQuorvexTestNameToTheLoopbackServer) {
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    // Both ; and , separate entries, blanks around them are dropped, and the empty piece before
    // the first ; gives no entry, so two remain.
    const std::string mapping = " ; www.quorvex.test:443:127.0.0.1:" + std::to_string(server.port()) +
                                ", other.quorvex.test:80:127.0.0.1:1";
    setenv("QUORVEX_CONNECT_TO", mapping.c_str(), 1);
    EXPECT_EQ(fnd::transport::connectToEntries(),
              (std::vector<std::string>{"www.quorvex.test:443:127.0.0.1:" + std::to_string(server.port()),
                                        "other.quorvex.test:80:127.0.0.1:1"}));
    // Without a port the URL means 443, which matches the first entry and leads to the test
    // server's own port. The Host header still carries the name from the URL.
    const auto result = qvtest::load("https://www.quorvex.test/index.html");
    ASSERT_FALSE(result.error) << result.error->localizedDescription;
    EXPECT_EQ(result.data, "<html><body>www</body></html>\n");  // served by Host header
    EXPECT_EQ(server.lastRequest()->header("Host"), "www.quorvex.test");
}

// The combined bundle is the app's own file: written atomically in its Library folder, and
// an existing file there is trusted only when it holds exactly the combined bytes (a file of
// the same size but other content, or a link to elsewhere, is replaced).
TEST_F(TlsTest, TheCombinedBundleIsTheAppsOwnFileCheckedByContent) {
    setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
    ASSERT_FALSE(qvtest::load(server.url("/json/list.json")).error);
    const std::filesystem::path first = fnd::transport::caBundlePath();
    ASSERT_EQ(first, fnd::AppFolders::library() / "quorvex-ca.pem");
    // These bytes, written by the load above, are the reference for both cases below.
    std::ifstream in(first, std::ios::binary);
    const std::string combined((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        bool link;
    };
    for (const Case c : {Case{"same size, other bytes", false}, Case{"a link to another file", true}}) {
        SCOPED_TRACE(c.name);
        // Each case has its own home, so the planted file is in place before the first load there.
        const auto home = qvtest::appHome() / (c.link ? "linked" : "same-size");
        const std::string outside = (qvtest::appHome() / (std::string(c.name) + ".pem")).string();
        std::filesystem::create_directories(home / "Library");
        const auto planted = home / "Library" / "quorvex-ca.pem";
        if (c.link) {
            // Writing through the link would overwrite this text, which is read again at the end.
            std::ofstream(outside, std::ios::binary) << "outside";
            std::filesystem::create_symlink(outside, planted);
        } else {
            // A check by size alone would accept this file.
            std::ofstream(planted, std::ios::binary) << std::string(combined.size(), 'x');
        }
        // Copied into a string, because setenv may invalidate the pointer getenv returned.
        const std::string savedHome = std::getenv("QUORVEX_HOME");
        setenv("QUORVEX_HOME", home.c_str(), 1);
        const auto result = qvtest::load(server.url("/json/list.json"));
        const std::string bundle = fnd::transport::caBundlePath();
        // Put back before the checks, but after the load and the path lookup, which both need the
        // case's home.
        setenv("QUORVEX_HOME", savedHome.c_str(), 1);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(bundle, planted.string());
        // This looks at the entry itself, whereas the read and the permission check below would
        // follow a link.
        EXPECT_FALSE(std::filesystem::is_symlink(planted));
        std::ifstream written(planted, std::ios::binary);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole bundles.
        EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()) == combined);
        EXPECT_EQ((std::filesystem::status(planted).permissions() & std::filesystem::perms::all),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        if (c.link) {
            std::ifstream kept(outside, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "outside");
        }
    }
}
