/*
 * Checks how the team catalogue becomes groups and teams, and where it comes from. A JSON array is
 * turned into groups by groupsFromCatalogue, and a single team can be built from its object and
 * written back in the upload form. The fetch asks the server first and uses the built-in copy when
 * the answer is unusable or the host cannot be reached. In both cases the groups arrive through a
 * callback, which the fetch tests wait for.
 */
#include "follow/FocusTeamElement.h"
#include "follow/TeamItem.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using followtest::groupObject;
using followtest::teamObject;
using qvtest::Reply;

TEST(TeamCatalogue, GroupsTeamsSportsAndKeys) {
    const auto catalogue = fnd::Json::array({
        groupObject("NBA", {teamObject("全部", "nba_all", "篮球"), teamObject("海城飞鲨", "t1", "足球")}),
        groupObject("银河超级联赛", {teamObject("江东流星", "t3", "足球"), teamObject("全部", "late", "足球"),
                                     teamObject("云岭雪豹", "t2", "篮球")}),
        groupObject("其他", {"not an object", teamObject("综合体育", "t9", "综合")}),
        {{"name", "CBA"}, {"list", fnd::Json::array()}, {"key", 42}, {"type", "篮球"}},
        "skipped",
    });
    const auto groups = FocusTeamElement::groupsFromCatalogue(catalogue);
    // Five entries go in and four groups come out, as the plain text is dropped. A text inside a
    // group's list is dropped likewise, leaving 其他 with one child.
    ASSERT_EQ(groups.size(), 4u);

    struct Expect {
        std::string name;
        long long sport;
        std::string key;
        std::size_t children;
    };
    // A group takes its key from 全部 only where that entry leads the list: NBA gets nba_all, while
    // 银河超级联赛, with 全部 in second place, gets an empty key. The 42 that CBA carries itself is not
    // used.
    const std::vector<Expect> expected{
        {"NBA", 0, "nba_all", 2}, {"银河超级联赛", 1, "", 3}, {"其他", 2, "", 1}, {"CBA", 0, "", 0}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(groups[index]->infoName, expected[index].name);
        EXPECT_EQ(groups[index]->infoBallType, expected[index].sport);
        EXPECT_EQ(groups[index]->infoKey, expected[index].key);
        EXPECT_EQ(groups[index]->infoList.size(), expected[index].children);
    }
    // A team's sport follows its own type, whatever its group.
    const auto& flyer = groups[0]->infoList[1];
    EXPECT_EQ(flyer->infoBallType, 1);
    // The link to the parent is weak, so it must be locked before comparing, and it does not keep
    // the group alive.
    EXPECT_EQ(flyer->infoParentItem.lock(), groups[0]);
    EXPECT_EQ(groups[1]->infoList[2]->infoBallType, 0);
    EXPECT_EQ(groups[2]->infoList[0]->infoBallType, 2);
}

TEST(TeamCatalogue, AliasesAndUploadForm) {
    // The alias text is split at commas. An empty or absent alias gives a vector with one empty
    // text, not an empty vector, so code may find an element there without a real alias.
    const std::vector<std::pair<fnd::Json, std::vector<std::string>>> cases{
        {teamObject("海城飞鲨", "t1", "篮球", "星河联赛", "飞鲨,海城队"), {"飞鲨", "海城队"}},
        {teamObject("云岭雪豹", "t2", "篮球", "星河联赛", ""), {""}},
        {{{"name", "江东流星"}, {"key", "t3"}, {"type", "足球"}}, {""}},
    };
    for (const auto& [object, aliases] : cases) {
        const auto team = BaseObject::create<TeamItem>(object);
        EXPECT_EQ(team->infoAlias, aliases) << object.dump();
    }
    // Values of other kinds are made into text: the number 7 becomes "7", and a null league
    // becomes an empty text instead of null.
    const auto team = BaseObject::create<TeamItem>({{"name", "江东流星"}, {"key", 7}, {"type", "足球"}, {"league", nullptr}});
    EXPECT_EQ(team->dictionaryFromModel(),
              (fnd::Json{{"alias", ""}, {"key", "7"}, {"league", ""}, {"name", "江东流星"}, {"type", "足球"}}));
}

