// Resolving a video link's page to its video address and kind, through the web view.
#include "tests/video/DownloadFixture.h"

#include "platform/ui/core/View.h"
#include "platform/ui/web/WebView.h"
#include "video/ChannelDownItem.h"
#include "video/GetDownPathManager.h"

#include <optional>

using namespace downloadtest;

namespace {

// Resolves pages served by the fixture into a video address and kind, once through ChannelDownItem
// and once through the strip of GetDownPathManager. The outcome callback is set before resolving
// starts and appends to results, so a test can tell both whether and how often it was called.
// Attempts are stepped with qvtest::advance, one for each second, while replies from the network
// are awaited with runUntil. Kinds and titles are checked on bare items that need neither page nor
// server.
class ChannelDownItemTest : public DownloadTest {
protected:
    // Starts resolving the page; the first attempt runs at once, before the page is there.
    std::shared_ptr<ChannelDownItem> resolve(const std::string& page) {
        auto item = std::make_shared<ChannelDownItem>();
        item->setItemLinkURL(page);
        item->setItemVideoGeted([this](bool success) { results.push_back(success); });
        item->getItemDownURLBackGroundOnView(host);
        // Ends when the page has loaded or the item has no web view; webV() is tested first
        // because it may be empty.
        EXPECT_TRUE(qvtest::runUntil([&] { return !item->webV() || !item->webV()->isLoading(); }));
        return item;
    }
    std::shared_ptr<ui::View> host = ui::View::create({0, 0, 320, 480});
    std::vector<bool> results;
};

}  // namespace

TEST_F(ChannelDownItemTest, TheVideoElementsAddressIsTakenAndProbed) {
    struct Case {
        const char* page;
        const char* address;
        const char* kind;
        bool paused;
    };
    for (const Case c : {Case{"segmented.html", "http://vod.quorvex.test/hls/match/index.m3u8", "m3u8", true},
                         Case{"single.html", "http://vod.quorvex.test/media/match.mp4", "mp4", false}}) {
        SCOPED_TRACE(c.page);
        // Both cases share results: a value left from the first would end the wait below before
        // the second probe has answered.
        results.clear();
        const auto item = resolve(std::string("http://vod.quorvex.test/play/") + c.page);
        // Taken before the clock moves; the paused state is then read through this pointer, not by
        // asking the item again.
        const auto webView = item->webV();
        ASSERT_TRUE(webView);
        qvtest::advance(1.0);
        EXPECT_EQ(webView->pageVideoPaused(), c.paused);
        // Finding the address ends the resolving; the callback is awaited separately, since the
        // probe is a request of its own.
        EXPECT_FALSE(item->isResolving());
        EXPECT_EQ(item->itemDownURL, c.address);
        ASSERT_TRUE(qvtest::runUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(item->itemVideoType, c.kind);
        // Attempt one ran before the page was there, attempt two a second later read the address.
        EXPECT_EQ(item->repeatCount, 2);
    }
}

TEST_F(ChannelDownItemTest, APageWithoutVideoFailsAfterTheTwentiethAttempt) {
    const auto item = resolve("http://vod.quorvex.test/play/none.html");
    // One attempt at the start and one for each of 19 seconds make 20. The failure is not reported
    // with the twentieth attempt but a second after it, when the web view also leaves the host.
    qvtest::advance(19.0);
    EXPECT_EQ(item->repeatCount, 20);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(item->isResolving());
    qvtest::advance(1.0);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(item->isResolving());
    EXPECT_EQ(host->subviews().size(), 0u);
}

TEST_F(ChannelDownItemTest, AFailedProbeStillReportsTheAddress) {
    server.route("GET", "/play/gone.html", [](const qvtest::ReceivedRequest&) {
        return qvtest::Reply{200, "<html><head></head><body><video src=\"http://nothing.quorvex.test:9/v\"></video></body></html>",
                             "text/html"};
    });
    const auto item = resolve("http://vod.quorvex.test/play/gone.html");
    qvtest::advance(1.0);
    ASSERT_TRUE(qvtest::runUntil([&] { return !results.empty(); }));
    // True tells that an address was found, not that it answers: the probe gets no MIME type here
    // and the kind falls back to mp4.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(item->itemDownURL, "http://nothing.quorvex.test:9/v");
    EXPECT_EQ(item->itemVideoType, "mp4");
}

TEST(ChannelDownItemKindTest, MimeTypesGiveKindsWithoutRegardToCase) {
    struct Row {
        const char* mime;
        const char* link;
        const char* kind;
    };
    // The MIME type decides first, in either case and with text after a semicolon. When it names
    // no video, the link does: ".flv" gives flv, "/hlv/" gives hlv without an extension, and a
    // link with neither gives mp4. That is why the link is set before the type is judged.
    const std::vector<Row> rows = {
        {"application/vnd.apple.mpegurl", "", "m3u8"}, {"application/x-mpegURL", "", "m3u8"},
        {"audio/x-wav", "", "wav"},                    {"video/x-msvideo; avi", "", "avi"},
        {"video/mpeg4", "", "m4e"},                    {"video/MP4", "", "mp4"},
        {"video/mpg", "", "mpeg"},                     {"text/html", "http://v.test/a.flv", "flv"},
        {"text/html", "http://v.test/hlv/a", "hlv"},   {"", "http://v.test/a", "mp4"},
    };
    for (const auto& row : rows) {
        ChannelDownItem item;
        item.setItemLinkURL(row.link);
        item.settingVideoTypeWithMIMEContentType(row.mime);
        EXPECT_EQ(item.itemVideoType, row.kind) << row.mime << " " << row.link;
    }
}

TEST(ChannelDownItemKindTest, TitlesLoseTheirMarkup) {
    // The markup goes when the title is set, nested tags included; an unclosed "<span" at the end
    // is cut off too.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"<span style=\"color:#ff0000;\">全场录像</span>", "全场录像"},
        {"<strong>全场录像</strong>", "全场录像"},
        {"<strong><span style=\"color:red;\">上半场</span></strong>", "上半场"},
        {"<span class=\"x\">下半场</span>", "下半场"},
        {"集锦<span", "集锦"},
        {"没有标记", "没有标记"},
    };
    for (const auto& [title, cleaned] : rows) {
        ChannelDownItem item;
        item.setItemTitle(title);
        EXPECT_EQ(item.itemTitle, cleaned) << title;
    }
}

