/*
 * Runs fnd::FileDownload against a loopback HTTP server and checks the bytes on disk, the requests
 * that arrived and the reported error. The partial file carries the state: its size decides where
 * a request resumes, and it either moves to a destination or stays in place when none is given.
 * Most tests go through the fixture's download(), which starts a transfer without retries and
 * waits for its completion callback; the two retry tests call start directly to set a timeout and
 * a retry count. The last two tests pass limits, one on the size of an answer and one on the disk
 * space left free.
 */
#include "platform/foundation/net/FileDownload.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <atomic>
#include <fstream>
#include <sstream>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

namespace {

// A file that can't be opened gives "", so a missing download compares unequal to movie() instead
// of throwing.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a download looks at its size.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A missing file counts as 0 bytes. The free-space query below relies on this, since it can be
// asked before the partial file exists.
std::uint64_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// 50000 bytes of the alphabet repeated. Neighbouring bytes differ, so a resume at a wrong offset
// shows as different contents: offset 20000 must continue with 'g', because 20000 % 26 is 6.
std::string movie() {
    std::string data;
    for (int i = 0; i < 50000; ++i) data += static_cast<char>('a' + i % 26);
    return data;
}

}  // namespace

class FileDownloadTest : public AppFolderTest {
protected:
    void SetUp() override {
        server.route("GET", "/movie", [](const ReceivedRequest&) {
            Reply reply = Reply::text(movie());
            reply.contentType = "video/mp2t";
            return reply;
        });
        // Sends the same bytes as /movie, but a request with a Range still gets the whole body
        // with status 200.
        server.route("GET", "/stubborn", [](const ReceivedRequest&) {
            Reply reply = Reply::text(movie());
            reply.ignoreRange = true;
            return reply;
        });
    }

    // What the callbacks reported. done stays false if the wait ran out, and an empty error then
    // says nothing about success. progress keeps the (written, expected) pairs in the order they
    // came.
    struct Outcome {
        bool done = false;
        std::optional<fnd::Error> error;
        fnd::UrlResponse response;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    };

    // Makes one attempt and returns what it reported. Without a destination the finished bytes
    // stay at partial, where the resume tests read them.
    Outcome download(const std::string& path, const std::filesystem::path& partial, const std::filesystem::path& destination = {},
                     fnd::FileDownload::Limits limits = {}) {
        Outcome outcome;
        // The callbacks write into the local outcome by reference, so the wait below has to come
        // before the return. The 0 is the number of retries.
        auto task = fnd::FileDownload::start(
            qvtest::requestFor(server.url(path)), partial, destination,
            [&](std::int64_t written, std::int64_t expected) { outcome.progress.emplace_back(written, expected); },
            [&](const fnd::UrlResponse& response, const std::optional<fnd::Error>& error) {
                outcome.done = true;
                outcome.error = error;
                outcome.response = response;
            },
            0, nullptr, std::move(limits));
        qvtest::runUntil([&] { return outcome.done; }, 10);
        return outcome;
    }

    // Built anew for each test, so lastRequest() and requests() see only that test's traffic.
    LoopbackServer server;
};

TEST_F(FileDownloadTest, DownloadsWholeAndMovesToTheDestination) {
    const auto partial = home() / "tmp/movie.part";
    const auto destination = home() / "Documents/videos/movie.ts";
    const auto outcome = download("/movie", partial, destination);
    ASSERT_TRUE(outcome.done);
    ASSERT_FALSE(outcome.error);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 50000-byte strings on a
    // failure.
    EXPECT_TRUE(contents(destination) == movie());
    EXPECT_FALSE(std::filesystem::exists(partial));
    // With no partial file there is nothing to resume, so the request must ask for the whole file.
    EXPECT_FALSE(server.lastRequest()->hasHeader("Range"));
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back(), (std::pair<std::int64_t, std::int64_t>{50000, 50000}));
}

TEST_F(FileDownloadTest, ResumesFromThePartialFileWhenTheServerAnswers206) {
    const auto partial = home() / "movie.part";
    write(partial, movie().substr(0, 20000));
    const auto outcome = download("/movie", partial);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.response.statusCode, 206);
    EXPECT_EQ(server.lastRequest()->header("Range"), "bytes=20000-");
    EXPECT_TRUE(contents(partial) == movie());
    ASSERT_FALSE(outcome.progress.empty());
    // Progress counts the bytes already on disk. Only 30000 bytes travel here, yet the first
    // report is above 20000 and the last is 50000 of 50000.
    EXPECT_GT(outcome.progress.front().first, 20000);
    EXPECT_EQ(outcome.progress.back(), (std::pair<std::int64_t, std::int64_t>{50000, 50000}));
}

TEST_F(FileDownloadTest, RestartsTheFileWhenTheServerIgnoresTheRange) {
    const auto partial = home() / "movie.part";
    // The filler differs from the movie, so keeping it would show: appending the 200 answer would
    // leave 70000 bytes that begin with '#'.
    write(partial, std::string(20000, '#'));
    const auto outcome = download("/stubborn", partial);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.response.statusCode, 200);
    EXPECT_TRUE(contents(partial) == movie());  // never appended to the stale bytes
}