TEST(TeamCatalogue, TheBuiltInCopyHoldsTheSampleLeagues) {
    const auto local = FocusTeamElement::getLocalGeojsonData();
    // The pointer-like check comes first, because a missing copy yields no value to call
    // is_array() on.
    ASSERT_TRUE(local && local->is_array());
    const auto groups = FocusTeamElement::groupsFromCatalogue(*local);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->infoName, "篮球");
    EXPECT_EQ(groups[0]->infoKey, "bk_all");
    EXPECT_EQ(groups[1]->infoBallType, 1);
    EXPECT_EQ(groups[2]->infoBallType, 2);
}

TEST(TeamCatalogue, AMissingBuiltInCopyGivesNone) {
    const auto empty = qvtest::appHome() / "no-resources";
    // The folder exists but is empty, so it is the file inside it that cannot be found.
    std::filesystem::create_directories(empty);
    // The last argument replaces a value that is already set; with 0 the earlier resource folder
    // would stay in use.
    setenv("QUORVEX_RESOURCES", empty.c_str(), 1);
    EXPECT_FALSE(FocusTeamElement::getLocalGeojsonData());
}

class TeamCatalogueFetch : public FollowServerTest {
protected:
    FocusTeamElement::Groups fetch() {
        // The optional tells a callback that has not run from one that delivered an empty list.
        std::optional<FocusTeamElement::Groups> groups;
        FocusTeamElement::sharedManager().getAttentionTeamWithBlock([&](const auto& result) { groups = result; });
        EXPECT_TRUE(qvtest::runUntil([&] { return groups.has_value(); }));
        // If the wait ran out, the caller gets an empty list and fails on its own size check
        // instead of reading an empty optional.
        return groups.value_or(FocusTeamElement::Groups{});
    }
};

TEST_F(TeamCatalogueFetch, AskedWithTheTimeKeyOnTheMainHost) {
    server.route("GET", "/json/label/attention.htm",
                 [](const auto&) { return Reply::json(followtest::smallCatalogue().dump()); });
    const auto groups = fetch();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1]->infoName, "银河超级联赛");
    const auto request = server.lastRequest("/json/label/attention.htm");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Host"), "www.qv.quorvex.test");
    // The expected key is a time written as plain digits, so this comparison needs the test's
    // clock to stand still.
    EXPECT_EQ(request->param("key"), "20261213100000");
}

TEST_F(TeamCatalogueFetch, FallsBackToTheBuiltInCopy) {
    // The answers fail at different stages: valid JSON of the wrong shape, text that does not
    // parse, and an error status with an empty body.
    const std::vector<std::pair<const char*, Reply>> answers{
        {"an object", Reply::json(R"({"list": []})")},
        {"not JSON", Reply::text("<html>oops</html>")},
        {"a server error", Reply::text("", 500)},
    };
    for (const auto& [what, reply] : answers) {
        SCOPED_TRACE(what);
        // The handler takes its own copy of the reply, so it does not depend on the loop variable.
        server.route("GET", "/json/label/attention.htm", [reply = reply](const auto&) { return reply; });
        const auto groups = fetch();
        ASSERT_EQ(groups.size(), 3u);
        // bk_all is the first group's key in the built-in copy, so it shows where the groups came
        // from.
        EXPECT_EQ(groups[0]->infoKey, "bk_all");
    }
}

TEST_F(TeamCatalogueFetch, FallsBackWhenTheHostIsUnreachable) {
    // Stopped before the fetch, so there is no answer at all; the callback must still run and
    // deliver the three built-in groups.
    server.stop();
    const auto groups = fetch();
    EXPECT_EQ(groups.size(), 3u);
}

}  // namespace
