// My pictures as a user meets them: an app folder whose "imgAlbum" holds two of the sample
// site's pictures and a hidden file; the drawer's "我的下载", then "我的图片", shows two thumbnails;
// one opens the pager and a tap closes it; in edit mode one ticked picture is deleted.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The grid's second cell, once the folder has been read.
const std::string kWaitSecondThumbnail = "waitview \"UIButton 105,79,75,75\" 30\n";
// The grid's first cell (at the top of the grid) opens the pager, which covers the window with
// its page and its share button at the bottom right; its flight in ends.
const std::string kOpenFirstThumbnail =
    "tapview \"UIButton 15,79,75,75\"\nwaitview \"UIButton 317,609,50,50\" 30\nwaitstill 30\n";
// A tap on the pager's page closes it: the grid's bar shows again once its flight out ends.
const std::string kClosePager = "tapview \"UIScrollView 0,0,375,667\"\n" + e2e::waitFor({"编辑"}) + "waitstill 30\n";

TEST(MyPicturesEndToEndTest, TheDownloadsMenuShowsSavedPicturesAndDeletesATickedOne) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("my-pictures-home");
    const auto album = home / "Documents" / "imgAlbum";
    fs::create_directories(album);
    const auto pictures = fs::path(QV_SAMPLE_SITE_CONTENT_DIR) / "img.qvcdn.quorvex.test" / "pic";
    fs::copy_file(pictures / "court-1.jpg", album / "court-1.jpg");
    fs::copy_file(pictures / "pitch-2.png", album / "pitch-2.png");
    std::ofstream(album / ".hidden") << "not a picture";
    const auto grid = qvtest::appHome() / "my-pictures-grid.txt";
    const auto pager = qvtest::appHome() / "my-pictures-pager.txt";
    const auto closed = qvtest::appHome() / "my-pictures-closed.txt";
    const auto deleted = qvtest::appHome() / "my-pictures-deleted.txt";
    const auto shot = qvtest::appHome() / "my-pictures.png";
    // The thumbnails show no text: the grid's cells are waited for where they lie (the first
    // lies 15 points in, below the bar; 375 points wide: 75-point cells), as are the pager's share
    // button and the ends of the pager's flights. The pager's page covers the window: a tap on it
    // closes it. The deletion runs off the main thread under a "正在删除" notice, which goes once
    // the ticked file is gone.
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"我的下载"}) + "tap \"我的下载\"\n" +
        e2e::waitFor({"我的图片"}) + "tap \"我的图片\"\n" + e2e::waitFor({"编辑"}) + kWaitSecondThumbnail + "dump " +
        grid.string() + "\nscreenshot " + shot.string() + "\n" + kOpenFirstThumbnail + "dump " + pager.string() + "\n" +
        kClosePager + "dump " + closed.string() + "\ntap \"编辑\"\n" + e2e::waitFor({"完成", "清 除"}) +
        "tapview \"UIButton 105,79,75,75\"\ntap \"清 除\"\nwaitgone \"正在删除\" 30\n" + e2e::waitFor({"完成"}) + "dump " +
        deleted.string() + "\n";
    const auto run = e2e::runScript(site, home, "my-pictures-script.txt", script);
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    e2e::keepPicture(shot);

    const std::string shown = qvtest::readTextFile(grid);
    // Two thumbnails of 75 points, 15 in (window points: below the bar).
    EXPECT_NE(shown.find("UIButton 15,79,75,75"), std::string::npos) << shown;
    EXPECT_NE(shown.find("UIButton 105,79,75,75"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"我的图片\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"编辑\""), std::string::npos) << shown;
    // The pager covers the window: its pages and its share button at the bottom right, no grid.
    const std::string paging = qvtest::readTextFile(pager);
    EXPECT_NE(paging.find("UIButton 317,609,50,50"), std::string::npos) << paging;
    EXPECT_EQ(paging.find("\"编辑\""), std::string::npos) << paging;
    EXPECT_EQ(qvtest::readTextFile(closed).find("UIButton 317,609,50,50"), std::string::npos);
    EXPECT_NE(qvtest::readTextFile(deleted).find("\"完成\""), std::string::npos);
    EXPECT_TRUE(fs::exists(album / "court-1.jpg"));
    EXPECT_FALSE(fs::exists(album / "pitch-2.png"));
    EXPECT_TRUE(fs::exists(album / ".hidden"));
    EXPECT_EQ(site.stop(), 0);
}

