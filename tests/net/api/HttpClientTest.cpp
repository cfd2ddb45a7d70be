/*
 * Runs HttpClient against loopback servers and checks the states it reports, the request that goes
 * out, and the response or error it holds afterwards. The fixture's run() builds a client for a
 * method number, points it at a base address, starts it and gathers states until the final one,
 * leaving the client in `last`. In the recorded lists 0 is a start, 1 success and 2 failure; a
 * second 0 means that the request was started again on another host. Methods 1 to 5 are used here
 * as GET, form POST, multipart POST, download to a file and PUT.
 */
#include "net/HttpClient.h"

#include "core/AppConfig.h"
#include "core/KRTOnlyCara.h"
#include "net/QVAccount.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlTask.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/ByteLimitReplies.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

// A reply or new-topic screen's parameter object with two pictures.
class PictureParam : public HttpClientParam {
public:
    bool paramLegal() const override { return true; }
    // Gives two parts under the same field name, with contents "p0" and "p1" and file names
    // imgS0.jpg and imgS1.jpg, so a test can tell the parts apart and check their order.
    std::vector<HttpClientUploadParam> uploadArray() const override {
        std::vector<HttpClientUploadParam> parts;
        for (int index = 0; index < 2; ++index) {
            // The cast is needed: '0' + index is an int, and narrowing it inside the braces would
            // not compile.
            parts.push_back({fnd::Bytes{'p', static_cast<std::uint8_t>('0' + index)}, "post_pic[]",
                             "imgS" + std::to_string(index) + ".jpg", "image/jpg,image/gif,image/png,image/jpeg"});
        }
        return parts;
    }
    // Tells the client which optional operations this object answers; here that is only the upload
    // list.
    bool responds(Op op) const override { return op == Op::UploadArray; }
};

class HttpClientTest : public ::testing::Test {
protected:
    // Starts a request on `base` and collects every state until the final one.
    std::vector<int> run(std::int32_t method, const std::string& base, const std::string& path,
                         const fnd::Json& params = fnd::Json::object(), std::shared_ptr<HttpClientParam> param = {}) {
        std::vector<int> states;
        // The callback refers to this local list, which is one more reason to wait for the loads
        // before returning.
        const auto record = [&states](int state, HttpClient&) { states.push_back(state); };
        last = param ? HttpClient::httpClient(method, path, param, params, nullptr, record)
                     : HttpClient::httpClient(method, path, params, nullptr, record);
        // The address has to be replaced before the start, so that the request goes to the test's
        // server.
        last->data.setMainUrl(base);
        last->startAsynchronous();
        // A failover adds another start state, so the wait looks at the latest state and goes on
        // until that is no longer a start.
        EXPECT_TRUE(qvtest::runUntil([&] { return !states.empty() && states.back() != HttpClient::kStateStart; }));
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());  // a second final call would come before this
        return states;
    }

    static void useFallback(const LoopbackServer& server) {
        std::ofstream(fnd::AppFolders::library() / "service-keys.json")
            << R"({"postFallbackAddress": "127.0.0.1:)" << server.port() << R"("})";
    }

    // Holds the client of the latest run so that its response or error can be read afterwards; the
    // next run replaces it.
    std::shared_ptr<HttpClient> last;
    LoopbackServer server;
};

