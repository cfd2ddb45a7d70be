/*
 * Sends URLs through RequsetManager and URLRequest to a loopback HTTP server and checks both the
 * request that went out and the report that came back. A test registers a handler for a path,
 * passes a Results collector as the callback, and waits for the expected number of reports before
 * reading them. Where a late or surplus report would matter, it also waits for the loads to end,
 * because reaching a count does not show that nothing follows. The last test calls text helpers
 * directly and needs no server.
 */
#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "net/RequsetManager.h"
#include "net/URLRequest.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/ui/web/WebView.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/net/ByteLimitReplies.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::Results;
using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

// GoogleTest builds a new fixture object for each test, so routes and recorded requests do not
// carry over. Only /data is registered up front; a test adds the other paths it needs.
class RequsetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/data", [](const auto&) { return Reply::json(R"({"ok":1})"); });
    }
    // Blocks until one report has arrived. A timeout is only an EXPECT failure, so the method
    // still returns, with null for the empty list; callers assert the pointer before they read
    // through it.
    RequestResultPtr getOne(const std::string& url) {
        Results results;
        RequsetManager::requestFeedBackBlock(results.block(), url);
        EXPECT_TRUE(results.waitFor(1));
        return results.list->empty() ? nullptr : results.list->front();
    }
    LoopbackServer server;
};

TEST_F(RequsetManagerTest, CommonParametersFollowTheQueryShape) {
    const std::string version = appShortVersion();
    // Without a query the common parameters start with "?", after an existing one they are joined
    // with "&". A query that already names platform gets none of them, not even appname. In the
    // last row the existing %20 stays as it is while the raw space becomes %20, so valid escapes
    // are not escaped twice.
    struct Case {
        std::string pathAndQuery;
        std::string expectedTarget;
    } cases[] = {
        {"/data", "/data?appname=quorvex&platform=ios&version_code=" + version},
        {"/data?a=1", "/data?a=1&appname=quorvex&platform=ios&version_code=" + version},
        {"/data?a=1&platform=x", "/data?a=1&platform=x"},
        {"/data?q=a%20b c", "/data?q=a%20b%20c&appname=quorvex&platform=ios&version_code=" + version},
    };
    for (const auto& c : cases) {
        const auto result = getOne(server.url(c.pathAndQuery));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->flag, 1);
        // The report carries the URL as the caller wrote it; the expanded and escaped form shows
        // only in the response's URL, checked below.
        EXPECT_EQ(result->url, server.url(c.pathAndQuery));
        EXPECT_EQ((*result->data)["ok"], 1);
        EXPECT_EQ(result->httpURLResponse->url.requestTarget(), c.expectedTarget) << c.pathAndQuery;
    }
    EXPECT_EQ(server.lastRequest("/data")->header("User-Agent"), ui::WebView::create()->userAgent());
}

TEST_F(RequsetManagerTest, ChosenSportAddsOnlyCareButNotToTheNoParameterGet) {
    KRTOnlyCara::sharedInstance().userDefaults().setObject(1, KRTOnlyCara::kSelectedKey);
    // The URL already names platform, and _only_care is added all the same. The stored 1 goes out
    // as 2, so the sent number is not the stored one.
    ASSERT_TRUE(getOne(server.url("/data?platform=ios")));
    EXPECT_EQ(server.lastRequest("/data")->param("_only_care"), "2");

    // The sport is still stored at this point, so the missing _only_care comes from the call used
    // and not from an absent setting.
    Results results;
    RequsetManager::requestNoneParamFeedBackBlock(results.block(), server.url("/data"));
    ASSERT_TRUE(results.waitFor(1));
    const auto request = server.lastRequest("/data");
    EXPECT_FALSE(request->params.count("_only_care"));
    EXPECT_FALSE(request->params.count("appname"));
    ASSERT_TRUE(results.at(0).allHeaderFields);
    EXPECT_EQ((*results.at(0).allHeaderFields)["Content-Type"], "application/json");
}