TEST_F(ChannelDownItemTest, TheStripAsksElevenTimesAndRefusesThePageItself) {
    server.route("GET", "/play/self.html", [](const qvtest::ReceivedRequest&) {
        // The relative src resolves to the page's own address, which the strip counts as no video
        // found.
        return qvtest::Reply{200, "<html><head></head><body><video src=\"/play/self.html\"></video></body></html>",
                             "text/html"};
    });
    std::vector<std::optional<std::string>> found;
    const auto strip = GetDownPathManager::initAboveVFrame({0, 100, 320, 200}, "http://vod.quorvex.test/play/self.html",
                                                           "<strong>全场录像</strong>");
    // The strip starts 20 above the given frame: 100 - 20 = 80.
    EXPECT_EQ(strip->frame().origin.y, 80);
    EXPECT_EQ(strip->titleStr, "全场录像");
    strip->setVideoPath([&](const std::optional<std::string>& address, GetDownPathManager&) { found.push_back(address); });
    // Waiting for the first ask fixes the count: nine more seconds make ten asks with no report,
    // and the tenth brings the eleventh ask and one empty result.
    ASSERT_TRUE(qvtest::runUntil([&] { return strip->count == 1; }));
    qvtest::advance(9.0);
    EXPECT_TRUE(found.empty());
    qvtest::advance(1.0);
    EXPECT_EQ(strip->count, 11);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].has_value());

    std::vector<std::optional<std::string>> segmented;
    const auto second = GetDownPathManager::initAboveVFrame({0, 100, 320, 200}, "http://vod.quorvex.test/play/segmented.html", "");
    second->setVideoPath([&](const std::optional<std::string>& address, GetDownPathManager&) { segmented.push_back(address); });
    ASSERT_TRUE(qvtest::runUntil([&] { return !segmented.empty(); }));
    EXPECT_EQ(segmented[0], "http://vod.quorvex.test/hls/match/index.m3u8");
}
