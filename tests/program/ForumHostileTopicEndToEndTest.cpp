// A forum topic whose head post and replies carry hostile content (overlays/hostile-forum-topic):
// scripts hidden in a comment or an svg style, a <base> pointing elsewhere, a <plaintext> after
// the text, pictures with encoded dots and of /dev/zero, file: and loopback links, pictures and
// backgrounds (percent-encoded hosts too), a table cell spanning 50,000,000 columns, a style
// variable defined by itself, a table of a hundred cells spanning 1000 columns each over 1000
// empty rows, 3,000 floats, a hundred characters 6000 px large, a reply naming 2,000 pictures,
// one whose picture's answer sets a cookie that is not cookie text, one whose animated picture's
// frames last 0xFFFFFF ms each (200 of them), and one whose picture never ends.
// Opened as a user would, the post's text shows at once, nothing is asked of the payloads' host or
// of this machine's addresses (its links to them tapped too), at most the limit of the flood's
// pictures is fetched, the page still answers a tap, and scrolled down to the replies the screen
// still goes back.

#include "forum/ForumPictureCopies.h"
#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace {

constexpr const char* kHostileTopic = "【测试】满是陷阱的帖子，正文照常显示";
constexpr const char* kHostileHeadText = "正文照常显示。";
// The head post's texts after its huge table span and after its self-defined style variable.
constexpr const char* kAfterTheSpan = "宽表格之后照常显示。";
constexpr const char* kAfterTheVariable = "样式变量之后照常显示。";
// The head post's texts after its wide table, its floats and its large characters.
constexpr const char* kAfterTheWideTable = "大表格之后照常显示。";
constexpr const char* kAfterTheFloats = "三千浮动之后照常显示。";
constexpr const char* kAfterTheLargeText = "大字之后照常显示。";
// The reply whose picture's answer sets a cookie that is not cookie text, as its label shows it:
// the picture's place, then the text after it.
constexpr const char* kAfterTheCrumbPicture = "带坏饼干的图  图后面的字照常显示";
// The reply whose animated picture's frames last 0xFFFFFF ms each, as its label shows it.
constexpr const char* kAfterTheLongFrames = "长帧动画  动画后面的字照常显示";
// The author of the reply that names 2,000 pictures.
constexpr const char* kFloodAuthor = "橙子不甜";
// The author of the last reply, whose picture's answer never ends.
constexpr const char* kEndlessAuthor = "流水不断";

std::string waitForHostileText(const std::string& text, int seconds) {
    return "waitfor " + e2e::quoted(text) + " " + std::to_string(seconds) + "\n";
}

// The head menu put away, the head post's `text` in sight again.
std::string putAwayHeadMenu(const std::string& text) {
    return e2e::waitFor({"踩"}) + "key back\nwaitgone \"踩\" " + std::to_string(e2e::kScreenSeconds) + "\n" +
           e2e::waitFor({text});
}

// The head post's links to a file and to this machine, scrolled into sight: each tap brings the
// head menu and opens nothing; the menu is put away.
std::string tapHeadLinks() {
    std::string lines;
    for (const char* link : {"本机文件", "本机视频", "本机页面"}) lines += "tap " + e2e::quoted(link) + "\n";
    return lines + putAwayHeadMenu(kAfterTheVariable);
}

// The topic opened as a user would: the head post, a login asked for and left, then down past the
// flood to the end of the list and its last reply, and back. Its picture's answer never ends
// (unless `endless` is false, an ordinary picture in its place): the run waits until the
// program has given it up (the site logs the client leaving), which a reader without a byte
// limit never does.
qvtest::ProgramRun readHostileTopic(const qvtest::SampleSiteProcess& site, const std::string& homeName,
                                    bool endless = true) {
    const auto home = e2e::seededHome(homeName);
    const std::string drag = "drag 187 600 187 100 2\nwaitstill 30\n";
    const std::string shortDrag = "drag 187 400 187 100 2\nwaitstill 30\n";
    return e2e::runScript(
        site, home, homeName + "-script.txt",
        e2e::scheduleReady() + "tap \"论坛\"\n" + e2e::waitFor({"篮球讨论区"}) + "tap \"篮球讨论区\"\n" +
            e2e::waitFor({kHostileTopic}) + "tap " + e2e::quoted(kHostileTopic) + "\n" +
            // A post that stalls the page (a picture read without end) fails here.
            waitForHostileText(kHostileHeadText, 5) + "tap \"收藏\"\n" + e2e::waitFor({"请先登录"}) +
            // Back from the login screen and down to the replies (slow drags, so the list stops
            // where the finger leaves it), the flood of pictures among them.
            "key back\n" + e2e::waitFor({kHostileHeadText}) + "waitgone \"请先登录\" " +
            std::to_string(e2e::kScreenSeconds) + "\n" + drag + drag + e2e::waitFor({kAfterTheSpan, kAfterTheVariable}) +
            tapHeadLinks() + shortDrag + e2e::waitFor({kAfterTheWideTable, kAfterTheFloats, kAfterTheLargeText}) +
            // The text after the large characters still answers a tap with the head menu.
            "tap " + e2e::quoted(kAfterTheLargeText) + "\n" + putAwayHeadMenu(kAfterTheLargeText) + drag + drag + drag +
            drag + drag + drag + drag +
            e2e::waitFor({kAfterTheCrumbPicture}) + "waitlog \"/forum/cookie-crumb.png\" 1 " +
            std::to_string(e2e::kScreenSeconds) + "\n" + "waitlog \"/forum/long-frames.webp\" 1 " +
            std::to_string(e2e::kScreenSeconds) + "\n" + e2e::waitFor({kAfterTheLongFrames}) + e2e::waitFor({kEndlessAuthor}) + "waitlog \"/forum/endless.png\" " + (endless ? "2 " : "1 ") +
            std::to_string(e2e::kScreenSeconds) + "\n" + e2e::waitFor({kEndlessAuthor}) + "key back\nwaitgone " + e2e::quoted(kEndlessAuthor) + " " +
            std::to_string(e2e::kScreenSeconds) + "\n" + e2e::waitFor({kHostileTopic}));
}

