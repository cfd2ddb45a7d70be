/*
 * Exercises the request layer's POST side and its blocking GETs against a loopback server: form
 * and multipart bodies, headers, the retry on a second domain, and the user agent. Asynchronous
 * calls hand their result to a callback while the test pumps the main loop; blocking calls have to
 * run on a background queue and pass their value back to that loop. In the results, flag 1 marks
 * an answered request and flag 2 a failed one, and url names the address tried last. The domain
 * tests map the main name to a closed port, so that the first attempt fails without leaving the
 * machine.
 */
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "net/RequsetManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/graphics/Image.h"
#include "platform/ui/web/WebView.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using nettest::Results;
using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

// Gives the tests a server with one POST route, a helper that waits for exactly one result, and a
// host mapping that makes the main domain unreachable. The mapping lives in the process
// environment, so TearDown clears it.
class RequsetManagerPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("POST", "/post", [](const auto&) { return Reply::json(R"({"saved":true})"); });
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }
    // Sends the form and returns its single result, or null if none came. Failures are recorded
    // with EXPECT, so the caller goes on and has to check the pointer itself.
    RequestResultPtr post(const std::string& url, const fnd::Json& parameter) {
        Results results;
        RequsetManager::requestPostFeedBackBlock(results.block(), url, parameter);
        EXPECT_TRUE(results.waitFor(1));
        // A second report would come from a load still running.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_EQ(results.size(), 1u);
        return results.list->empty() ? nullptr : results.list->front();
    }
    // The main domain's name leads to a closed port; `alias` leads to the server.
    void mapHosts(const std::string& alias) {
        const auto closed = nettest::closedPortUrl("");
        const auto closedPort = closed.substr(closed.rfind(':') + 1);
        // Two comma-separated rules of host:port:address:port. With alias "bak.qv.quorvex.test",
        // port 80 of the main name leads to the closed port and port 80 of the alias to the test
        // server.
        const std::string entries = "www.qv.quorvex.test:80:127.0.0.1:" + closedPort + "," + alias +
                                    ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
        AppConfig::sharedManager().setUrlDomain("www.qv.quorvex.test");
    }
    LoopbackServer server;
};

// Checks the body text first, then sends a form and reads it back as the server parsed it, which
// proves that the escaping survives a real round trip.
TEST_F(RequsetManagerPostTest, FormBodyKeepsKeyOrderEscapesEachPartThenCommonFields) {
    const auto version = appShortVersion();
    // b was given first and stays first: keys are not sorted, and the common fields come after the
    // caller's.
    EXPECT_EQ(RequsetManager::formBody(fnd::Json{{"b", "2"}, {"a", 1}}),
              "b=2&a=1&appname=quorvex&_platform=ios&version_code=" + version);
    // Keys and values are escaped separately, so the = and & that join them stay the only bare
    // ones. In "a+b=c&d" the plus becomes %2B, since a form parser would read a bare one as a
    // space; a real space is sent as %20.
    EXPECT_EQ(RequsetManager::formBody(fnd::Json{{"k y", "a+b=c&d"}, {"p%", "50%"}}),
              "k%20y=a%2Bb%3Dc%26d&p%25=50%25&appname=quorvex&_platform=ios&version_code=" + version);
    // With no parameters the body starts with "&", because the common fields are appended with
    // their separator in either case.
    EXPECT_EQ(RequsetManager::formBody(fnd::Json()), "&appname=quorvex&_platform=ios&version_code=" + version);

    const auto result = post(server.url("/post"),
                             fnd::Json{{"name", "张三"}, {"url", "http://m.quorvex.test/a?x=1&type=evil"}, {"type", "page"}});
    ASSERT_TRUE(result && result->data);
    EXPECT_EQ(result->flag, 1);
    EXPECT_EQ((*result->data)["saved"], true);
    const auto received = server.lastRequest("/post");
    EXPECT_EQ(received->header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received->param("name"), "张三");
    EXPECT_EQ(received->param("url"), "http://m.quorvex.test/a?x=1&type=evil");
    EXPECT_EQ(received->param("type"), "page");
    EXPECT_EQ(received->params.count("type"), 1u);
    EXPECT_EQ(received->params.count("x"), 0u);
    EXPECT_EQ(received->param("_platform"), "ios");
}

