// What a page may make the app download: each picture up to its byte limit, at most 500
// distinct picture addresses, 6 picture downloads at once, and the page's own body up to its
// limit. The byte limits are set small here, as the real ones would only make the cases slow.
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/ui/web/PagePictures.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/ByteLimitReplies.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

// A small picture followed by zero bytes up to `size`: it decodes as the picture.
std::string paddedPicture(std::size_t size) {
    // The resize at the end would also cut, so `size` must be no smaller than the encoded PNG; a
    // shorter one would leave a broken picture.
    const auto bytes = gfx::Image::filled(gfx::Color::rgb255(255, 0, 0), {4, 3}).pngData();
    std::string text(bytes.begin(), bytes.end());
    text.resize(size, '\0');
    return text;
}

qvtest::Reply pictureReply(std::string body) {
    auto reply = qvtest::Reply::text(std::move(body));
    reply.contentType = "image/png";
    return reply;
}

// The byte limit the cases set.
constexpr std::size_t kSmallLimit = 1000;
// What the sockets between hold, and more: an endless body is left before this.
constexpr std::size_t kLeftBefore = std::size_t{32} << 20;

// Keeps the outcome of picture loads by address. The callbacks from recorder() hold a pointer to
// this object, so it must outlive the loads they are given to.
class PictureFinishes {
public:
    PagePictures::Finished recorder(const std::string& address) {
        return [this, address](bool decoded) { results_.emplace_back(address, decoded); };
    }
    std::size_t count() const { return results_.size(); }
    // Tells two kinds of "no" apart: nullopt while no result has come for the address, false once
    // the load ended without a picture. With several results for one address the first is
    // returned.
    std::optional<bool> decoded(const std::string& address) const {
        for (const auto& [which, decoded] : results_)
            if (which == address) return decoded;
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::string, bool>> results_;
};

// Notes both ways a page load can end, so that a test can wait for either and then see which it
// was.
class PageLoadOutcome : public WebViewDelegate {
public:
    int finished = 0;
    std::optional<fnd::Error> error;
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(WebView&, const fnd::Error& e) override { error = e; }
};

}  // namespace

class WebDownloadLimitsTest : public ::testing::Test {
protected:
    // The handler keeps its own copy of the reply, so the caller's may go away and the route can
    // answer more than once.
    std::string route(const std::string& path, qvtest::Reply reply) {
        server.route("GET", path, [reply](const qvtest::ReceivedRequest&) { return reply; });
        return server.url(path);
    }
    // rfind from position 0 can match at the start alone, which makes it a prefix test: "/many/"
    // counts the requests for all the numbered pictures.
    std::size_t requestsFor(const std::string& prefix) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    qvtest::LoopbackServer server;
    // Declared after the server: it lets held requests go before the server stops.
    qvtest::ReplyGate gate;
    // Declared before `pictures` and so destroyed after it, since the callbacks handed to
    // `pictures` point here.
    PictureFinishes finishes;
    PagePictures pictures{PagePictures::Settings{"QuorvexTest", {}, false}};
};

TEST_F(WebDownloadLimitsTest, APictureIsReadUpToItsByteLimit) {
    // The default of 20 MiB is checked by itself, as the loads below run with kSmallLimit.
    EXPECT_EQ(PagePictures::Settings{}.maximumBodyBytes, std::size_t{20} << 20);
    PagePictures limited{PagePictures::Settings{"QuorvexTest", {}, false, kSmallLimit}};
    const auto rows = qvtest::byteLimitReplies([](std::size_t size) { return pictureReply(paddedPicture(size)); },
                                               kSmallLimit, 500);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // A path for each row keeps the results apart: `finishes` looks them up by address, and a
        // shared one would give back the first row's result.
        const std::string address = route("/picture-" + std::to_string(i) + ".png", rows[i].reply);
        limited.load(*fnd::Url::parse(address), finishes.recorder(address));
        ASSERT_TRUE(qvtest::runUntil([&] { return finishes.decoded(address).has_value(); }));
        EXPECT_EQ(*finishes.decoded(address), rows[i].withinLimit);
        EXPECT_EQ(limited.picture(address).isNull(), !rows[i].withinLimit);
    }
    EXPECT_LT(server.chunkedBytesSent(), kLeftBefore);
}