// Three hundred saved pictures: the page opens with its grid, a drag scrolls it well past the
// first rows; back at the top a thumbnail opens the pager and a tap closes it.
TEST(MyPicturesEndToEndTest, ThreeHundredSavedPicturesOpenAndScroll) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("my-pictures-300-home");
    const auto album = home / "Documents" / "imgAlbum";
    fs::create_directories(album);
    const auto pictures = fs::path(QV_SAMPLE_SITE_CONTENT_DIR) / "img.qvcdn.quorvex.test" / "pic";
    for (int i = 0; i < 300; ++i) {
        fs::copy_file(pictures / (i % 2 ? "court-1.jpg" : "court-3.jpg"), album / ("saved-" + std::to_string(i) + ".jpg"));
    }
    const auto grid = qvtest::appHome() / "my-pictures-300-grid.txt";
    const auto scrolled = qvtest::appHome() / "my-pictures-300-scrolled.txt";
    const auto pager = qvtest::appHome() / "my-pictures-300-pager.txt";
    const auto closed = qvtest::appHome() / "my-pictures-300-closed.txt";
    const auto shot = qvtest::appHome() / "my-pictures-300.png";
    // Thumbnails show no text: the run waits for the first row's last cell, which comes with the
    // others once the folder has been read off the main thread (300 pictures decoded and scaled
    // to cells, slowly in a sanitized build). Each set of drags is followed by the end of its glide.
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"我的下载"}) + "tap \"我的下载\"\n" +
        e2e::waitFor({"我的图片"}) + "tap \"我的图片\"\n" + e2e::waitFor({"编辑"}) +
        "waitview \"UIButton 285,79,75,75\" 120\ndump " + grid.string() +
        "\ndrag 187.5 600 187.5 120 0.3\ndrag 187.5 600 187.5 120 0.3\nwaitstill 30\ndump " + scrolled.string() +
        "\nscreenshot " + shot.string() +
        "\ndrag 187.5 150 187.5 650 0.3\ndrag 187.5 150 187.5 650 0.3\ndrag 187.5 150 187.5 650 0.3\nwaitstill 30\n" +
        kOpenFirstThumbnail + "dump " + pager.string() + "\n" + kClosePager + "dump " + closed.string() + "\n";
    const auto run = e2e::runScript(site, home, "my-pictures-300-script.txt", script);
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    e2e::keepPicture(shot);

    const std::string shown = qvtest::readTextFile(grid);
    EXPECT_NE(shown.find("UIButton 15,79,75,75"), std::string::npos) << shown;
    EXPECT_NE(shown.find("UIButton 285,79,75,75"), std::string::npos) << shown;
    // Scrolled: the first row has gone up out of sight, later rows fill the window.
    const std::string after = qvtest::readTextFile(scrolled);
    EXPECT_EQ(after.find("UIButton 15,79,75,75"), std::string::npos) << after;
    EXPECT_NE(after.find("UIButton 15,"), std::string::npos) << after;
    const std::string paging = qvtest::readTextFile(pager);
    EXPECT_NE(paging.find("UIButton 317,609,50,50"), std::string::npos) << paging;
    EXPECT_EQ(paging.find("\"编辑\""), std::string::npos) << paging;
    EXPECT_EQ(qvtest::readTextFile(closed).find("UIButton 317,609,50,50"), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