TEST_F(RequsetManagerPostTest, HeaderFieldsAreSentButUserAgentIsTheLayers) {
    Results results;
    RequsetManager::requestPostFeedBackBlock(results.block(), server.url("/post"), fnd::Json::object(),
                                             fnd::Json{{"X-Token", "t"}, {"User-Agent", "mine"}});
    ASSERT_TRUE(results.waitFor(1));
    const auto received = server.lastRequest("/post");
    EXPECT_EQ(received->header("X-Token"), "t");
    // The caller's "mine" is replaced by the web view's agent, while the other custom header
    // passes through.
    EXPECT_EQ(received->header("User-Agent"), ui::WebView::create()->userAgent());
}

// The first attempt goes to the closed port and the second to the backup name. The caller gets one
// result, carrying the backup address, and post() confirms that the failed first attempt is not
// reported separately.
TEST_F(RequsetManagerPostTest, FailedMainDomainPostIsRetriedOnTheBackupDomain) {
    mapHosts("bak.qv.quorvex.test");
    AppConfig::sharedManager().bakMainURL = "bak.qv.quorvex.test";
    const auto result = post("http://www.qv.quorvex.test/post", fnd::Json{{"a", "1"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->flag, 1);
    EXPECT_EQ(result->url, "http://bak.qv.quorvex.test/post");
    // One request reached the server, as the first attempt was refused at the closed port.
    ASSERT_EQ(server.requestCount(), 1u);
    // The retry builds its body afresh: the common fields appear once.
    EXPECT_EQ(server.lastRequest("/post")->body.find("appname"), server.lastRequest("/post")->body.rfind("appname"));
}

// An empty backup setting makes the layer use its built-in fallback host. The first half has that
// host answer; the second stops the server so that it fails too, and the failure must end the
// chain with one result.
TEST_F(RequsetManagerPostTest, WithoutBackupTheFallbackAddressIsTriedOnce) {
    mapHosts("fallback.quorvex.test");
    AppConfig::sharedManager().bakMainURL.clear();
    const auto answered = post("http://www.qv.quorvex.test/post", fnd::Json::object());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->url, "http://fallback.quorvex.test/post");

    server.stop();
    const auto failed = post("http://www.qv.quorvex.test/post", fnd::Json::object());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->flag, 2);
    // The reported address is the fallback, the last one tried, not the address the caller passed
    // in.
    EXPECT_EQ(failed->url, "http://fallback.quorvex.test/post");
}

// A backup is configured and reachable here, yet the failing address is not on the main domain.
// The result must keep the original address, and the server must see no request.
TEST_F(RequsetManagerPostTest, PostOutsideTheMainDomainFailsAtOnce) {
    mapHosts("bak.qv.quorvex.test");
    AppConfig::sharedManager().bakMainURL = "bak.qv.quorvex.test";
    const auto url = nettest::closedPortUrl("/post");
    const auto result = post(url, fnd::Json::object());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->flag, 2);
    EXPECT_EQ(result->url, url);
    EXPECT_EQ(server.requestCount(), 0u);
}