// Flag 1 says that the transfer completed, not that the body was usable. The optional fields tell
// how far the body got: jsonData holds bytes, jsonStr holds text, and data holds parsed JSON.
TEST_F(RequsetManagerTest, BodiesOfEveryKindCompleteAsSuccess) {
    server.route("GET", "/missing", [](const auto&) {
        Reply reply = Reply::text("<html>not here</html>", 404);
        reply.contentType = "text/html";
        return reply;
    });
    server.route("GET", "/gzip", [](const auto&) {
        Reply reply = Reply::json(R"({"packed":[1,2]})");
        reply.encoding = Reply::Encoding::Gzip;
        return reply;
    });
    // This meta tag in front of the JSON is removed before parsing, and jsonStr is the text after
    // the removal, so both fields show just [7].
    server.route("GET", "/viewport", [](const auto&) {
        return Reply::text(
            "\n<meta content=\"width=device-width, initial-scale=1.0, minimum-scale=1.0, maximum-scale=1.0,"
            "user-scalable=no\" name=\"viewport\" id=\"viewport\" />[7]");
    });
    // These two bytes are not valid UTF-8, so no string can be made from them and only jsonData is
    // filled.
    server.route("GET", "/binary", [](const auto&) { return Reply::text(std::string("\xff\xfe", 2)); });

    const auto missing = getOne(server.url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->flag, 1);
    // HTML is not JSON, so data stays empty while the text is still handed over; the 404 shows
    // only in the status code.
    EXPECT_FALSE(missing->data);
    ASSERT_TRUE(missing->jsonStr && missing->httpURLResponse);
    EXPECT_EQ(*missing->jsonStr, "<html>not here</html>");
    EXPECT_EQ(missing->httpURLResponse->statusCode, 404);

    const auto packed = getOne(server.url("/gzip"));
    ASSERT_TRUE(packed && packed->data);
    EXPECT_EQ((*packed->data)["packed"][1], 2);
    const auto viewport = getOne(server.url("/viewport"));
    ASSERT_TRUE(viewport && viewport->data && viewport->jsonStr);
    EXPECT_EQ(*viewport->data, fnd::Json::array({7}));
    EXPECT_EQ(*viewport->jsonStr, "[7]");
    const auto binary = getOne(server.url("/binary"));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->flag, 1);
    EXPECT_FALSE(binary->jsonStr);
    ASSERT_TRUE(binary->jsonData);
    EXPECT_EQ(binary->jsonData->size(), 2u);
}

TEST_F(RequsetManagerTest, TransportFailureGivesFlagTwo) {
    // No server answers on this port, so the load ends with an error and no body. A single URL is
    // also the last one, hence allURLFinish is true even though it failed.
    const auto url = nettest::closedPortUrl("/x");
    const auto result = getOne(url);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->flag, 2);
    EXPECT_TRUE(result->allURLFinish);
    EXPECT_EQ(result->url, url);
    ASSERT_TRUE(result->error);
    EXPECT_FALSE(result->data);
    EXPECT_FALSE(result->jsonStr);
}

// Every answer is bounded as it is decoded (fnd::kDefaultMaximumBodyBytes): one that decodes to
// the bound arrives whole; a small gzip that decodes past it, or a body without end, fails with
// -1103 once it passes the bound.
TEST_F(RequsetManagerTest, AnswersAreBoundedAfterTheyAreDecoded) {
    constexpr std::size_t kBound = fnd::kDefaultMaximumBodyBytes;
    const auto rows = qvtest::decodedByteLimitReplies(kBound);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // A path of its own for each row keeps an earlier row's handler from answering.
        const std::string path = "/bounded-" + std::to_string(i);
        server.route("GET", path, [reply = rows[i].reply](const auto&) { return reply; });
        const auto result = getOne(server.url(path));
        ASSERT_TRUE(result);
        if (rows[i].withinLimit) {
            EXPECT_EQ(result->flag, 1);
            ASSERT_TRUE(result->jsonData);
            // The size is that of the decoded body, so a row that passes holds exactly kBound
            // bytes, the largest size still accepted.
            EXPECT_EQ(result->jsonData->size(), kBound);
            EXPECT_EQ(result->data, fnd::Json::array());
        } else {
            EXPECT_EQ(result->flag, 2);
            ASSERT_TRUE(result->error);
            EXPECT_EQ(result->error->code, fnd::kUrlErrorDataLengthExceedsMaximum);
            EXPECT_NE(result->error->localizedDescription.find("exceeds maximum size"), std::string::npos);
            EXPECT_FALSE(result->jsonData);
        }
    }
    // The server counts what it sent in chunks. Staying under 64 MiB (64 << 20 = 67108864 bytes)
    // shows that the client stopped the endless body instead of reading on.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{64} << 20);
}

