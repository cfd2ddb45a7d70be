/*
 * Checks how a followed-teams list in the old layout, an object that maps a group name to an array
 * of one-entry {name: bool} objects, is turned into team items. Two tests call the static
 * conversion functions directly. The others go through the stored file and the shared manager,
 * whose first read also rewrites an old file as a flat list. The file therefore has to be written
 * before the manager is first asked.
 */
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using followtest::storedFile;
using followtest::writeStoredFile;

// The defaulted operator== compares the fields by value, so a whole result, order included, can be
// checked with one EXPECT_EQ.
struct Converted {
    std::string name;
    std::string typeStr;
    long long sport;
    bool operator==(const Converted&) const = default;
};

std::vector<Converted> converted(const AttentionTeamManager::TeamList& items) {
    std::vector<Converted> result;
    for (const auto& item : items) {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(item->infoSelectState);
        EXPECT_EQ(item->infoKey, "");
        result.push_back({item->infoName, item->infoTypeStr, item->infoBallType});
    }
    return result;
}

fnd::Json flags(std::vector<std::pair<std::string, bool>> entries) {
    auto list = fnd::Json::array();
    // One object per entry inside an array keeps the given order, which matters because a group
    // stops at 全部.
    for (const auto& [name, on] : entries) list.push_back({{name, on}});
    return list;
}

TEST(OldFollowedTeamsFormat, SportNumbersOfOldEntries) {
    // Ordinary groups decide the sport by themselves. Under 其他 the team name decides: 欧冠 gives 1,
    // 篮球公园 gives 0 and 综合体育 gives 2.
    const std::vector<std::tuple<std::string, std::string, long long>> cases{
        {"CBA", "任意", 0},       {"NBA", "任意", 0},          {"篮球", "任意", 0},     {"银河超级联赛", "江东流星", 1},
        {"其他", "欧冠", 1},      {"其他", "天下足球", 1},     {"其他", "篮球公园", 0}, {"其他", "NBA最前线", 0},
        {"其他", "足球之夜", 0},  {"其他", "综合体育", 2},
    };
    for (const auto& [group, team, sport] : cases) {
        EXPECT_EQ(AttentionTeamManager::focusTypeWithKey(group, team), sport) << group << " / " << team;
    }
}

TEST(OldFollowedTeamsFormat, Conversions) {
    struct Case {
        const char* what;
        fnd::Json old;
        std::vector<Converted> items;
    };
    // In the first case 足球 is false, so football groups survive, and 全部 yields an item named after
    // its group. In the second, 综合体育 is on but yields no item.
    const std::vector<Case> cases{
        {"whole basketball drops basketball teams; a group stops at 全部",
         {{"篮球", flags({{"篮球", true}})},
          {"足球", flags({{"足球", false}})},
          {"NBA", flags({{"海城飞鲨", true}})},
          {"银河超级联赛", flags({{"全部", true}, {"江东流星", true}})}},
         {{"篮球", "篮球", 0}, {"银河超级联赛", "银河超级联赛", 1}}},
        {"teams of both sports, false entries and 世界杯 skipped, 其他 by its table",
         {{"CBA", flags({{"云岭雪豹", true}, {"金港火凤", false}})},
          {"世界杯", flags({{"全部", true}})},
          {"其他", flags({{"足球之夜", true}, {"综合体育", true}, {"欧冠", true}})}},
         {{"云岭雪豹", "CBA", 0}, {"足球之夜", "其他", 0}, {"欧冠", "其他", 1}}},
        {"whole football drops football teams", {{"足球", flags({{"足球", true}})}, {"北境甲级联赛", flags({{"白鹿", true}})}},
         {{"足球", "足球", 1}}},
        {"山猫 comes back as 黄蜂", {{"NBA", flags({{"山猫", true}})}}, {{"黄蜂", "NBA", 0}}},
        {"damaged values give nothing", {{"篮球", "yes"}, {"NBA", "junk"}, {"CBA", fnd::Json::array({"x", fnd::Json::object()})}}, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(converted(AttentionTeamManager::getDataFormOldWithDic(item.old)), item.items);
    }
}

TEST(OldFollowedTeamsFormat, TheFirstReaderRewritesTheFileInTheListFormat) {
    // A false 篮球 entry adds nothing and does not drop the CBA teams.
    writeStoredFile({{"篮球", flags({{"篮球", false}})}, {"CBA", flags({{"山猫", true}, {"云岭雪豹", true}})}});
    EXPECT_TRUE(AttentionTeamManager::sharedManager().isHaveFocus());
    const auto expected = fnd::Json::array({{{"teamname", "黄蜂"}, {"teamtypename", "0"}, {"teamkey", ""}},
                                            {{"teamname", "云岭雪豹"}, {"teamtypename", "0"}, {"teamkey", ""}}});
    EXPECT_EQ(storedFile()["com.quorvex.client.team"], expected);
    // Later reads meet the list format.
    const auto items = AttentionTeamManager::sharedManager().getUserCustomFocusItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->infoName, "云岭雪豹");
    EXPECT_EQ(storedFile()["com.quorvex.client.team"], expected);
}

TEST(OldFollowedTeamsFormat, ConvertedEntriesAreMatchedByNameAndSport) {
    writeStoredFile({{"银河超级联赛", flags({{"江东流星", true}})}, {"CBA", flags({{"云岭雪豹", true}})}});
    followtest::loadCatalogue(followtest::smallCatalogue());
    auto& store = AttentionTeamManager::sharedManager();
    // Old entries carry no key, so t2 and t3 can only come from the catalogue.
    EXPECT_EQ(store.teamCustomKey, (std::set<std::string>{"t2", "t3"}));
    EXPECT_EQ(followtest::namesOf(store.teamCustomItem), (std::vector<std::string>{"云岭雪豹", "江东流星"}));
}

TEST(OldFollowedTeamsFormat, MissingOrDamagedFilesReadAsNothingFollowed) {
    EXPECT_FALSE(AttentionTeamManager::sharedManager().isHaveFocus());
    // Three stages: no file yet, then a text in place of the list, then a list whose elements are
    // not objects.
    writeStoredFile("not a list");
    EXPECT_FALSE(AttentionTeamManager::sharedManager().isHaveFocus());
    writeStoredFile(fnd::Json::array({"junk", 3}));
    EXPECT_FALSE(AttentionTeamManager::sharedManager().isHaveFocus());
}

}  // namespace