TEST_F(WebDownloadLimitsTest, APageLoadsAtMost500DistinctPictureAddresses) {
    const std::size_t limit = PagePictures::kMaximumAddresses;
    ASSERT_EQ(limit, 500u);
    std::vector<std::string> addresses;
    // The bound is inclusive, which makes 501 addresses, numbered 0 to 500: one more than the page
    // may load.
    for (std::size_t i = 0; i <= limit; ++i) addresses.push_back(server.url("/many/" + std::to_string(i) + ".png"));
    for (const auto& address : addresses) pictures.load(*fnd::Url::parse(address), finishes.recorder(address));
    // The refused address must report its end as well; the count could not reach 501 otherwise,
    // though the server sees 500 requests.
    ASSERT_TRUE(qvtest::runUntil([&] { return finishes.count() == addresses.size(); }));
    EXPECT_EQ(requestsFor("/many/"), limit);
    // The addresses are loaded in order, so the one over the limit is the last, number 500.
    EXPECT_FALSE(server.lastRequest("/many/500.png").has_value());
    EXPECT_EQ(pictures.pendingCount(), 0u);
}

TEST_F(WebDownloadLimitsTest, AtMostSixPictureDownloadsRunAtOnce) {
    const std::size_t atOnce = PagePictures::kMaximumDownloadsAtOnce;
    ASSERT_EQ(atOnce, 6u);
    const auto reply = pictureReply(paddedPicture(500));
    server.route("GET", "/held.png", [this, reply](const qvtest::ReceivedRequest&) { return gate.pass(reply); });
    std::vector<std::string> addresses;
    // The query makes ten distinct addresses, while the one route above answers them all through
    // the gate.
    for (int i = 0; i < 10; ++i) addresses.push_back(server.url("/held.png?n=" + std::to_string(i)));
    for (const auto& address : addresses) pictures.load(*fnd::Url::parse(address), finishes.recorder(address));
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() >= static_cast<int>(atOnce); }));
    // The others wait their turn in the page, not as loads on their way.
    EXPECT_EQ(fnd::UrlTask::runningCount(), atOnce);
    // Pending counts both kinds: the 6 downloads held at the gate and the 4 still waiting for a
    // turn.
    EXPECT_EQ(pictures.pendingCount(), addresses.size());
    gate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return finishes.count() == addresses.size(); }));
    EXPECT_EQ(gate.mostHeld(), static_cast<int>(atOnce));
    EXPECT_EQ(requestsFor("/held.png"), addresses.size());
    for (const auto& address : addresses) EXPECT_TRUE(*finishes.decoded(address)) << address;
}

TEST_F(WebDownloadLimitsTest, APageIsReadUpToItsByteLimit) {
    EXPECT_EQ(WebView::create()->maximumPageBytes(), std::size_t{32} << 20);
    const auto page = [](std::size_t size) {
        // Spaces after the markup bring the body to exactly `size` bytes; a size below the
        // markup's 13 bytes would cut it.
        std::string text = "<p>a page</p>";
        text.resize(size, ' ');
        return qvtest::Reply::text(text);
    };
    const auto rows = qvtest::byteLimitReplies(page, kSmallLimit, 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto web = WebView::create({0, 0, 320, 480});
        const auto outcome = std::make_shared<PageLoadOutcome>();
        web->setDelegate(outcome);
        web->setMaximumPageBytes(kSmallLimit);
        web->loadRequest(fnd::UrlRequest(*fnd::Url::parse(route("/page-" + std::to_string(i), rows[i].reply))));
        // Waits for either ending, so a load that ends the wrong way fails at the checks below and
        // not by running out of time.
        ASSERT_TRUE(qvtest::runUntil([&] { return outcome->finished > 0 || outcome->error; }));
        if (rows[i].withinLimit) {
            EXPECT_FALSE(outcome->error);
            // The bodies within the limit are exactly as long as the limit, so equal sizes also
            // show that nothing was cut off.
            EXPECT_EQ(web->pageContent().size(), kSmallLimit);
            continue;
        }
        // The default error stands in when the load reported none, so that case fails as a
        // mismatch of codes and no empty optional is read.
        EXPECT_EQ(outcome->error.value_or(fnd::Error()).code, fnd::kUrlErrorDataLengthExceedsMaximum);
    }
    EXPECT_LT(server.chunkedBytesSent(), kLeftBefore);
}