// A file that already holds all 50000 bytes leaves nothing to ask for, as the last valid offset is
// 49999. The server answers 416, and the download reports that as success with the file untouched.
TEST_F(FileDownloadTest, AWholeFileAnswered416IsDone) {
    const auto partial = home() / "movie.part";
    write(partial, movie());
    const auto outcome = download("/movie", partial);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.response.statusCode, 416);
    EXPECT_TRUE(contents(partial) == movie());
}

// The 404 body must not reach the partial file, or a later resume would continue after bytes of an
// error page. The status is handed on in userInfo.
TEST_F(FileDownloadTest, AnErrorStatusLeavesThePartialFileAlone) {
    const auto partial = home() / "movie.part";
    write(partial, "kept");
    const auto outcome = download("/nothing-here", partial);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, fnd::kUrlErrorBadServerResponse);
    EXPECT_EQ(outcome.error->userInfo["statusCode"], 404);
    EXPECT_EQ(contents(partial), "kept");
}

// Each attempt that times out uses up one retry, so a case succeeds when slowAnswers is no greater
// than retries.
TEST_F(FileDownloadTest, TimedOutAttemptsAreMadeAgainUpToTheRetries) {
    struct Case {
        int retries;
        int slowAnswers;
        bool succeeds;
    };
    for (const Case c : {Case{2, 2, true}, Case{2, 3, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.retries << " retries, " << c.slowAnswers << " slow answers");
        // Shared with the route's handler, which the server keeps after this round of the loop has
        // ended.
        auto answered = std::make_shared<std::atomic<int>>(0);
        // Each case has its own path, and with it its own route and files, so a late answer or
        // leftover partial file from one case can't affect the next.
        const std::string path = "/slow-" + std::to_string(c.retries) + "-" + std::to_string(c.slowAnswers);
        server.route("GET", path, [answered, slow = c.slowAnswers](const ReceivedRequest&) {
            Reply reply = Reply::text(movie());
            // The first `slow` answers wait 1 s, well past the 0.3 s timeout set below; later ones
            // come at once.
            if ((*answered)++ < slow) reply.delaySeconds = 1.0;
            return reply;
        });
        bool done = false;
        std::optional<fnd::Error> failure;
        auto request = qvtest::requestFor(server.url(path));
        request.timeoutInterval = 0.3;
        const auto partial = home() / (path.substr(1) + ".part");
        const auto destination = home() / (path.substr(1) + ".ts");
        fnd::FileDownload::start(
            request, partial, destination, nullptr,
            [&](const fnd::UrlResponse&, const std::optional<fnd::Error>& error) {
                done = true;
                failure = error;
            },
            c.retries);
        ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
        EXPECT_EQ(!failure.has_value(), c.succeeds);
        if (failure) EXPECT_EQ(failure->code, fnd::kUrlErrorTimedOut);
        // One first attempt plus the retries used. With 2 retries, 2 slow answers give 3 requests
        // and the third succeeds; 3 slow answers also give 3 requests, all timed out. With no
        // retries there is just 1.
        EXPECT_EQ(answered->load(), std::min(c.slowAnswers, c.retries) + 1);
        if (c.succeeds) EXPECT_EQ(contents(destination), movie());
    }
}

// The first answer sends 10007 bytes and then stalls for 2 s, longer than the 0.5 s timeout. The
// one retry must resume at exactly that byte.
TEST_F(FileDownloadTest, ARetryAfterAStallMidBodyContinuesAfterEveryByteWritten) {
    auto answered = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/stalling", [answered](const ReceivedRequest&) {
        Reply reply = Reply::text(movie());
        if ((*answered)++ == 0) {
            // An odd count is no multiple of an even buffer size, so bytes still held in a buffer
            // when the attempt ends would show up as a smaller offset in the retry's Range.
            reply.truncateAfter = 10007;
            reply.stallSeconds = 2.0;
        }
        return reply;
    });
    bool done = false;
    std::optional<fnd::Error> failure;
    auto request = qvtest::requestFor(server.url("/stalling"));
    request.timeoutInterval = 0.5;
    const auto destination = home() / "stalling.ts";
    fnd::FileDownload::start(
        request, home() / "stalling.part", destination, nullptr,
        [&](const fnd::UrlResponse&, const std::optional<fnd::Error>& error) {
            done = true;
            failure = error;
        },
        1);
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    EXPECT_FALSE(failure);
    EXPECT_EQ(answered->load(), 2);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=10007-");
    EXPECT_EQ(contents(destination), movie());
}