TEST_F(RequsetManagerTest, ListDeliversSuccessesInOrderAndEndsOnTheLastPosition) {
    const auto good = server.url("/data");
    const auto bad = nettest::closedPortUrl("/x");
    // In a list, a failure before the last position is not reported: good, bad, good gives two
    // reports for three URLs. A failure in the last position is reported with flag 2, because the
    // caller still needs a report with allURLFinish set.
    struct Case {
        std::vector<std::string> list;
        std::vector<std::pair<std::int64_t, bool>> expected;  // flag, allURLFinish
    } cases[] = {
        {{good, bad, good + "?n=3"}, {{1, false}, {1, true}}},
        {{good, good + "?n=2", bad}, {{1, false}, {1, false}, {2, true}}},
        {{good}, {{1, true}}},
        // The same text twice: the first one is not the last.
        {{good, good}, {{1, false}, {1, true}}},
    };
    for (const auto& c : cases) {
        Results results;
        RequsetManager::requestFeedBackBlock(results.block(), c.list);
        ASSERT_TRUE(results.waitFor(c.expected.size()));
        // A further report would come from a load still running.
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        // The earlier wait proves that at least this many reports came; this check, made after the
        // loads ended, proves there were no more.
        ASSERT_EQ(results.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(results.at(i).flag, c.expected[i].first) << i;
            EXPECT_EQ(results.at(i).allURLFinish, c.expected[i].second) << i;
        }
    }
}

TEST_F(RequsetManagerTest, OverlappingSharedRequestsReachTheirOwnCallbacks) {
    server.route("GET", "/other", [](const auto&) { return Reply::json(R"({"other":1})"); });
    Results first;
    Results second;
    const auto& shared = RequsetManager::sharedRequest();
    // Both requests start on the same instance before the event loop gets to run for either, so a
    // callback kept once per instance would be overwritten by the second call.
    shared->requestFeedBackBlockOnInstance(first.block(), server.url("/data"));
    shared->requestFeedBackBlockOnInstance(second.block(), server.url("/other"));
    // Either answer may come first, so the wait is for both and assumes no order.
    ASSERT_TRUE(qvtest::runUntil([&] { return first.size() == 1 && second.size() == 1; }, 10.0));
    EXPECT_TRUE(first.at(0).data->contains("ok"));
    EXPECT_TRUE(second.at(0).data->contains("other"));
}

TEST_F(RequsetManagerTest, SharedPairEndsOnTheSecondUrl) {
    Results results;
    // Unlike the static list call, the shared pair does report a failure in the first position:
    // flag 2 with allURLFinish false, then the second URL's success with it true.
    RequsetManager::sharedRequest()->requestFeedBackBlockOnInstance(
        results.block(), std::vector<std::string>{nettest::closedPortUrl("/x"), server.url("/data")});
    ASSERT_TRUE(results.waitFor(2));
    EXPECT_EQ(results.at(0).flag, 2);
    EXPECT_FALSE(results.at(0).allURLFinish);
    EXPECT_EQ(results.at(1).flag, 1);
    EXPECT_TRUE(results.at(1).allURLFinish);
    // The position is back at 0 after the pair, so it does not carry over into the next use of the
    // shared object.
    EXPECT_EQ(RequsetManager::sharedRequest()->currentIndex, 0);
}

TEST_F(RequsetManagerTest, CancelledTransferDeliversNothing) {
    server.route("GET", "/slow", [](const auto&) {
        Reply reply = Reply::json("{}");
        // The delay leaves time to cancel before the answer is sent.
        reply.delaySeconds = 0.5;
        return reply;
    });
    // The callbacks share ownership of the counter, so it stays valid for as long as the request
    // keeps them. Both the success and the failure callback raise it, so either one would show.
    auto calls = std::make_shared<int>(0);
    auto request = URLRequest::create();
    request->initURLRequsetWithURlstr(server.url("/slow"));
    request->getRequestStateFinishBlock([calls](const auto&, const auto&, const auto&, const auto&, const auto&) { ++*calls; },
                                        [calls](const auto&, const auto&) { ++*calls; });
    request->cancelRequest();
    // The transfer has ended once its last report ran; the server answers later.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(*calls, 0);
}

TEST(URLRequestText, EscapingAndLineJoining) {
    // Backslash, quote, slash, newline and tab are each escaped, and no surrounding quotes are
    // added.
    EXPECT_EQ(URLRequest::JSONString("a\\b\"c/d\n\t"), "a\\\\b\\\"c\\/d\\n\\t");
    // Newlines at the ends vanish and a run of them between texts becomes one "|", while spaces
    // stay: a, two newlines, " b ", a newline and c give "a| b |c".
    EXPECT_EQ(URLRequest::ReplacingNewLineAndWhitespaceCharactersFromJson("\n\na\n\n b \nc\n"), "a| b |c");
    // %41 is a valid escape and stays. %zz is not, so its percent sign itself becomes %25.
    EXPECT_EQ(URLRequest::escapeWholeURL("http://h/p?a=b c&d=%41%zz\"<>"), "http://h/p?a=b%20c&d=%41%25zz%22%3C%3E");
    EXPECT_EQ(URLRequest::getIPWithHostName("127.0.0.1"), "127.0.0.1");
    EXPECT_FALSE(URLRequest::getIPWithHostName(""));
}

}  // namespace