// Runs `work` on a background queue (where synchronous loads are allowed) and pumps the
// main loop until its result, handed over on the main loop, has arrived.
template <typename Work>
auto inBackground(Work work) {
    // Shared ownership keeps the slot alive for the worker even if the wait below times out and
    // this function returns. The outer optional tells "not arrived yet" from a result that is
    // itself empty, as with a load that returned nothing.
    auto out = std::make_shared<std::optional<decltype(work())>>();
    fnd::WorkQueue::global().async([out, work] {
        // The init capture runs work() here on the background queue; just the assignment is
        // posted. The slot is thus written and polled on the main thread and needs no lock.
        fnd::RunLoop::main().post([out, result = work()] { *out = result; });
    });
    EXPECT_TRUE(qvtest::runUntil([&] { return out->has_value(); }, 10.0));
    // After a timeout this gives a default-made value, which for the optional results used here
    // looks like "no content". The EXPECT above is what reports the difference.
    return out->value_or(decltype(work()){});
}

// Shows how a blocking GET turns a reply into a value: text that parses as JSON gives that value,
// other text gives a string, and an empty body or a timeout gives none. The HTTP status does not
// matter, since the 404 page still returns "hello".
TEST_F(RequsetManagerPostTest, SynchronousGetsReturnValueTextOrNone) {
    server.route("GET", "/one", [](const auto&) { return Reply::text("1"); });
    server.route("GET", "/empty", [](const auto&) { return Reply::text(""); });
    server.route("GET", "/page", [](const auto&) { return Reply::text("hello", 404); });
    server.route("GET", "/slow", [](const auto&) {
        Reply reply = Reply::json("{}");
        reply.delaySeconds = 2;
        return reply;
    });
    // The body "1" is parsed, so the result is the number 1. The variant with its own user agent,
    // further down, returns the same body as the string "1".
    EXPECT_EQ(inBackground([&] { return RequsetManager::getContentWithStr(server.url("/one"), 5); }), fnd::Json(1));
    EXPECT_EQ(server.lastRequest("/one")->param("_platform"), "ios");
    EXPECT_FALSE(inBackground([&] { return RequsetManager::getContentWithStr(server.url("/empty"), 5); }));
    EXPECT_EQ(inBackground([&] { return RequsetManager::getContentWithStr(server.url("/page?_platform=x"), 5); }),
              fnd::Json("hello"));
    // The address already had a _platform parameter, and in that case the common fields are not
    // added.
    EXPECT_FALSE(server.lastRequest("/page")->params.count("appname"));
    // The reply takes 2 seconds and the limit is 0.3, so the load gives up first.
    EXPECT_FALSE(inBackground([&] { return RequsetManager::getContentWithStr(server.url("/slow"), 0.3); }));
    // Called directly, not through inBackground: a blocking load on the main thread is turned down
    // even though the address would answer.
    EXPECT_FALSE(RequsetManager::getContentWithStr(server.url("/one"), 5)) << "refused on the main thread";

    EXPECT_EQ(inBackground([&] { return RequsetManager::getMIMETypeWithStr(server.url("/page"), 30); }),
              std::optional<std::string>("text/plain"));
    // No type is expected from the reply that comes 2 seconds late, even with 30 as the second
    // argument.
    EXPECT_FALSE(inBackground([&] { return RequsetManager::getMIMETypeWithStr(server.url("/slow"), 30); }));
    EXPECT_EQ(inBackground([&] { return RequsetManager::getContentWithStrWithUserAgent(server.url("/one"), "Agent/1"); }),
              fnd::Json("1"));
    EXPECT_EQ(server.lastRequest("/one")->header("User-Agent"), "Agent/1");
}

// A background caller needs the web view's agent, which is fetched on the main loop. The test
// blocks that loop to force the timeout, then lets it run.
TEST_F(RequsetManagerPostTest, UserAgentWaitFallsBackToTheConfiguredBase) {
    // The short wait has to be configured before the first request for the agent; it also keeps
    // the blocked phase of the test to about 0.2 seconds.
    nettest::setServiceKeys(R"({"userAgentWaitSeconds": 0.2, "userAgentBase": "Base/9"})");
    // The main loop does not run while the background caller waits.
    auto agent = std::make_shared<std::string>();
    fnd::WorkQueue queue("agent");
    queue.async([agent] { *agent = RequsetManager::defaultUserAgent(); });
    // Blocks the main thread itself, so the fetch that the caller posted to the main loop cannot
    // run before its wait ends.
    queue.waitUntilIdle();
    EXPECT_EQ(*agent, "Base/9");
    // Once the main loop runs the fetch the caller posted, the web view's agent is cached.
    fnd::RunLoop::main().runUntilIdle();
    // The configured base was a stopgap for one call: it must not have been kept as the agent.
    EXPECT_EQ(RequsetManager::defaultUserAgent(), ui::WebView::create()->userAgent());
}

