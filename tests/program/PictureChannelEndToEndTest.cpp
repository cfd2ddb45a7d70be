// The picture channel as a user meets it, against the sample site: the drawer's "图片频道" lists
// the site's albums under the three categories; the first album opens on "1/5", a drag pages to
// "2/5", and a long press saves that picture with the served bytes into the user's pictures and
// the saved-photos album.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

TEST(PictureChannelEndToEndTest, TheDrawerOpensTheChannelAndAnAlbumPictureIsSaved) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("pictures-home");
    const auto listed = qvtest::appHome() / "pictures-list.txt";
    const auto opened = qvtest::appHome() / "pictures-album.txt";
    const auto paged = qvtest::appHome() / "pictures-paged.txt";
    const auto saved = home / "Documents" / "imgAlbum" / "court-2.png";
    const auto channelShot = qvtest::appHome() / "pictures-channel.png";
    const auto albumShot = qvtest::appHome() / "pictures-album.png";
    // The program stays up after the tap on "保存图片": the test waits for the saved file, then
    // ends it. The long press goes to the picture filling the album's page, once the page has
    // come to rest on the second picture: nothing else names the place.
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"图片频道"}) + "tap \"图片频道\"\n" +
        e2e::waitFor({"篮球", "足球", "其他", "冬季联赛总决赛 第七场", "北城队主场揭幕战", "发布时间2026-12-12"}) +
        "dump " + listed.string() + "\nscreenshot " + channelShot.string() + "\ntap \"冬季联赛总决赛 第七场\"\n" + e2e::waitFor({"1/5", "开场跳球，双方首发悉数登场。"}) +
        "dump " + opened.string() + "\ndrag 320 400 40 400 0.4\n" + e2e::waitFor({"2/5"}) + "waitstill 30\ndump " +
        paged.string() + "\nscreenshot " + albumShot.string() +
        "\nwaitview \"PictureChannelCell 0,64,375,603\" 30\nlongpress 187 400\n" + e2e::waitFor({"保存图片"}) +
        "tap \"保存图片\"\nwait 120\n";
    const auto program = e2e::startScript(site, home, "pictures-script.txt", script);
    const bool written = qvtest::waitForFile(saved, 4 * e2e::kScreenSeconds);
    // The saved-photos copy is written once the picture's own file is there.
    bool copied = false;
    for (int tick = 0; written && !copied && tick < 10 * e2e::kScreenSeconds; ++tick) {
        copied = std::filesystem::exists(home / "SavedPhotos") && !std::filesystem::is_empty(home / "SavedPhotos");
        if (!copied) program->wait(0.1);
    }
    program->stop(SIGTERM);
    ASSERT_TRUE(written) << program->errors();
    e2e::keepPicture(channelShot);
    e2e::keepPicture(albumShot);

    const std::string list = qvtest::readTextFile(listed);
    for (const std::string text : {"图片频道", "篮球", "足球", "其他", "焦点", "冬季联赛总决赛 第七场"}) {
        EXPECT_NE(list.find("\"" + text + "\""), std::string::npos) << text << "\n" << list;
    }
    EXPECT_NE(list.find("PictureChannelTableViewCell"), std::string::npos) << list;
    EXPECT_NE(qvtest::readTextFile(opened).find("PictureChannelCell"), std::string::npos);
    EXPECT_NE(qvtest::readTextFile(paged).find("\"2/5\""), std::string::npos);
    const auto served = qvtest::readTextFile(std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR) /
                                             "img.qvcdn.quorvex.test/pic/court-2.png");
    EXPECT_EQ(qvtest::readTextFile(saved), served);
    ASSERT_TRUE(copied);
    for (const auto& entry : std::filesystem::directory_iterator(home / "SavedPhotos")) {
        EXPECT_EQ(qvtest::readTextFile(entry.path()), served) << entry.path();
    }
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