TEST_F(HttpClientTest, GetCarriesTheCommonParametersInTheQuery) {
    server.route("GET", "/forum/thread_list", [](const auto&) { return Reply::json(R"({"list":[]})"); });
    EXPECT_EQ(run(1, server.origin(), "/forum/thread_list", {{"fid", 3}}), (std::vector<int>{0, 1}));
    auto sent = server.lastRequest("/forum/thread_list");
    for (const char* key : {"fid", "appname", "_platform", "version_code", "udid"}) EXPECT_TRUE(sent->params.count(key)) << key;
    // No sport has been chosen yet, so the parameter is left out and not sent with an empty value.
    EXPECT_FALSE(sent->params.count("_only_care"));
    EXPECT_EQ(sent->param("udid"), QVAccount::sharedInstance().udid());
    EXPECT_EQ(last->response.response, fnd::Json::parse(R"({"list":[]})"));

    // The choice is stored here as the text "1", and it goes out as 2.
    fnd::UserDefaults::standard().setObject("1", KRTOnlyCara::kSelectedKey);
    // The path brings its own query, so the parameters must be joined to it: page from the path
    // and fid from the dictionary both arrive.
    run(1, server.origin(), "/forum/thread_list?page=2", {{"fid", 3}});
    sent = server.lastRequest("/forum/thread_list");
    EXPECT_EQ(sent->param("_only_care"), "2");
    EXPECT_EQ(sent->param("page"), "2");
    EXPECT_EQ(sent->param("fid"), "3");

    // Tags count up by one per client, even for clients that are never started. A request can be
    // cancelled by its tag, so two clients must not share one.
    const auto first = HttpClient::httpClient(1, "/", fnd::Json::object(), nullptr, {});
    const auto second = HttpClient::httpClient(1, "/", fnd::Json::object(), nullptr, {});
    EXPECT_EQ(second->tag(), first->tag() + 1);
}

TEST_F(HttpClientTest, PostAndMultipartSendTheirParametersInTheBody) {
    server.route("POST", "/forum/post", [](const auto&) { return Reply::json("{}"); });
    // The "&" inside the value must be escaped, or the server would split it into two parameters.
    run(2, server.origin(), "/forum/post", {{"text", "a&b"}});
    auto sent = server.lastRequest("/forum/post");
    EXPECT_EQ(sent->param("text"), "a&b");
    // Position 0 means that the body starts with this text, so the caller's parameters come before
    // the common ones.
    EXPECT_EQ(sent->body.find("text=a%26b&appname=quorvex"), 0u);

    EXPECT_EQ(run(3, server.origin(), "/forum/post", {{"tid", 7}}, std::make_shared<PictureParam>()),
              (std::vector<int>{0, 1}));
    sent = server.lastRequest("/forum/post");
    // The plain parameters travel as fields beside the files in the same multipart body.
    EXPECT_EQ(sent->param("tid"), "7");
    ASSERT_EQ(sent->files.size(), 2u);
    EXPECT_EQ(sent->files[0].name, "post_pic[]");
    EXPECT_EQ(sent->files[0].fileName, "imgS0.jpg");
    EXPECT_EQ(sent->files[1].fileName, "imgS1.jpg");
    EXPECT_EQ(sent->files[1].content, "p1");
}

TEST_F(HttpClientTest, EveryRequestEndsWithExactlyOneFinalCall) {
    struct Case {
        Reply reply;
        std::vector<int> states;
        std::string message;
    };
    // An array or an object counts as an answer. An empty body, a bare number and broken JSON
    // fail, and so does valid JSON sent with status 404 or with the type text/css.
    const std::vector<Case> cases{
        {Reply::json(R"([{"a":1}])"), {0, 1}, ""},
        {Reply::json(""), {0, 2}, "未知错误"},
        {Reply::json("5"), {0, 2}, "未知错误"},
        {Reply::json("{broken"), {0, 2}, "未知错误"},
        {Reply::json("{}", 404), {0, 2}, "未知错误"},
        {Reply{200, "{}", "text/css"}, {0, 2}, "未知错误"},
    };
    for (const auto& item : cases) {
        // The same path is registered again for each row, and the run that follows must get this
        // row's reply.
        server.route("GET", "/x", [reply = item.reply](const auto&) { return reply; });
        EXPECT_EQ(run(1, server.origin(), "/x"), item.states) << item.reply.body;
        if (item.states.back() == 2) {
            ASSERT_TRUE(last->requestHTTPError);
            EXPECT_EQ(HttpClient::disposeMessage(last->requestHTTPError->localizedDescription), item.message);
        }
    }
}

