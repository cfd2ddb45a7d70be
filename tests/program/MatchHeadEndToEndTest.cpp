// The head of a running match's page as a user meets it: on an app folder past its first run,
// the football and the basketball page show both teams and the score, and a tap on the home
// side's support button adds one to its count.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The count on the home side's support button of the head, none when the dump shows none.
std::optional<long> homeSupportCount(const std::string& dump) {
    const std::string button = "UIButton 10,124,150,40 \"";
    const auto at = dump.find(button);
    if (at == std::string::npos) return std::nullopt;
    try {
        return std::stol(dump.substr(at + button.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A score as the head writes it: " H - V ".
bool showsScore(const std::string& dump) {
    const auto at = dump.find("QVHeadNBALiveView");
    if (at == std::string::npos) return false;
    const auto dash = dump.find(" - ", at);
    return dash != std::string::npos && dash > 0 && std::isdigit(static_cast<unsigned char>(dump[dash - 1])) &&
           std::isdigit(static_cast<unsigned char>(dump[dash + 3]));
}

struct HeadCase {
    const char* name;
    const char* siteStart;  // the live day's clock, stopped there: the match is running
    const char* team;       // a team that plays in the running match every day
    const char* otherTeamOfLeague[3];
    const char* period;  // what the head shows of the match's time then
};

class MatchHeadEndToEndTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(MatchHeadEndToEndTest, TheHeadShowsTeamsAndScoreAndAVoteAddsOne) {
    const auto& c = GetParam();
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", c.siteStart, "--speed", "0"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    // The schedule opens on its "全部" page, which lists every match of the day.
    const auto home = e2e::seededHome(std::string(c.name) + "-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto page = qvtest::appHome() / (std::string(c.name) + "-page.txt");
    const auto voted = qvtest::appHome() / (std::string(c.name) + "-voted.txt");
    // The run opens the match's row from the schedule and takes the page's first-run guide away
    // once the page's tab titles show. The head shows the match's time with the score; a vote
    // (the home side's support button, by its picture) adds one at once and says so. The support
    // buttons show "0" from the head's making until their counts arrive, asked for as it is made.
    const auto run = e2e::runScript(site, home, std::string(c.name) + "-script.txt",
                                    e2e::tapRowOf(c.team) + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() +
                                        e2e::waitFor({c.period}) + "waitgone \"0\" 30\ndump " + page.string() +
                                        "\ntapimage \"btn_host_praise\"\n" + e2e::waitFor({"点赞成功"}) + "dump " +
                                        voted.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    const auto shown = qvtest::readTextFile(page);
    EXPECT_NE(shown.find(std::string("\"") + c.team + "\""), std::string::npos) << shown;
    int opponents = 0;
    for (const char* other : c.otherTeamOfLeague) opponents += shown.find(std::string("\"") + other + "\"") != std::string::npos;
    EXPECT_EQ(opponents, 1) << shown;
    EXPECT_TRUE(showsScore(shown)) << shown;
    const auto before = homeSupportCount(shown);
    const auto after = homeSupportCount(qvtest::readTextFile(voted));
    ASSERT_TRUE(before && after) << shown;
    EXPECT_EQ(*after, *before + 1);
    EXPECT_EQ(site.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    RunningMatches, MatchHeadEndToEndTest,
    ::testing::Values(HeadCase{"football", "19:50", "江东流星", {"松原铁卫", "临海蓝鲸", "东湾海燕"}, "上半场 21'"},
                      HeadCase{"basketball", "11:10", "海城飞鲨", {"云岭雪豹", "金港火凤", "河阳战马"}, "第1节 02:00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
