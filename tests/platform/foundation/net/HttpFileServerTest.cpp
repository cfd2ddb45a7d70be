#include "platform/foundation/Error.h"
#include "platform/modules/file-server/BoundedHttpServer.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "tests/support/TestEnvironment.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <optional>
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

// A connection of our own to 127.0.0.1:port, closed when it goes.
class RawConnection {
public:
    explicit RawConnection(int port) : sock_(::socket(AF_INET, SOCK_STREAM, 0)), host_("127.0.0.1:" + std::to_string(port)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(sock_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval wait{5, 0};
        ::setsockopt(sock_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { ::close(sock_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // The server's own address, as its Host field.
    const std::string& host() const { return host_; }
    // Whether an answer (or the close) has come, without waiting.
    bool answered() const {
        pollfd entry{sock_, POLLIN, 0};
        return ::poll(&entry, 1, 0) > 0;
    }
    void send(const std::string& bytes) { ::send(sock_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The status line of the answer ("" when none came within 5 s).
    std::string statusLine() {
        std::string text;
        char byte = 0;
        while (text.find("\r\n") == std::string::npos && ::recv(sock_, &byte, 1, 0) == 1) text += byte;
        return text.substr(0, text.find("\r\n"));
    }
    // Sends a GET of `path` and reads the whole answer, so that the connection can take the
    // next request: its status line ("" when none came).
    std::string get(const std::string& path) {
        send("GET " + path + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n");
        std::string head;
        char byte = 0;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(sock_, &byte, 1, 0) == 1) head += byte;
        const auto length = head.find("Content-Length: ");
        std::size_t left = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        while (left > 0 && ::recv(sock_, &byte, 1, 0) == 1) --left;
        return head.substr(0, head.find("\r\n"));
    }

private:
    int sock_;
    std::string host_;
    bool connected_ = false;
};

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
    // A piece of a fixed size asked for past the end ends at the end; one starting past it is refused.
    const auto pastTheEnd = client->Get("/abc/0.ts", {{"Range", "bytes=15-1048575"}});
    ASSERT_TRUE(pastTheEnd);
    EXPECT_EQ(pastTheEnd->status, 206);
    EXPECT_EQ(pastTheEnd->body, "fghij");
    EXPECT_EQ(pastTheEnd->get_header_value("Content-Range"), "bytes 15-19/20");
    const auto beyond = client->Get("/abc/0.ts", {{"Range", "bytes=20-29"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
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

TEST_F(HttpFileServerTest, ThePortIsBoundAloneAndASecondServerFailsToBindIt) {
    fnd::HttpFileServer second;
    second.setPort(server.listeningPort());
    second.setDocumentRoot(root);
    const auto error = second.start();
    ASSERT_TRUE(error);
    EXPECT_FALSE(second.isRunning());
    const auto reply = client->Get("/abc/movie.m3u8");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

// With 60 half-sent requests held open, a complete GET: its status, or nullopt when a held one
// was already turned away by then (on a loaded machine the GET can be slower than their short
// deadline, and then the round shows nothing). A server that let them hold up the GET answers it
// only after they are turned away, in every round.
std::optional<int> answerBesideHalfSentRequests(int port) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 60; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        if (!slow.back()->connected()) return std::nullopt;
        slow.back()->send("GET /abc/0.ts HTTP/1.1\r\nHost: " + slow.back()->host() + "\r\n");
    }
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/abc/0.ts");
    for (const auto& connection : slow) {
        if (connection->answered()) return std::nullopt;
    }
    if (!reply) return 0;
    // An unfinished request is turned away after its short deadline.
    EXPECT_EQ(slow.front()->statusLine(), "HTTP/1.1 400 Bad Request");
    return reply->status;
}

TEST_F(HttpFileServerTest, HalfSentRequestsDoNotHoldUpAComplete) {
    std::optional<int> status;
    for (int round = 0; round < 3 && !status; ++round) status = answerBesideHalfSentRequests(server.listeningPort());
    ASSERT_TRUE(status) << "the GET was answered only after a half-sent request was turned away";
    EXPECT_EQ(*status, 200);
}

// With every connection the server takes busy, the answer of one more connected at that time
// (nullopt when a busy one was let go meanwhile, as its idle deadline can pass on a loaded machine).
std::optional<std::string> answerBeyondTheBound(int port) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (std::size_t i = 0; i < fnd::BoundedHttpServer::kMaxConnections; ++i) {
        held.push_back(std::make_unique<RawConnection>(port));
        // Served, and then kept open for the next request.
        if (held.back()->get("/abc/0.ts") != "HTTP/1.1 200 OK") return std::nullopt;
    }
    RawConnection extra(port);
    const std::string answer = extra.statusLine();
    for (const auto& connection : held) {
        if (connection->get("/abc/0.ts") != "HTTP/1.1 200 OK") return std::nullopt;
    }
    return answer;
}

TEST_F(HttpFileServerTest, AConnectionBeyondTheBoundIsRefusedAtOnce) {
    std::optional<std::string> answer;
    // A try spoilt by a busy connection let go starts again (the server may still hold the
    // connections of the try before for a moment: a try that meets a refusal first is spoilt too).
    for (int attempt = 0; attempt < 5 && !answer; ++attempt) answer = answerBeyondTheBound(server.listeningPort());
    ASSERT_TRUE(answer) << "every connection held throughout one try";
    EXPECT_EQ(*answer, "HTTP/1.1 503 Service Unavailable");
}

TEST_F(HttpFileServerTest, TooManyRangesAndLargeBodiesAreRefused) {
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 2000; ++i) ranges += ",0-0";
    const auto many = client->Get("/abc/0.ts", {{"Range", ranges}});
    ASSERT_TRUE(many);
    EXPECT_EQ(many->status, 416);
    EXPECT_EQ(many->get_header_value("Content-Range"), "bytes */20");
    const auto few = client->Get("/abc/0.ts", {{"Range", "bytes=0-1,4-5"}});
    ASSERT_TRUE(few);
    EXPECT_EQ(few->status, 206);

    // A body is refused before it is read: too large for a GET, any body of another method.
    const std::pair<const char*, const char*> bodies[] = {{"GET", "HTTP/1.1 413 Payload Too Large"},
                                                          {"POST", "HTTP/1.1 405 Method Not Allowed"}};
    for (const auto& [method, status] : bodies) {
        RawConnection connection(server.listeningPort());
        ASSERT_TRUE(connection.connected());
        connection.send(std::string(method) + " /abc/0.ts HTTP/1.1\r\nHost: " + connection.host() + "\r\nContent-Length: 67108864\r\n\r\n" +
                        std::string(4096, 'x'));
        EXPECT_EQ(connection.statusLine(), status) << method;
    }
}

// A name that leads here (a rebinding web host's, "localhost") is not this server's address.
TEST_F(HttpFileServerTest, AnswersOnlyRequestsForItsOwnAddress) {
    const std::string port = std::to_string(server.listeningPort());
    const std::vector<std::pair<std::string, int>> cases = {
        {"127.0.0.1:" + port, 200},         {"rebound.example:" + port, 421}, {"localhost:" + port, 421},
        {"127.0.0.1", 421},                 {"127.0.0.1:1" + port, 421},      {"[::1]:" + port, 421},
        {"", 421},
    };
    for (const auto& [host, status] : cases) {
        RawConnection connection(server.listeningPort());
        ASSERT_TRUE(connection.connected());
        connection.send("GET /abc/movie.m3u8 HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(connection.statusLine().substr(9, 3), std::to_string(status)) << host;
    }
}

}  // namespace
