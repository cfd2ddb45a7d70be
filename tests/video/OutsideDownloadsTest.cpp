// A match's download choice takes its video address from another site's page: the page, the
// probe of that address, its playlist, the playlist's segments and the file reach nothing of this
// machine when the address names a host that resolves here. The app's own addresses keep their
// reach.
#include "tests/video/DownloadFixture.h"

#include "platform/ui/core/View.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/net/NameResolvingHere.h"
#include "video/ChannelDownItem.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"

using namespace downloadtest;

namespace {

class OutsideDownloadsTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        for (const char* path : {"/v.mp4", "/seg0.ts"}) {
            target.route("GET", path, [](const auto&) { return qvtest::Reply{200, std::string(4096, 'v'), "video/mp4"}; });
        }
        target.route("GET", "/list.m3u8", [this](const auto&) {
            return qvtest::Reply{200, playlistAt(here.url("/seg0.ts")), "application/vnd.apple.mpegurl"};
        });
        server.route("GET", "/play/outside.html", [this](const auto&) {
            return qvtest::Reply{200, "<html><head></head><body><video src=\"" + here.url("/v.mp4") + "\"></video></body></html>",
                                 "text/html"};
        });
        server.route("GET", "/outside-segments.m3u8", [this](const auto&) {
            return qvtest::Reply{200, playlistAt(here.url("/seg0.ts")), "application/vnd.apple.mpegurl"};
        });
    }
    static std::string playlistAt(const std::string& segment) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:2.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
    }

    qvtest::LoopbackServer target;
    qvtest::NameResolvingHere here{"dl.here.example", target.port()};
};

}  // namespace

TEST_F(OutsideDownloadsTest, TheAddressAPageChoseIsProbedAsOutsideContent) {
    auto item = std::make_shared<ChannelDownItem>();
    std::vector<bool> results;
    item->setItemLinkURL("http://vod.quorvex.test/play/outside.html");
    item->setItemVideoGeted([&](bool success) { results.push_back(success); });
    const auto host = ui::View::create({0, 0, 320, 480});
    item->getItemDownURLBackGroundOnView(host);
    ASSERT_TRUE(item->webV());
    EXPECT_TRUE(item->webV()->showsOutsideContent());
    ASSERT_TRUE(qvtest::runUntil([&] { return !item->webV()->isLoading(); }));
    qvtest::advance(1.0);
    ASSERT_TRUE(qvtest::runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(item->itemDownURL, here.url("/v.mp4"));
    // The probe was refused: the kind comes from the address.
    EXPECT_EQ(item->itemVideoType, "mp4");
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(target.requestCount(), 0u);
}

TEST_F(OutsideDownloadsTest, DownloadsOfAddressesTheAppDoesNotNameReachNothingHere) {
    const struct {
        const char* identify;
        std::string url;
        bool hls;
    } cases[] = {
        {"file", here.url("/v.mp4"), false},
        {"playlist", here.url("/list.m3u8"), true},
        {"segments", "http://vod.quorvex.test/outside-segments.m3u8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identify);
        if (c.hls) {
            queue().m3u8VideoDataDownLoadWithURL(c.url, c.identify, c.identify);
        } else {
            queue().downVideoWithPath(c.identify, c.url, c.identify, queue().freshTimeIdentify(), "mp4");
        }
        ASSERT_TRUE(waitForState(c.identify, DownStatePaused));
        EXPECT_EQ(target.requestCount(), 0u);
    }
    // The same file by the address of this machine, as the app's own servers are named, arrives.
    queue().downVideoWithPath("own", target.url("/v.mp4"), "own", queue().freshTimeIdentify(), "mp4");
    ASSERT_TRUE(waitForState("own", DownStateFinished));
    EXPECT_EQ(target.requestCount(), 1u);
}