// Every answer is bounded as it is decoded (fnd::kDefaultMaximumBodyBytes): one that decodes to
// the bound is read; a small gzip that decodes past it, or a body without end, fails with -1103
// once it passes the bound.
TEST_F(HttpClientTest, AnswersAreBoundedAfterTheyAreDecoded) {
    constexpr std::size_t kBound = fnd::kDefaultMaximumBodyBytes;
    const auto rows = qvtest::decodedByteLimitReplies(kBound);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const std::string path = "/bounded-" + std::to_string(i);
        server.route("GET", path, [reply = rows[i].reply](const auto&) { return reply; });
        if (rows[i].withinLimit) {
            EXPECT_EQ(run(1, server.origin(), path), (std::vector<int>{0, 1}));
            // The body that exactly fills the bound still parses, here to an empty array.
            EXPECT_EQ(last->response.response, fnd::Json::array());
        } else {
            // One start and one failure: passing the bound does not send the request to another
            // host.
            EXPECT_EQ(run(1, server.origin(), path), (std::vector<int>{0, 2}));
            ASSERT_TRUE(last->requestHTTPError);
            EXPECT_EQ(last->requestHTTPError->code, fnd::kUrlErrorDataLengthExceedsMaximum);
            EXPECT_NE(last->requestHTTPError->localizedDescription.find("exceeds maximum size"), std::string::npos);
        }
    }
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{64} << 20);
}

TEST_F(HttpClientTest, DisposeMessageNamesTimeOutAndUnknownHost) {
    EXPECT_EQ(HttpClient::disposeMessage(fnd::urlErrorDescription(fnd::kUrlErrorTimedOut)), "请求超时");
    // The time-out text is found anywhere in the message and the words around it are dropped.
    EXPECT_EQ(HttpClient::disposeMessage("网络 请求超时 了"), "请求超时");
    EXPECT_EQ(HttpClient::disposeMessage(fnd::urlErrorDescription(fnd::kUrlErrorCannotFindHost)),
              "未能找到使用指定主机名的服务器");
    // The English sentence is not recognised and falls to the general text, so the match depends
    // on the wording and not on the error code.
    EXPECT_EQ(HttpClient::disposeMessage("The request timed out."), "未知错误");
}

