// A redirect's body: a load that follows the redirect on its own leaves the body unread, however
// long it is; a delegate that refuses the redirect gets at most the body's first 64 KiB.
#include "platform/foundation/net/FileDownload.h"
#include "platform/foundation/net/UrlSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>
#include <sstream>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

namespace {

// The rows of the refusing test try exactly this length, one byte more and three times as much.
constexpr std::size_t kKeptRedirectBody = 64 * 1024;

// Reads in binary mode so that the bytes are compared as they were stored. A file that cannot be
// opened gives an empty string, which then fails the comparison.
std::string downloadedText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A redirect whose chunked body goes on until the client leaves (or far past any memory bound).
Reply redirectWithoutEnd(const std::string& location) {
    // 256 MiB is four times the 64 MiB that the test allows the server to have sent, so reading
    // even one such body to its end would show.
    Reply reply = Reply::redirect(location);
    reply.chunkedUpTo = std::size_t{256} << 20;
    return reply;
}

// Turns down each redirect it is asked about and gathers the body that arrives. Finishing and
// failing both set `ended`, so a failed load also ends the wait and is then caught by the checks
// on body and status.
class RefusingDelegate : public fnd::UrlConnectionDelegate {
public:
    std::string body;
    bool ended = false;

    void connectionDidReceiveData(fnd::UrlTask&, const std::string& chunk) override { body += chunk; }
    std::optional<fnd::UrlRequest> connectionWillSendRequestRedirectResponse(fnd::UrlTask&, const fnd::UrlRequest&,
                                                                           const fnd::UrlResponse&) override {
        // No request means no redirect: the redirect's own answer becomes the final response, and
        // its body is delivered to connectionDidReceiveData.
        return std::nullopt;
    }
    void connectionDidFinishLoading(fnd::UrlTask&) override { ended = true; }
    void connectionDidFailWithError(fnd::UrlTask&, const fnd::Error&) override { ended = true; }
};

}  // namespace

class UrlRedirectBodyTest : public AppFolderTest {
protected:
    void SetUp() override {
        // Both tests redirect here. The short, known text lets a followed load be told apart from
        // one that kept bytes of the redirect's own body.
        server.route("GET", "/target", [](const ReceivedRequest&) { return Reply::text("the target"); });
    }

    LoopbackServer server;
};

TEST_F(UrlRedirectBodyTest, AFollowedRedirectsEndlessBodyIsLeftUnread) {
    // One path for each way of loading, since a body written to a file and one kept in memory are
    // both to be checked.
    server.route("GET", "/to-file", [](const ReceivedRequest&) { return redirectWithoutEnd("/target"); });
    server.route("GET", "/to-data", [](const ReceivedRequest&) { return redirectWithoutEnd("/target"); });

    bool downloaded = false;
    std::optional<fnd::Error> downloadError;
    const auto destination = home() / "Documents" / "target.txt";
    // The download is given a part file under tmp and a separate destination; the test reads the
    // destination only after the completion has run.
    const auto download = fnd::FileDownload::start(
        qvtest::requestFor(server.url("/to-file")), home() / "tmp" / "target.part", destination, nullptr,
        [&](const fnd::UrlResponse&, const std::optional<fnd::Error>& error) {
            downloaded = true;
            downloadError = error;
        });
    ASSERT_TRUE(qvtest::runUntil([&] { return downloaded; }));
    EXPECT_FALSE(downloadError);
    // An exact match, so bytes of the redirect's body written ahead of the target's would fail it.
    EXPECT_EQ(downloadedText(destination), "the target");

    const auto loaded = qvtest::load(server.url("/to-data"));
    ASSERT_TRUE(loaded.finished);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.data, "the target");

    // Both bodies were left after what the sockets between hold.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{64} << 20);
}

TEST_F(UrlRedirectBodyTest, ADelegateThatRefusesTheRedirectGetsTheStartOfItsBody) {
    struct Row {
        std::size_t length;
        std::size_t kept;
    };
    // Traced in bytes: 65536 sent gives 65536 kept, 65537 gives 65536, and 196608 gives 65536. The
    // first row shows that a body of just the limit loses nothing, the second that the cut comes
    // at the very next byte.
    for (const Row row : {Row{kKeptRedirectBody, kKeptRedirectBody}, Row{kKeptRedirectBody + 1, kKeptRedirectBody},
                          Row{3 * kKeptRedirectBody, kKeptRedirectBody}}) {
        SCOPED_TRACE(row.length);
        const std::string path = "/long-" + std::to_string(row.length);
        // The length is captured by value and is part of the path, so each row has a route of its
        // own.
        server.route("GET", path, [length = row.length](const ReceivedRequest&) {
            Reply reply = Reply::redirect("/target");
            reply.body = std::string(length, 'r');
            return reply;
        });
        const auto delegate = std::make_shared<RefusingDelegate>();
        // A delegate connection starts by itself; there is no resume() to call.
        const auto task = fnd::UrlSession::connection(qvtest::requestFor(server.url(path)), delegate);
        ASSERT_TRUE(qvtest::runUntil([&] { return delegate->ended; }));
        EXPECT_EQ(delegate->body, std::string(row.kept, 'r'));
        // The task's response stays the 302, since the target was never asked for.
        EXPECT_EQ(task->response()->statusCode, 302);
    }
}
