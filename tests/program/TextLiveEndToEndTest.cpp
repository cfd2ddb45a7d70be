// Text live on a live match's page as a user meets it: on an app folder past its first run, the
// page of a running match fills its text-live table, over the socket or by polling the cache
// files as the configuration says, and keeps taking the lines the site writes later.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> textLiveLogLines(const std::vector<std::string>& log, const std::string& part) {
    std::vector<std::string> lines;
    for (const auto& line : log) {
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> textLiveLogLines(const qvtest::SampleSiteProcess& site, const std::string& part) {
    return textLiveLogLines(site.logLines(), part);
}

// The batches of lines the socket sent, the first answer included.
std::size_t linesBatches(const std::vector<std::string>& log) {
    std::size_t batches = 0;
    for (const auto& line : textLiveLogLines(log, "ws-loaddata")) {
        if (line.find(" 0 lines") == std::string::npos) ++batches;
    }
    return batches;
}

// The first answer and at least one batch written after the page opened, and a ping answered.
bool socketFedThePage(const std::vector<std::string>& log) {
    return linesBatches(log) >= 2 && !textLiveLogLines(log, "ws-pong").empty();
}

// Every line of the text live shows its presenter.
const std::string kPresenter = "主播小林";

TEST(TextLiveEndToEndTest, TheSocketFeedsThePageAndAnswersThePing) {
    // A basketball match writes a line every three minutes of play: at sixty times real speed
    // one comes every few seconds while the first half is played, whenever the page opens.
    auto arguments = e2e::overlay("text-live-socket");
    arguments.insert(arguments.end(), {"--start", "10:58", "--speed", "60", "--ws-ping-every", "1"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("socket-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Today's running match of 海城飞鲨 (tip-off 11:00), from the schedule's "全部" page.
    const auto page = qvtest::appHome() / "socket-page.txt";
    // The page stays open until the test has seen in the site's log what it waits for.
    const auto program = e2e::startScript(site, home, "socket-script.txt",
                                          e2e::tapRowOf("海城飞鲨") + e2e::waitFor({kPresenter}) + "dump " + page.string() + "\nwait 120\n");
    const bool dumped = qvtest::waitForFile(page, 2 * e2e::kScreenSeconds);
    const bool fed = site.waitForLog(socketFedThePage, e2e::kScreenSeconds);
    const auto stopped = program->stop(SIGTERM);
    ASSERT_TRUE(dumped) << program->errors();
    EXPECT_EQ(stopped, 1) << "ended by the test\n" << program->errors();

    const std::string shown = qvtest::readTextFile(page);
    EXPECT_NE(shown.find(kPresenter), std::string::npos) << shown;
    std::string events;
    for (const auto& line : textLiveLogLines(site, "ws-")) events += line + "\n";
    EXPECT_TRUE(fed) << events;
    EXPECT_GE(linesBatches(site.logLines()), 2u) << events;
    EXPECT_FALSE(textLiveLogLines(site, "ws-pong").empty());
    EXPECT_EQ(site.stop(), 0);
}

// With the default configuration the page's update timer polls the text-live cache files.
TEST(TextLiveEndToEndTest, PollingFillsThePageFromTheCacheFiles) {
    // Today's match of 江东流星 (kick-off 19:30) is running, with the site's clock stopped.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:50", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("polling-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto page = qvtest::appHome() / "polling-page.txt";
    const auto run = e2e::runScript(site, home, "polling-script.txt",
                                    e2e::tapRowOf("江东流星") + e2e::waitFor({kPresenter}) +
                                        "dump " + page.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    const std::string shown = qvtest::readTextFile(page);
    EXPECT_NE(shown.find(kPresenter), std::string::npos) << shown;
    EXPECT_TRUE(textLiveLogLines(site, "ws-open").empty());
    EXPECT_FALSE(textLiveLogLines(site, "livecache.qvcdn.quorvex.test").empty());
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
