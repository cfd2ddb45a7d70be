// The app folder kept to its user: what a start, a sign-in and a download leave in it is readable
// by no other account whatever the umask, an older folder open to others is tightened at start,
// and a folder of another user is refused untouched.

#include "tests/program/EndToEnd.h"
#include "tests/support/FileModes.h"

#include "platform/foundation/files/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A user id other than this process's, as the nobody account has it.
constexpr uid_t kOtherUser = 65534;

// The drawer's "个人中心", then the QQ button of the login page (by its picture), which signs in
// through the QQ web login on the sample site. The run waits for a row the drawer lists only to a
// signed-in user ("我的竞猜"), which stays, rather than for the sign-in's toast, which a loaded
// machine's late frame can miss.
std::string signInWithQQ() {
    return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}) +
           "tap \"个人中心\"\ntapimage \"login_qq\"\n" + e2e::waitFor({"我的竞猜"});
}

// From the recorded match that the video-download push opens: its menu (the "更多" button at the
// left of the comment bar) slides in, and its "下载" and the replay named `name`, until it has
// finished.
std::string downloadReplay(const std::string& name) {
    return "tapimage \"更多\"\n" + e2e::waitFor({"下载"}) + "tap \"下载\"\n" + e2e::waitFor({"选择要您下载的视频"}) +
           "tap " + e2e::quoted(name) + "\n" + e2e::waitFor({name + "\n下载成功"});
}

// Every folder and file below `home` as "mode path", the folder's own entry first.
std::vector<std::string> modesBelow(const fs::path& home) {
    std::vector<std::string> modes{std::to_string(qvtest::modeOf(home))};
    for (const auto& item : fnd::FileSystem::listRecursive(home))
        modes.push_back(std::to_string(qvtest::modeOf(home / item)) + " " + item.string());
    return modes;
}

TEST(AppFolderPrivacyEndToEndTest, WhatAStartASignInAndADownloadLeaveIsPrivateWhateverTheUmask) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const qvtest::ScopedUmask open(0);
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // What the seeding tool leaves, and then what the sign-in run writes, before any later start
    // could tighten it.
    const auto seeded = qvtest::itemsNotPrivate(home);
    EXPECT_TRUE(seeded.empty()) << ::testing::PrintToString(seeded);
    const auto signIn = e2e::runScript(site, home, "sign-in.txt", signInWithQQ());
    ASSERT_TRUE(signIn.status && *signIn.status == 0) << signIn.errors;
    for (const auto& stored : {"Library/Cookies/Cookies.json", "Documents/com.quorvex.client.userInfo",
                               "Library/Preferences/com.quorvex.client.plist", "Documents/com.quorvex.client.setting"}) {
        EXPECT_TRUE(fs::is_regular_file(home / stored)) << stored;
        EXPECT_EQ(qvtest::modeOf(home / stored), 0600u) << stored;
    }
    const auto signedIn = qvtest::itemsNotPrivate(home);
    EXPECT_TRUE(signedIn.empty()) << ::testing::PrintToString(signedIn);
    // The sign-in run took the schedule's first-run guide away: the recorded match opens bare.
    const auto pushes = e2e::siteFolder() / "pushes" / "video-download.json";
    const auto download = e2e::runScript(
        site, home, "download.txt",
        e2e::waitFor({"北城 vs 南港 全场录像"}) + downloadReplay("全场录像(分段)") + downloadReplay("全场录像(单文件)"),
        {"--launch-push", pushes.string()});
    ASSERT_TRUE(download.status && *download.status == 0) << download.errors;

    for (const auto& stored :
         {"Library/Cookies/Cookies.json", "Documents/com.quorvex.client.userInfo",
          "Library/Preferences/com.quorvex.client.plist", "Documents/com.quorvex.client.setting",
          "Documents/downInfo.plist"}) {
        EXPECT_TRUE(fs::is_regular_file(home / stored)) << stored;
    }
    EXPECT_FALSE(fnd::FileSystem::listRecursive(home / "Library" / "Caches" / "default.images").empty());
    std::size_t finished = 0;
    for (const auto& item : fnd::FileSystem::listRecursive(home / "Documents" / "videos")) {
        finished += item.extension() == ".mp4" || item.filename() == "movie.m3u8";
    }
    EXPECT_EQ(finished, 2u);
    const auto loose = qvtest::itemsNotPrivate(home);
    EXPECT_TRUE(loose.empty()) << ::testing::PrintToString(loose);
    EXPECT_EQ(site.stop(), 0);
}

TEST(AppFolderPrivacyEndToEndTest, AFolderOpenToOthersIsTightenedAtStartAndStillServes) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = [] {
        const qvtest::ScopedUmask open(0);
        return e2e::seededSignedInHome("program-home", "球迷小王");
    }();
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The seeding tool keeps a signed-in folder (its cookies and login store) private too.
    const auto seeded = qvtest::itemsNotPrivate(home);
    EXPECT_TRUE(seeded.empty()) << ::testing::PrintToString(seeded);
    ::chmod(home.c_str(), 0755);
    for (const auto& item : fnd::FileSystem::listRecursive(home))
        ::chmod((home / item).c_str(), fs::is_directory(home / item) ? 0755 : 0644);

    // The seeded favourite sport leads past the first-run screens, the seeded sign-in to the
    // signed-in user's rows of the drawer.
    const auto run = e2e::runScript(site, home, "start.txt",
                                    e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"我的竞猜"}));
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    EXPECT_NE(run.errors.find("the app folder " + home.string() + " was open to other users; made it private"),
              std::string::npos)
        << run.errors;
    const auto loose = qvtest::itemsNotPrivate(home);
    EXPECT_TRUE(loose.empty()) << ::testing::PrintToString(loose);
    EXPECT_EQ(site.stop(), 0);
}

TEST(AppFolderPrivacyEndToEndTest, AFolderOfAnotherUserEndsTheProgramAndStaysAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
    const auto home = e2e::seededHome("their-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    ::chmod(home.c_str(), 0755);
    ASSERT_EQ(::chown(home.c_str(), kOtherUser, kOtherUser), 0);
    const auto before = modesBelow(home);

    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--home", home.string()},
                                        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 1);
    EXPECT_NE(run.errors.find("quorvex: the app folder " + home.string() +
                              " cannot be made private: it belongs to another user"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(modesBelow(home), before);
}

}  // namespace