TEST_F(HttpClientTest, MainDomainFailsOverToBackupThenFallback) {
    LoopbackServer backup;
    LoopbackServer fallback;
    useFallback(fallback);
    server.route("GET", "/x", [](const auto&) { return Reply::json("{}", 500); });
    backup.route("GET", "/x", [](const auto&) { return Reply::json("{}", 503); });
    fallback.route("GET", "/x", [](const auto&) { return Reply::json(R"({"ok":1})"); });
    // Makes the fixture's server the main domain. Only a request to that domain is started again
    // elsewhere after a failure.
    AppConfig::sharedManager().setUrlDomain(server.origin());

    // With no backup address set, the 500 from the main domain leads straight to the fallback:
    // start, second start, success.
    EXPECT_EQ(run(1, server.origin(), "/x"), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(fallback.requestCount(), 1u);

    AppConfig::sharedManager().bakMainURL = backup.origin();
    // The backup lies off the main domain, so its failure is final.
    EXPECT_EQ(run(1, server.origin(), "/x"), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(backup.requestCount(), 1u);
    // Still the one request from the first run: once a backup is set it takes the second try, and
    // the fallback is not asked after it.
    EXPECT_EQ(fallback.requestCount(), 1u);

    // This server is not the main domain, so its 500 ends the request without a second start.
    LoopbackServer forum;
    forum.route("GET", "/x", [](const auto&) { return Reply::json("{}", 500); });
    EXPECT_EQ(run(1, forum.origin(), "/x"), (std::vector<int>{0, 2}));
}

TEST_F(HttpClientTest, CancelledRequestGetsNoFurtherCall) {
    server.route("GET", "/slow", [](const auto&) {
        Reply reply = Reply::json("{}");
        reply.delaySeconds = 0.3;
        return reply;
    });
    std::vector<int> states;
    const auto client = HttpClient::httpClient(1, "/slow", fnd::Json::object(), nullptr,
                                               [&states](int state, HttpClient&) { states.push_back(state); });
    client->data.setMainUrl(server.origin());
    client->startAsynchronous();
    // Cancelling goes by tag and not through the client object. The start had been reported before
    // this call, so the list must stay at that single 0 even though the server answers later.
    HttpClient::clearDelegatesAndCancel(client->tag());
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());  // the cancelled transfer has ended
    EXPECT_EQ(states, (std::vector<int>{0}));
}

// A download screen's parameter object: the file goes to `path`.
class DownloadParam : public HttpClientParam {
public:
    explicit DownloadParam(std::string path) : path_(std::move(path)) {}
    bool paramLegal() const override { return true; }
    std::string downPath() const override { return path_; }
    // The client asks for a target path only because this names DownPath as answered.
    bool responds(Op op) const override { return op == Op::DownPath; }

private:
    std::string path_;
};

TEST_F(HttpClientTest, DownloadIsWrittenToItsPathWithProgress) {
    // Large enough that the body may arrive in several pieces, which gives the progress checks
    // something to add up.
    const std::string payload(300000, 'd');
    server.route("GET", "/pack.bin", [&payload](const auto&) { return Reply{200, payload, "text/plain"}; });
    const auto target = fnd::AppFolders::temporary() / "pack.bin";
    std::vector<std::int64_t> steps, totals, expected;
    std::vector<int> states;
    // The screen keeps its parameter object; the client holds it weakly.
    const auto param = std::make_shared<DownloadParam>(target.string());
    last = HttpClient::httpClient(4, "/pack.bin", param, fnd::Json::object(), nullptr,
                                  [&states](int state, HttpClient&) { states.push_back(state); });
    // Set before the start so that no piece is missed, which is why this test builds the client
    // itself instead of calling run(). A call gives the bytes of this step, the bytes so far and
    // the expected whole.
    last->progressBlock = [&](HttpClient&, std::int64_t step, std::int64_t total, std::int64_t whole) {
        steps.push_back(step);
        totals.push_back(total);
        expected.push_back(whole);
    };
    last->data.setMainUrl(server.origin());
    last->startAsynchronous();
    ASSERT_TRUE(qvtest::runUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states, (std::vector<int>{0, 1}));
    std::ifstream written(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), payload);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), std::int64_t(payload.size()));
    // The expected size is the announced length, or -1 when the reply announces none.
    EXPECT_TRUE(expected.back() == std::int64_t(payload.size()) || expected.back() == -1) << expected.back();
    // The steps must add up to the full size, so no piece is counted twice or left out, and the
    // running totals must not go down.
    std::int64_t sum = 0;
    for (const auto step : steps) sum += step;
    EXPECT_EQ(sum, std::int64_t(payload.size()));
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
}

TEST_F(HttpClientTest, DownloadThatCannotBeWrittenFails) {
    server.route("GET", "/pack.bin", [](const auto&) { return Reply{200, "bytes", "text/plain"}; });
    const auto blocker = fnd::AppFolders::temporary() / "blocker";
    std::ofstream(blocker) << "a file, not a folder";
    // A regular file stands where the path needs a folder, so the target cannot be created
    // although the transfer itself works.
    const auto target = blocker / "pack.bin";
    // The client holds the parameter object weakly; run() keeps this temporary alive through its
    // own argument until the request is over.
    EXPECT_EQ(run(4, server.origin(), "/pack.bin", fnd::Json::object(), std::make_shared<DownloadParam>(target.string())),
              (std::vector<int>{0, 2}));
    ASSERT_TRUE(last->requestHTTPError);
    EXPECT_EQ(last->requestHTTPError->code, 512);
    EXPECT_EQ(HttpClient::disposeMessage(last->requestHTTPError->localizedDescription), "未知错误");
}

TEST_F(HttpClientTest, PutSendsItsParametersInTheQueryAndReadsJson) {
    server.route("PUT", "/forum/thread", [](const auto& request) {
        // The put entry is sent only for a PUT, so finding it in the response also confirms the
        // method.
        return Reply::json(request.method == "PUT" ? R"({"put":1})" : "{}");
    });
    EXPECT_EQ(run(5, server.origin(), "/forum/thread", {{"tid", 9}}), (std::vector<int>{0, 1}));
    const auto sent = server.lastRequest("/forum/thread");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "PUT");
    EXPECT_EQ(sent->param("tid"), "9");
    EXPECT_EQ(last->response.response, fnd::Json::parse(R"({"put":1})"));
}

}  // namespace
