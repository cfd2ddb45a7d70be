/*
 * Runs real downloads against a loopback server and checks the messages a session sends to its
 * delegate. The recorder turns each message into a line of text on the delegate's thread, while
 * the test thread waits for a closing line and then reads a copy. From these lines the tests check
 * the order of messages, error codes, resuming from a partial file and the hook for background
 * events. The last test checks which temporary files the cleanup removes.
 */
#include "platform/foundation/net/BackgroundDownloadSession.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

namespace {

// Byte i is 'a' + i % 26, so byte 1000 is 'm' (1000 % 26 is 12), and a resumed download joined at
// the wrong place shows up in the comparison.
std::string body() {
    std::string data;
    for (int i = 0; i < 200000; ++i) data += static_cast<char>('a' + i % 26);
    return data;
}

// Records every message as a line, with whether it came on the main thread.
class Recorder : public fnd::BackgroundDownloadDelegate {
public:
    explicit Recorder(std::thread::id main) : main_(main) {}
    void urlSessionDownloadTaskDidWriteData(fnd::BackgroundDownloadSession&, fnd::BackgroundDownloadTask&, std::int64_t,
                                            std::int64_t total, std::int64_t expected) override {
        add("write " + std::to_string(total) + "/" + std::to_string(expected));
    }
    void urlSessionDownloadTaskDidFinishDownloadingToURL(fnd::BackgroundDownloadSession&, fnd::BackgroundDownloadTask&,
                                                         const std::filesystem::path& location) override {
        // The file has to be read within this call, since it is gone once the message returns.
        std::ifstream in(location, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Stored without the lock, so it must come before add: the lock taken there makes the text
        // visible to a thread that has seen the "finish" line.
        finished = text.str();
        add("finish");
    }
    void urlSessionDownloadTaskDidResumeAtOffset(fnd::BackgroundDownloadSession&, fnd::BackgroundDownloadTask&,
                                                 std::int64_t offset, std::int64_t) override {
        add("resume " + std::to_string(offset));
    }
    void urlSessionTaskDidCompleteWithError(fnd::BackgroundDownloadSession&, fnd::BackgroundDownloadTask&,
                                            const std::optional<fnd::Error>& error) override {
        add(error ? "complete " + std::to_string(error->code) : std::string("complete"));
    }
    void urlSessionDidFinishEventsForBackgroundURLSession(fnd::BackgroundDownloadSession&) override {
        add("events done");
    }
    // Returns a copy taken under the lock, so the caller can walk it while further messages
    // arrive.
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    // Looks at the last line only. "complete" counts with or without a code after it, since rfind
    // with position 0 tests just the start; "finish" does not count, because a completion still
    // follows it.
    bool ended() const {
        const auto all = lines();
        return !all.empty() && (all.back().rfind("complete", 0) == 0 || all.back() == "events done");
    }
    bool onMainThread = false;
    std::string finished;

private:
    void add(std::string line) {
        const std::lock_guard lock(mutex_);
        // Once set, the flag stays set, so a single message on the main thread is enough to fail
        // the check.
        if (std::this_thread::get_id() == main_) onMainThread = true;
        lines_.push_back(std::move(line));
    }
    std::thread::id main_;
    // Mutable so that the const method lines can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class BackgroundDownloadSessionTest : public AppFolderTest {
protected:
    void SetUp() override {
        server.route("GET", "/file", [](const ReceivedRequest&) {
            Reply reply = Reply::text(body());
            reply.contentType = "video/mp4";
            return reply;
        });
        // The delay holds the reply back long enough for a test to cancel before any data has
        // come.
        server.route("GET", "/slow", [](const ReceivedRequest&) {
            Reply reply = Reply::text(body());
            reply.delaySeconds = 5;
            return reply;
        });
    }
    // The hook belongs to the class and outlives a test. Left in place, the lambda set below would
    // be called later with references to local variables that no longer exist.
    void TearDown() override { fnd::BackgroundDownloadSession::setBackgroundEventsHook(nullptr); }

    // Drains the delegate queues before each look, so that messages already waiting there are
    // recorded before the last line is judged.
    bool waitForEnd(const Recorder& recorder) {
        return qvtest::runUntil([&] {
            fnd::BackgroundDownloadSession::waitForDelegateQueuesForTesting();
            return recorder.ended();
        });
    }

    LoopbackServer server;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(std::this_thread::get_id());
};

}  // namespace

TEST_F(BackgroundDownloadSessionTest, MessagesComeInOrderOnTheDelegateQueue) {
    const auto session = fnd::BackgroundDownloadSession::create("com.quorvex.20261213100000", recorder);
    const auto task = session->downloadTaskWithRequest(qvtest::requestFor(server.url("/file")));
    task->resume();
    ASSERT_TRUE(waitForEnd(*recorder));
    const auto lines = recorder->lines();
    // Guards the indexing from the end below. The number of write lines is not fixed, so only the
    // last three lines have known positions.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "finish");
    EXPECT_EQ(lines.back(), "complete");
    EXPECT_EQ(lines[lines.size() - 3], "write 200000/200000");
    // Everything before "finish" and "complete" must be progress; i + 2 leaves out those two lines
    // and avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("write ", 0), 0u) << lines[i];
    EXPECT_EQ(recorder->finished, body());
    EXPECT_FALSE(recorder->onMainThread);
    // The temporary file lives only during the finished message.
    EXPECT_TRUE(std::filesystem::is_empty(fnd::AppFolders::temporary()) ||
                std::none_of(std::filesystem::directory_iterator(fnd::AppFolders::temporary()),
                             std::filesystem::directory_iterator(),
                             [](const auto& entry) { return entry.path().filename().string().rfind("download-", 0) == 0; }));
}

TEST_F(BackgroundDownloadSessionTest, FailuresAndCancelsEndWithTheirCodes) {
    const auto session = fnd::BackgroundDownloadSession::create("com.quorvex.x", recorder);
    const auto missing = session->downloadTaskWithRequest(qvtest::requestFor(server.url("/none")));
    missing->resume();
    ASSERT_TRUE(waitForEnd(*recorder));
    EXPECT_EQ(recorder->lines().back(), "complete " + std::to_string(fnd::kUrlErrorBadServerResponse));
    // Needs a fresh recorder: the first has already ended, so waiting on it would return at once.
    const auto second = std::make_shared<Recorder>(std::this_thread::get_id());
    const auto other = fnd::BackgroundDownloadSession::create("com.quorvex.y", second);
    const auto slow = other->downloadTaskWithRequest(qvtest::requestFor(server.url("/slow")));
    slow->resume();
    slow->cancel();
    ASSERT_TRUE(waitForEnd(*second));
    // The whole list is compared, which also shows that no progress or finish message came before
    // the cancellation.
    EXPECT_EQ(second->lines(), std::vector<std::string>{"complete -999"});
}

TEST_F(BackgroundDownloadSessionTest, ResumeDataContinuesFromThePartialFile) {
    // Nothing received yet: there is nothing to resume from.
    const auto session = fnd::BackgroundDownloadSession::create("com.quorvex.r", recorder);
    const auto slow = session->downloadTaskWithRequest(qvtest::requestFor(server.url("/slow")));
    slow->resume();
    // Starts empty to tell a callback that never ran from one that was given an empty text; the
    // check for "" below fails in the first case.
    std::optional<std::string> produced;
    slow->cancelByProducingResumeData([&](const std::string& data) { produced = data; });
    ASSERT_TRUE(waitForEnd(*recorder));
    EXPECT_EQ(produced, "");
    EXPECT_EQ(recorder->lines().back(), "complete -999");
    // Data naming a partial file continues after its last byte.
    const auto partial = home() / "partial.tmp";
    // The stream is a temporary, so the 1000 bytes are flushed and the file closed at the end of
    // this statement, before the session opens it.
    std::ofstream(partial, std::ios::binary) << body().substr(0, 1000);
    // Resume data is JSON text holding the address and the path of the partial file; the offset is
    // not stored in it and follows from the file's size.
    const std::string resumeData = fnd::Json{{"url", server.url("/file")}, {"partial", partial.string()}}.dump();
    const auto resumed = std::make_shared<Recorder>(std::this_thread::get_id());
    const auto again = fnd::BackgroundDownloadSession::create("com.quorvex.r2", resumed);
    again->downloadTaskWithResumeData(resumeData)->resume();
    ASSERT_TRUE(waitForEnd(*resumed));
    EXPECT_EQ(resumed->lines().front(), "resume 1000");
    // The full 200000 bytes are expected, not just the 199000 that follow the partial file.
    EXPECT_EQ(resumed->finished, body());
    // Offsets count from zero, so 1000 bytes on disk mean that byte 1000 is the next one needed.
    EXPECT_EQ(server.lastRequest("/file")->header("Range"), "bytes=1000-");
}

TEST_F(BackgroundDownloadSessionTest, ATaskEndingInTheBackgroundCallsTheApplicationFirst) {
    std::vector<std::string> order;
    std::function<void()> kept;
    // The hook captures locals by reference, so they must live until the download has ended. The
    // completion is moved out because the test looks at it after the hook has returned.
    fnd::BackgroundDownloadSession::setBackgroundEventsHook(
        [&](const std::string& identifier, std::function<void()> completion) {
            order.push_back("application " + identifier);
            kept = std::move(completion);
            return true;
        });
    const auto session = fnd::BackgroundDownloadSession::create("com.quorvex.bg", recorder);
    session->downloadTaskWithRequest(qvtest::requestFor(server.url("/file")))->resume();
    ASSERT_TRUE(waitForEnd(*recorder));
    // Comparing the whole list also shows that the hook ran exactly once, with the identifier of
    // the session.
    EXPECT_EQ(order, std::vector<std::string>{"application com.quorvex.bg"});
    EXPECT_TRUE(kept);
    const auto lines = recorder->lines();
    // "events done" follows the completion of the task, so a delegate can finish its work on the
    // task first.
    EXPECT_EQ(lines[lines.size() - 2], "complete");
    EXPECT_EQ(lines.back(), "events done");
}

// A leftover is recognised by its "download-" start together with its ".tmp" ending. Each of the
// two surviving files has just one of these, so a check of only one would delete a file that
// belongs to something else.
TEST_F(BackgroundDownloadSessionTest, LeftoverTemporaryFilesOfAnEarlierRunAreRemoved) {
    const auto temporary = fnd::AppFolders::temporary();
    std::ofstream(temporary / "download-com.quorvex.20261213080000-3.tmp") << "partial";
    std::ofstream(temporary / "download-notes.txt") << "other";
    std::ofstream(temporary / "kept.tmp") << "other";
    fnd::BackgroundDownloadSession::removeLeftoverFiles();
    EXPECT_FALSE(std::filesystem::exists(temporary / "download-com.quorvex.20261213080000-3.tmp"));
    EXPECT_TRUE(std::filesystem::exists(temporary / "download-notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(temporary / "kept.tmp"));
}
