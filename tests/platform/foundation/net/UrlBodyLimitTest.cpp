// A load's bound on its body: a body up to the bound arrives whole; one past it, announced or
// not, ends the load with -1103 without being read to its end.
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

constexpr std::size_t kBound = 1000;

qvtest::LoadResult loadBounded(const std::string& url) {
    auto result = std::make_shared<qvtest::LoadResult>();
    auto task = fnd::UrlSession::dataTask(
        qvtest::requestFor(url, 120),
        [result](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            result->finished = true;
            result->response = response;
            result->data = data;
            result->error = error;
        });
    task->setMaximumBodyBytes(kBound);
    task->resume();
    qvtest::runUntil([&] { return result->finished; });
    return *result;
}

Reply withLength(std::size_t length) { return Reply::text(std::string(length, 'a')); }

Reply chunked(std::size_t upTo) {
    Reply reply;
    reply.chunkedUpTo = upTo;
    return reply;
}

// Announces a body far past any bound and holds it back: only a reader that refuses it from its
// length alone ends before the server gives up.
Reply announcedAndHeld() {
    Reply reply = withLength(1u << 20);
    reply.truncateAfter = 0;
    reply.stallSeconds = 120;
    return reply;
}

}  // namespace

class UrlBodyLimitTest : public ManualClockTest {
protected:
    LoopbackServer server;
};

TEST_F(UrlBodyLimitTest, ABodyPastTheBoundEndsTheLoadUnread) {
    // Without end: the server gives up only after this many bytes.
    constexpr std::size_t kEndless = std::size_t{256} << 20;
    struct Row {
        const char* name;
        Reply reply;
        std::optional<std::size_t> arrives;  // none: refused
    };
    const std::vector<Row> rows = {
        {"a length of exactly the bound", withLength(kBound), kBound},
        {"a length a byte past the bound", withLength(kBound + 1), std::nullopt},
        {"a length past the bound, its body held back", announcedAndHeld(), std::nullopt},
        {"chunks of exactly the bound", chunked(kBound), kBound},
        {"chunks a byte past the bound", chunked(kBound + 1), std::nullopt},
        {"chunks without end", chunked(kEndless), std::nullopt},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const std::string path = "/body-" + std::to_string(i);
        server.route("GET", path, [reply = rows[i].reply](const qvtest::ReceivedRequest&) { return reply; });
        const auto result = loadBounded(server.url(path));
        ASSERT_TRUE(result.finished);
        if (rows[i].arrives) {
            EXPECT_FALSE(result.error);
            EXPECT_EQ(result.data.size(), *rows[i].arrives);
            continue;
        }
        EXPECT_EQ(result.error.value_or(fnd::Error()).code, fnd::kUrlErrorDataLengthExceedsMaximum);
        EXPECT_TRUE(result.data.empty());
    }
    // The endless body was left after what the sockets between hold.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{64} << 20);
}
