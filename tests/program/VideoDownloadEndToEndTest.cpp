// The road of an offline video against the sample site as a process: the video item's two
// recorded links are resolved from their play pages and handed to the download queue, which
// fetches the HLS video segment by segment and the MP4 whole.

#include "tests/program/DownloadedVideo.h"
#include "tests/program/EndToEnd.h"

#include "app/NetworkState.h"
#include "core/Common.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/services/MovieFiles.h"
#include "platform/ui/core/View.h"
#include "platform/ui/web/WebView.h"
#include "video/ChannelDownItem.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The queue file holds both replays finished; the HLS folder's segments and the file equal the
// site's, and the local playlist opens with the summed duration.
void expectBothFinishedOnDisk(const std::filesystem::path& documents) {
    const auto content = std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR);
    const auto read = fnd::PropertyList::readList(documents / "downInfo.plist");
    ASSERT_TRUE(read);
    const auto& stored = *read;
    ASSERT_EQ(stored.size(), 2u);
    std::map<std::string, fnd::Json> byKind;
    for (const auto& dic : stored) {
        EXPECT_EQ(dic["downState"], "down_finish");
        byKind[dic["downVideoType"].get<std::string>()] = dic;
    }
    ASSERT_TRUE(byKind.count("m3u8") && byKind.count("mp4"));
    const auto videos = documents / "videos";
    const auto folder = videos / byKind["m3u8"]["downFileName"].get<std::string>();
    for (int i = 0; i < e2e::kMatchSegmentCount; ++i) {
        EXPECT_TRUE(bytesOf(folder / ("id" + std::to_string(i))) ==
                    bytesOf(content / e2e::kMatchSegmentFolder / ("seg" + std::to_string(i) + ".ts")))
            << i;
    }
    EXPECT_EQ(bytesOf(folder / "movie.m3u8"), e2e::kMatchLocalPlaylist);
    const auto probe = svc::probeMediaFile(folder / "movie.m3u8");
    EXPECT_GE(probe.videoStream, 0);
    EXPECT_NEAR(probe.duration, e2e::kMatchLocalDuration, 0.5);
    const auto file = videos / (byKind["mp4"]["downFileName"].get<std::string>() + ".mp4");
    EXPECT_TRUE(bytesOf(file) == bytesOf(content / "vod.quorvex.test/media/match.mp4"));
}

class VideoDownloadEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
        setOnWiFi(true);
    }

    // Resolves a link of the video item and adds it as the match page does.
    void download(const fnd::Json& link) {
        auto item = std::make_shared<ChannelDownItem>();
        item->setItemTitle(link["name"].get<std::string>());
        item->setItemLinkURL(link["url"].get<std::string>());
        bool done = false;
        item->setItemVideoGeted([&](bool success) {
            done = true;
            ASSERT_TRUE(success);
            auto& queue = DownManager::sharedDownloadManager();
            const std::string identify = "/tiyu/luxiang/5301.htm-" + item->itemTitle;
            if (item->itemVideoType == "m3u8") {
                queue.m3u8VideoDataDownLoadWithURL(item->itemDownURL, item->itemTitle, identify);
            } else {
                queue.downVideoWithPath(item->itemTitle, item->itemDownURL, identify, queue.freshTimeIdentify(),
                                        item->itemVideoType);
            }
        });
        item->getItemDownURLBackGroundOnView(host);
        // The page loads, then the next attempt finds its video.
        ASSERT_TRUE(qvtest::runUntil([&] { return !item->webV() || !item->webV()->isLoading(); }));
        qvtest::advance(1.0);
        ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    }

    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    std::shared_ptr<ui::View> host = ui::View::create({0, 0, 375, 667});
};

}  // namespace

TEST_F(VideoDownloadEndToEndTest, TheSegmentedAndTheSingleFileReplayEndFinishedOnDisk) {
    const auto content = std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR);
    const auto videoItem = fnd::Json::parse(bytesOf(content / "www.qv.quorvex.test/m/ios/json/tiyu/luxiang/5301.htm"));
    const auto& links = videoItem["link"];
    ASSERT_EQ(links[0]["name"], "全场录像(分段)");
    ASSERT_EQ(links[1]["name"], "全场录像(单文件)");
    download(links[0]);
    download(links[1]);
    auto& queue = DownManager::sharedDownloadManager();
    ASSERT_TRUE(qvtest::runUntil([&] {
        const auto& list = queue.getCurrentDownList();
        return list.size() == 2 && list[0]->itemState == DownStateFinished && list[1]->itemState == DownStateFinished;
    }, 60));
    expectBothFinishedOnDisk(fnd::AppFolders::documents());
}

// The same road as a user takes it in the program: the video item's inside page, its menu's
// "下载", the segmented replay, then the single file.
TEST(VideoDownloadProgramTest, TheMenusDownloadsEndFinishedOnDisk) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("download-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The page's first-run guide (a TeachView over the window) goes with a tap; the input bar's
    // left button, its picture "更多", opens the menu.
    const auto choose = [](const std::string& name) {
        return "tapimage \"更多\"\n" + e2e::waitFor({"下载"}) + "tap \"下载\"\n" + e2e::waitFor({"选择要您下载的视频"}) +
               "tap " + e2e::quoted(name) + "\n" + e2e::waitFor({name + "\n下载成功"});
    };
    const std::string script = e2e::waitFor({"北城 vs 南港 全场录像"}) + "waitview \"TeachView \" " +
                               std::to_string(e2e::kScreenSeconds) + "\ntapview \"TeachView \"\n" +
                               choose("全场录像(分段)") + choose("全场录像(单文件)");
    const auto pushes = e2e::siteFolder() / "pushes" / "video-download.json";
    const auto run = e2e::runScript(site, home, "download.txt", script, {"--launch-push", pushes.string()});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    expectBothFinishedOnDisk(home / "Documents");
    EXPECT_EQ(site.stop(), 0);
}
