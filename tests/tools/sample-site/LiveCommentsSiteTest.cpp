// The comment rooms of the live day's matches on the sample site: comments come with the site's
// clock from half an hour before the kick-off, newest first, some answering an earlier one and
// some by the signed-in sample user; counts and hot comments follow them. Other files keep the
// site's fixed comment files.

#include "LiveDay.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

const char* const kComments = "http://comment.qv.quorvex.test";

ordered_json loadCommentJson(const std::string& url) {
    const auto result = qvtest::load(url);
    EXPECT_FALSE(result.error) << url << (result.error ? " " + result.error->localizedDescription : std::string());
    EXPECT_EQ(result.response.statusCode, 200) << url;
    return ordered_json::parse(result.data, nullptr, false);
}

// The site started at `start`, running `speed` times faster than real time, its addresses set for
// this process while it runs.
class RunningCommentSite {
public:
    RunningCommentSite(const char* start, const char* speed, std::vector<std::string> more = {})
        : site_(QV_SAMPLE_SITE_PATH, [&] {
              std::vector<std::string> arguments = {"--start", start, "--speed", speed};
              arguments.insert(arguments.end(), more.begin(), more.end());
              return arguments;
          }()) {
        for (const auto& [name, value] : site_.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    ~RunningCommentSite() {
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
        EXPECT_EQ(site_.stop(), 0);
    }
    bool ready() const { return site_.ready(); }
    std::string errors() const { return site_.errors(); }

private:
    qvtest::SampleSiteProcess site_;
};

site::PlannedMatch commentMatchStartingAt(const std::string& kickoff) {
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    const auto found = std::find_if(matches.begin(), matches.end(), [&](const auto& m) { return m.kickoffText() == kickoff; });
    EXPECT_NE(found, matches.end()) << kickoff;
    return found == matches.end() ? site::PlannedMatch{} : *found;
}

std::string newestCommentsURL(const site::PlannedMatch& match) {
    return std::string(kComments) + "/json_cache.php?file=" + match.commentKey() + "&pageno=-1&key=1";
}

std::set<std::string> commentIdsOf(const ordered_json& list) {
    std::set<std::string> ids;
    for (const auto& entry : list) ids.insert(entry["id"].get<std::string>());
    return ids;
}

}  // namespace

TEST(LiveCommentsSiteTest, ARunningMatchsRoomFillsWithTheClock) {
    const auto running = commentMatchStartingAt("19:30");
    // A minute of the site's clock each second.
    RunningCommentSite site("19:50", "60");
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto earlier = loadCommentJson(newestCommentsURL(running));
    ASSERT_TRUE(earlier.is_object()) << site.errors();
    // From 19:00, one every two minutes: 26 by 19:50.
    const std::size_t shown = earlier["list"].size();
    ASSERT_GE(shown, 26u);
    EXPECT_EQ(earlier["info"]["root_num"], std::to_string(shown));
    const auto counts = loadCommentJson(std::string(kComments) + "/json_cache.php?file=" + running.commentKey() + "&count_only=YES");
    EXPECT_GE(std::stoul(counts["root_num"].get<std::string>()), shown);
    EXPECT_GT(std::stoul(counts["all_num"].get<std::string>()), std::stoul(counts["root_num"].get<std::string>()))
        << "answers count their quoted comment";

    const auto& list = earlier["list"];
    EXPECT_GT(list[0]["createtime"].get<std::string>(), list[1]["createtime"].get<std::string>()) << "newest first";
    EXPECT_EQ(list[0]["filename"], running.commentKey());
    bool answers = false, sampleUser = false;
    std::set<int> rooms;
    std::set<std::string> texts;
    for (const auto& entry : list) {
        texts.insert(entry["content"].get<std::string>());
        answers = answers || (entry.contains("children") && entry["children"].size() == 1);
        sampleUser = sampleUser || entry["username"] == "Quorvex示例用户";
        rooms.insert(entry["room"].get<int>());
    }
    EXPECT_TRUE(answers);
    EXPECT_TRUE(sampleUser);
    EXPECT_EQ(rooms, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(texts.size(), list.size()) << "every comment says something of its own";

    const auto hot = loadCommentJson(std::string(kComments) + "/mobile/hot.php?file=" + running.commentKey());
    ASSERT_EQ(hot.size(), 5u);
    for (std::size_t i = 1; i < hot.size(); ++i) {
        EXPECT_GE(std::stoi(hot[i - 1]["up"].get<std::string>()), std::stoi(hot[i]["up"].get<std::string>()));
    }

    // A match that starts long after has no comments yet.
    const auto later = loadCommentJson(newestCommentsURL(commentMatchStartingAt("21:45")));
    EXPECT_TRUE(later["list"].empty());
    EXPECT_EQ(later["info"]["root_num"], "0");

    // Any other file keeps the fixed comment file.
    const auto fixed = loadCommentJson(std::string(kComments) + "/json_cache.php?file=pinglun-20261213-zuqiu-2001&pageno=0");
    EXPECT_EQ(fixed["list"][0]["id"], "93000");

    // Newer comments come on top as the clock runs; the earlier ones stay.
    ordered_json grown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        grown = loadCommentJson(newestCommentsURL(running));
    } while (grown["list"].size() <= shown && std::chrono::steady_clock::now() < deadline);
    ASSERT_GT(grown["list"].size(), shown);
    const auto before = commentIdsOf(earlier["list"]);
    const auto after = commentIdsOf(grown["list"]);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    EXPECT_EQ(before.count(grown["list"][0]["id"].get<std::string>()), 0u);
}

TEST(LiveCommentsSiteTest, EachNewestPageMovesTheRoomsTimeOnByTheCommentStep) {
    const auto running = commentMatchStartingAt("19:30");
    // The clock stands still; every newest page served moves the room ten minutes on.
    RunningCommentSite site("19:50", "0", {"--comment-step", "600"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto countsURL = std::string(kComments) + "/json_cache.php?file=" + running.commentKey() + "&count_only=YES";
    const auto before = loadCommentJson(countsURL);
    const auto first = loadCommentJson(newestCommentsURL(running));
    ASSERT_TRUE(first.is_object()) << site.errors();
    // From 19:00, one every two minutes: 26 at 19:50.
    EXPECT_EQ(first["info"]["root_num"], "26");
    EXPECT_EQ(before["root_num"], "26") << "counts move nothing on";
    EXPECT_EQ(loadCommentJson(countsURL)["root_num"], "31") << "counts follow the room's time";
    const auto second = loadCommentJson(newestCommentsURL(running));
    EXPECT_EQ(second["info"]["root_num"], "31");
    EXPECT_EQ(commentIdsOf(first["list"]).count(second["list"][0]["id"].get<std::string>()), 0u) << "newer on top";
}
