#include "platform/foundation/Error.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "tests/support/TestEnvironment.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The local addresses listening on `port` (hex "address:port" entries of /proc/net/tcp*).
std::vector<std::string> listeningAddresses(int port) {
    char portHex[8];
    std::snprintf(portHex, sizeof portHex, "%04X", port);
    std::vector<std::string> found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const auto colon = local.rfind(':');
            if (state == "0A" && local.substr(colon + 1) == portHex) found.push_back(local.substr(0, colon));
        }
    }
    return found;
}

class HttpFileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = qvtest::appHome() / "Documents" / "videos";
        writeText(root / "abc" / "movie.m3u8", "#EXTM3U\n#EXT-X-ENDLIST\n");
        writeText(root / "abc" / "0.ts", "0123456789abcdefghij");
        writeText(qvtest::appHome() / "secret.txt", "do not serve");
        fs::create_symlink(qvtest::appHome() / "secret.txt", root / "abc" / "escape.ts");
        fs::create_directory_symlink(qvtest::appHome(), root / "home");
        server.setType("_http._tcp.");
        server.setPort(0);
        server.setDocumentRoot(root);
        ASSERT_FALSE(server.start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server.listeningPort());
    }

    fs::path root;
    fnd::HttpFileServer server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpFileServerTest, ServesFilesAndByteRanges) {
    const auto whole = client->Get("/abc/movie.m3u8");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, "#EXTM3U\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(whole->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");

    const auto part = client->Get("/abc/0.ts", {{"Range", "bytes=5-9"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "56789");
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 5-9/20");
    const auto tail = client->Get("/abc/0.ts", {{"Range", "bytes=-3"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, "hij");
}

TEST_F(HttpFileServerTest, PathsLeavingTheRootAreNotFound) {
    const char* paths[] = {"/../secret.txt",           "/abc/../../secret.txt", "/%2e%2e/secret.txt",
                           "/abc/%2E%2E%2F..%2Fsecret.txt", "/abc/..%2f..%2fsecret.txt",
                           "//etc/passwd",             "/abc/escape.ts",        "/home/secret.txt",
                           "/abc",                     "/abc/missing.ts",       "/abc\\..\\..\\secret.txt",
                           "/"};
    for (const char* path : paths) {
        const auto reply = client->Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
        EXPECT_EQ(reply->body.find("do not serve"), std::string::npos) << path;
    }
}

TEST_F(HttpFileServerTest, ListensOnLoopbackOnlyAndStopsAndStartsAgain) {
    EXPECT_EQ(listeningAddresses(server.listeningPort()), std::vector<std::string>{"0100007F"});
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(client->Get("/abc/movie.m3u8"));
    ASSERT_FALSE(server.start());
    httplib::Client again("127.0.0.1", server.listeningPort());
    const auto reply = again.Get("/abc/movie.m3u8");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

}  // namespace