// The parts of a multipart body: headers and content of each, split at the delimiter lines.
std::vector<std::pair<std::string, std::string>> partsOf(const std::string& body) {
    // Splits a well-formed body into header and content pairs. The search for the first delimiter
    // skips the line end that may come before it, and the walk ends at a delimiter that is not
    // followed by a line end, which is the closing one with its two dashes.
    const std::string delimiter = "--0xKhTmLbOuNdArY";
    std::vector<std::pair<std::string, std::string>> parts;
    std::size_t at = body.find(delimiter + "\r\n");
    while (at != std::string::npos) {
        const auto headersStart = at + delimiter.size() + 2;
        const auto headersEnd = body.find("\r\n\r\n", headersStart);
        // Content ends where the line end before the next delimiter begins. If the blank line is
        // at h and the content is "hi", content starts at h + 4 and next is h + 6, so the length
        // is 6 - 4 = 2. A line end that belongs to the content itself stays in it.
        auto next = body.find("\r\n" + delimiter, headersEnd);
        parts.emplace_back(body.substr(headersStart, headersEnd - headersStart),
                           body.substr(headersEnd + 4, next - headersEnd - 4));
        at = body.compare(next + 2 + delimiter.size(), 2, "\r\n") == 0 ? next + 2 : std::string::npos;
    }
    return parts;
}

TEST_F(RequsetManagerPostTest, MultipartListNamesEachImageByPosition) {
    const auto image = gfx::Image::filled(gfx::Color{1, 0, 0, 1}, {2, 2});
    const auto png = image.pngData();
    const auto body =
        RequsetManager::multiImageBody(fnd::Json{{"appname", "other"}, {"text", "hi"}}, {image, image}, true);
    const auto parts = partsOf(body);
    // Two images come first, then the caller's two fields, then the two common fields not yet
    // present: six parts. The caller's own appname is not added twice; it keeps its place but
    // takes the value "quorvex".
    ASSERT_EQ(parts.size(), 6u);
    const std::string type = "\r\nContent-Type: image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg";
    EXPECT_EQ(parts[0].first, "Content-Disposition: form-data; name=\"file0\"; filename=\"imgS0.png\"" + type);
    EXPECT_EQ(parts[1].first, "Content-Disposition: form-data; name=\"file1\"; filename=\"imgS1.png\"" + type);
    // The last image is followed by an additional line end, which becomes part of its content; a
    // reader of the body has to expect it.
    EXPECT_EQ(parts[1].second, std::string(png.begin(), png.end()) + "\r\n");
    EXPECT_EQ(parts[2], std::make_pair(std::string("Content-Disposition: form-data; name=\"appname\""),
                                       std::string("quorvex")));
    EXPECT_EQ(parts[3].second, "hi");
    EXPECT_EQ(parts[4].first, "Content-Disposition: form-data; name=\"_platform\"");
    EXPECT_EQ(parts[5].first, "Content-Disposition: form-data; name=\"version_code\"");
    // Line end 2, delimiter 17 and closing dashes 2 make the 21 characters compared.
    EXPECT_EQ(body.substr(body.size() - 21), "\r\n--0xKhTmLbOuNdArY--");

    // rfind with position 0 is a prefix test: even with no images the body opens with a line end
    // and a delimiter.
    EXPECT_EQ(RequsetManager::multiImageBody(fnd::Json::object(), {}, true).rfind("\r\n--0xKhTmLbOuNdArY\r\n", 0), 0u);
    // Passing false leaves ".png" off the generated file name.
    EXPECT_NE(RequsetManager::multiImageBody(fnd::Json::object(), {image}, false).find("filename=\"imgS0\"\r\n"),
              std::string::npos);
}