// The hosts the site was asked for, and how many of the flood's pictures.
struct AskedOfTheSite {
    std::set<std::string> hosts;
    std::set<std::string> paths;
    std::size_t floodPictures = 0;
};

AskedOfTheSite askedOf(const qvtest::SampleSiteProcess& site) {
    AskedOfTheSite asked;
    for (const auto& line : site.logLines()) {
        const auto entry = fnd::Json::parse(line, nullptr, false);
        if (!entry.is_object()) continue;
        asked.hosts.insert(entry.value("host", ""));
        asked.paths.insert(entry.value("path", ""));
        asked.floodPictures += entry.value("path", "").rfind("/forum/flood/", 0) == 0;
    }
    return asked;
}

TEST(ForumHostileTopicEndToEndTest, TheTopicShowsItsTextLoadsNoPayloadAndStillAnswers) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("hostile-forum-topic"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto run = readHostileTopic(site, "forum-hostile-home");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const auto asked = askedOf(site);
    for (const char* host : {"payload.quorvex.test", "127.0.0.1", "127.0.0.2", "localhost", "[::1]", "::1",
                             "192.168.1.1", "%31%32%37.0.0.1", "%6c%6fcalhost"})
        EXPECT_EQ(asked.hosts.count(host), 0u) << host << " was asked";
    for (const char* path : {"/head-probe.png", "/head-background.png", "/head-encoded.png", "/reply-probe.png",
                             "/reply-link/", "/videos/", "/private/"})
        EXPECT_EQ(asked.paths.count(path), 0u) << path << " was asked";
    EXPECT_LE(asked.floodPictures, forum_pictures::kMostPicturesPerMessage);
    EXPECT_EQ(site.stop(), 0);

    // The cookie that is not cookie text was refused, not kept.
    std::ifstream cookies(qvtest::appHome() / "forum-hostile-home" / "Library" / "Cookies" / "Cookies.json");
    const std::string kept((std::istreambuf_iterator<char>(cookies)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find("qv_crumb"), std::string::npos);
}

// The same run with the endless picture answered by an ordinary one: reading the endless one
// costs the program little more memory at its peak.
TEST(ForumHostileTopicEndToEndTest, APictureWithoutEndCostsBoundedMemory) {
    std::optional<long> endlessPeak;
    std::optional<long> ordinaryPeak;
    {
        qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("hostile-forum-topic"));
        ASSERT_TRUE(site.ready()) << site.errors();
        const auto run = readHostileTopic(site, "endless-home");
        ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
        endlessPeak = run.peakMemoryKiB;
        EXPECT_EQ(site.stop(), 0);
    }
    {
        // The overlay's copy with a file in the endless route's place.
        const auto overlay = qvtest::appHome() / "ordinary-picture-overlay";
        std::filesystem::copy(e2e::siteFolder() / "overlays" / "hostile-forum-topic", overlay,
                              std::filesystem::copy_options::recursive);
        const auto picture = overlay / "img.qvcdn.quorvex.test" / "forum" / "endless.png";
        std::filesystem::create_directories(picture.parent_path());
        std::filesystem::copy_file(e2e::siteFolder() / "content" / "img.qvcdn.quorvex.test" / "forum" / "board-12.png",
                                   picture);
        qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--overlay", overlay.string()}, "ordinary-site");
        ASSERT_TRUE(site.ready()) << site.errors();
        const auto run = readHostileTopic(site, "ordinary-home", false);
        ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
        ordinaryPeak = run.peakMemoryKiB;
        EXPECT_EQ(site.stop(), 0);
    }
    ASSERT_TRUE(endlessPeak && ordinaryPeak);
    std::cout << "peak memory: " << *endlessPeak / 1024 << " MiB with the endless picture, " << *ordinaryPeak / 1024
              << " MiB with an ordinary one\n";
    EXPECT_LT(*endlessPeak - *ordinaryPeak, 100 * 1024);
}

}  // namespace