// An answer may bring no more than it announced, nor more than the bound when it announces
// nothing: past either the download fails with -1103 and its partial file goes.
TEST_F(FileDownloadTest, AnAnswerStopsAtItsAnnouncedSizeOrTheBound) {
    constexpr std::int64_t kBound = 100000;
    server.route("GET", "/zeros.gz", [](const ReceivedRequest&) {
        // Zeros compress by roughly 1000 to 1, so the announced length is around 10 kB, far below
        // kBound. It is therefore the announced size that the decoded bytes pass first.
        Reply reply = Reply::text(std::string(10 * 1000 * 1000, '\0'));
        reply.encoding = Reply::Encoding::Gzip;  // announces its compressed length
        return reply;
    });
    // Builds a handler for a chunked answer, which announces no length and so leaves only the
    // bound to stop it. The size is captured by value because the handler outlives this call.
    const auto endless = [](std::size_t bytes) {
        return [bytes](const ReceivedRequest&) {
            Reply reply;
            reply.chunkedUpTo = bytes;
            return reply;
        };
    };
    // The bound itself is allowed: 100000 bytes pass and 100001 fail.
    server.route("GET", "/at-the-bound", endless(kBound));
    server.route("GET", "/past-the-bound", endless(kBound + 1));
    server.route("GET", "/endless", endless(std::size_t(1) << 40));
    // An empty failure means that the download must succeed.
    struct Case {
        const char* path;
        std::optional<long> failure;
        const char* reason;
    } cases[] = {
        {"/zeros.gz", fnd::kUrlErrorDataLengthExceedsMaximum, "longer than announced"},
        {"/at-the-bound", std::nullopt, ""},
        {"/past-the-bound", fnd::kUrlErrorDataLengthExceedsMaximum, "past the download limit"},
        {"/endless", fnd::kUrlErrorDataLengthExceedsMaximum, "past the download limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The + 1 skips the leading slash. With it the name would be an absolute path, and
        // operator/ would drop the home folder in front of it.
        const auto partial = home() / "tmp" / (std::string(c.path + 1) + ".part");
        const auto outcome = download(c.path, partial, {}, {.maxBytes = kBound});
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.error.has_value(), c.failure.has_value());
        if (!c.failure) {
            EXPECT_EQ(std::filesystem::file_size(partial), std::uintmax_t(kBound));
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, *c.failure);
        EXPECT_EQ(outcome.error->userInfo.value("NSLocalizedFailureReason", ""), c.reason);
        EXPECT_FALSE(std::filesystem::exists(partial)) << "what came is not the file";
        // Bytes that would cross the bound must not be reported as written either.
        if (!outcome.progress.empty()) EXPECT_LE(outcome.progress.back().first, kBound);
    }
    // The server can send more than the client accepts, because socket buffers fill ahead of it.
    // 64 MiB leaves room for that and is still tiny beside the 1 TiB on offer.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t(64) << 20) << "the endless answer was left early";
}

// The disk keeps its margin free: a file that would eat into it fails with -3003 and keeps what
// it wrote for a later resume. The free space comes from the query the download is given.
TEST_F(FileDownloadTest, ADownloadLeavesTheMarginFreeOnTheDisk) {
    static constexpr std::uint64_t kMargin = 1 << 20;
    static constexpr std::size_t kMovie = 50000;
    server.route("GET", "/unannounced", [](const ReceivedRequest&) {
        Reply reply;
        reply.chunkedUpTo = kMovie;
        return reply;
    });
    // The limit is exact to the byte: with a margin of 1048576, 1098576 bytes free fit the
    // 50000-byte file and 1098575 do not. Each amount is tried with a length announced and
    // without.
    struct Case {
        const char* path;
        std::uint64_t free;
        bool fits;
    } cases[] = {
        {"/movie", kMargin + kMovie, true},
        {"/movie", kMargin + kMovie - 1, false},
        {"/unannounced", kMargin + kMovie, true},
        {"/unannounced", kMargin + kMovie - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " with " << c.free << " bytes free");
        const auto partial = home() / "tmp" / "space.part";
        // The cases share one path, so bytes kept by a failed case would otherwise be resumed by
        // the next.
        std::filesystem::remove(partial);
        std::vector<std::filesystem::path> asked;
        // A disk with c.free bytes free before the download: what the file holds is taken from it.
        fnd::FileDownload::Limits limits{.freeSpaceMargin = kMargin,
                                         .freeSpace = [&, free = c.free](const std::filesystem::path& path) {
                                             asked.push_back(path);
                                             // The answer shrinks as the file grows. On the disk
                                             // that just fits, 20000 bytes written leave 1078576
                                             // free, which is the margin plus the 30000 still to
                                             // come.
                                             return std::optional<std::uint64_t>(free - sizeOf(partial));
                                         }};
        const auto outcome = download(c.path, partial, {}, limits);
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(asked.empty());
        if (c.fits) {
            EXPECT_FALSE(outcome.error);
            EXPECT_EQ(sizeOf(partial), kMovie);
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, fnd::kUrlErrorCannotWriteToFile);
        EXPECT_EQ(outcome.error->userInfo.value("NSLocalizedFailureReason", ""), "not enough free space");
        EXPECT_LT(sizeOf(partial), kMovie);
        // Without an announced length the shortage shows only while writing, so some bytes must
        // have reached the file. For /movie the test also accepts an empty or absent one.
        if (std::string(c.path) == "/unannounced") EXPECT_GT(sizeOf(partial), 0u) << "what was written is kept";
    }
}
