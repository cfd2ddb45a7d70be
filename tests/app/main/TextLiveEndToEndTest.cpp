// Text live on a live match's page as a user meets it: on an app folder past its first run, the
// page of a running match fills its text-live table, over the socket or by polling the cache
// files as the configuration says, and keeps taking the lines the site writes later.

#include "tests/app/main/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> textLiveLogLines(const qvtest::SampleSiteProcess& site, const std::string& part) {
    std::vector<std::string> lines;
    for (const auto& line : site.logLines()) {
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Opens today's running match of 江东流星 (kick-off 19:30) from the "重要" page and dumps it.
std::string openRunningMatch(const qvtest::SampleSiteProcess& site, const std::string& name) {
    const auto home = e2e::seededHome(name + "-home");
    const auto list = qvtest::appHome() / (name + "-list.txt");
    const auto page = qvtest::appHome() / (name + "-page.txt");
    const std::string toPage = "wait 8\ntap 187.5 10\nwait 1\ntap \"重要\"\nwait 3\n";
    const auto listed = e2e::runScript(site, home, name + "-list-script.txt", toPage + "dump " + list.string() + "\n");
    EXPECT_TRUE(listed.status && *listed.status == 0) << listed.errors;
    const auto row = e2e::topmostLabelCentre(qvtest::readTextFile(list), "江东流星");
    EXPECT_FALSE(row.empty());
    const auto run = e2e::runScript(site, home, name + "-script.txt", toPage + "tap " + row + "\nwait 20\ndump " + page.string() + "\n");
    EXPECT_TRUE(run.status && *run.status == 0) << run.errors;
    return qvtest::readTextFile(page);
}

TEST(TextLiveEndToEndTest, TheSocketFeedsThePageAndAnswersThePing) {
    // Late in the first half at thirty times real speed (the list run before the page takes some
    // site minutes): the half-time line comes while the page shows.
    auto arguments = e2e::overlay("text-live-socket");
    arguments.insert(arguments.end(), {"--start", "19:57", "--speed", "30", "--ws-ping-every", "1"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const std::string shown = openRunningMatch(site, "socket");
    EXPECT_NE(shown.find("主播小林"), std::string::npos) << shown;
    std::size_t pushed = 0;
    for (const auto& line : textLiveLogLines(site, "ws-loaddata")) {
        if (line.find(" 0 lines") == std::string::npos) ++pushed;
    }
    // The first answer and at least one batch written after the page opened.
    std::string events;
    for (const auto& line : textLiveLogLines(site, "ws-")) events += line + "\n";
    EXPECT_GE(pushed, 2u) << events;
    EXPECT_FALSE(textLiveLogLines(site, "ws-pong").empty());
    EXPECT_EQ(site.stop(), 0);
}

// With the default configuration the page's update timer polls the text-live cache files.
TEST(TextLiveEndToEndTest, PollingFillsThePageFromTheCacheFiles) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:50", "--speed", "30"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const std::string shown = openRunningMatch(site, "polling");
    EXPECT_NE(shown.find("主播小林"), std::string::npos) << shown;
    EXPECT_TRUE(textLiveLogLines(site, "ws-open").empty());
    EXPECT_FALSE(textLiveLogLines(site, "livecache.qvcdn.quorvex.test").empty());
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