TEST_F(RequsetManagerPostTest, UploadIsSentWithItsHeadersAndDelivered) {
    Results results;
    // No image is given, so this upload consists of form fields alone and must still be sent as
    // multipart.
    RequsetManager::requestUploadImageBlock(results.block(), server.url("/post"), fnd::Json{{"k", "v"}},
                                            std::nullopt, "me.png");
    ASSERT_TRUE(results.waitFor(1));
    EXPECT_EQ(results.at(0).flag, 1);
    EXPECT_TRUE(results.at(0).allURLFinish);
    EXPECT_EQ(results.at(0).url, server.url("/post"));
    EXPECT_TRUE(results.at(0).httpURLResponse);
    const auto single = server.lastRequest("/post");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->param("k"), "v");
    EXPECT_EQ(single->header("Content-Type"), "multipart/form-data; boundary=0xKhTmLbOuNdArY");

    // A list upload read back by the server: each image under its own part name.
    const auto image = gfx::Image::filled(gfx::Color{0, 1, 0, 1}, {2, 2});
    const auto png = image.pngData();
    Results listResults;
    RequsetManager::requestUploadMultiImageBlock(listResults.block(), server.url("/post"), fnd::Json{{"text", "hi"}},
                                                 {image, image});
    ASSERT_TRUE(listResults.waitFor(1));
    EXPECT_EQ(listResults.at(0).flag, 1);
    const auto list = server.lastRequest("/post");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->files.size(), 2u);
    EXPECT_EQ(list->files[0].name, "file0");
    EXPECT_EQ(list->files[1].name, "file1");
    EXPECT_EQ(list->files[0].fileName, "imgS0.png");
    // The image before a field keeps the extra line end the body carries.
    EXPECT_EQ(list->files[0].content, std::string(png.begin(), png.end()));
    // The second image comes right before the text field, so its content ends in the additional
    // line end; the first is followed by another image and has none.
    EXPECT_EQ(list->files[1].content, std::string(png.begin(), png.end()) + "\r\n");
    EXPECT_EQ(list->param("text"), "hi");

    const auto failed = nettest::closedPortUrl("/up");
    Results failure;
    // An upload to a closed port with an empty image list must still report back: one failed
    // result with the address as given.
    RequsetManager::requestUploadMultiImageBlock(failure.block(), failed, fnd::Json::object(), {});
    ASSERT_TRUE(failure.waitFor(1));
    EXPECT_EQ(failure.at(0).flag, 2);
    EXPECT_EQ(failure.at(0).url, failed);

    const auto body = RequsetManager::singleImageBody(fnd::Json::object(), std::nullopt, "x");
    // Without an image a spare line end comes before the closing delimiter: 4 characters of line
    // ends, 17 of delimiter and 2 dashes make 23.
    EXPECT_EQ(body.substr(body.size() - 23), "\r\n\r\n--0xKhTmLbOuNdArY--");
    const auto withImage = partsOf(RequsetManager::singleImageBody(
        fnd::Json::object(), gfx::Image::filled(gfx::Color{0, 0, 1, 1}, {1, 1}), "me.png"));
    // Three common fields and the file. Here the file comes last, at index 3, whereas the list
    // body puts its images first.
    ASSERT_EQ(withImage.size(), 4u);
    EXPECT_EQ(withImage[3].first.rfind("Content-Disposition: form-data; name=\"file\"; filename=\"me.png\"\r\n", 0), 0u);
}

}  // namespace
