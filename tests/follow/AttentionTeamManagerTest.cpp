/*
 * Checks how AttentionTeamManager keeps the followed teams: marks on the catalogue tree, the key
 * set, the lists derived from them, the sport type and the stored file. A test usually loads a
 * catalogue, which applies the stored choice, then toggles items and reads the results, and
 * commits where it checks the file. The store and focusType outlive a single step, so loops over
 * cases reset the manager before each load. Notice matching and the replaceable finish block are
 * covered at the end.
 */
#include "follow/AttentionTeamManager.h"
#include "account/KRTNoticeMessage.h"
#include "follow/TeamItem.h"
#include "platform/kits/Analytics.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using followtest::store;

namespace {

using followtest::child;
using followtest::loadCatalogue;
using followtest::namesOf;
using followtest::smallCatalogue;
using followtest::storedFile;
using Strings = std::vector<std::string>;


// Builds one record in the form the stored file uses. The sport is a number written as text, and
// the key may be empty, in which case the record can be found only by name and sport.
fnd::Json entry(const std::string& name, const std::string& sport, const std::string& key) {
    return {{"teamname", name}, {"teamtypename", sport}, {"teamkey", key}};
}

TEST(AttentionTeamManagerStore, AFreshInstallationWritesAnEmptyList) {
    loadCatalogue(smallCatalogue());
    // Loading is enough to create the file. The whole content is compared, so nothing besides the
    // empty list may be in it.
    EXPECT_EQ(storedFile(), (fnd::Json{{"com.quorvex.client.team", fnd::Json::array()}}));
    EXPECT_TRUE(store().teamCustomItem.empty());
    EXPECT_EQ(focusType, 3);
    EXPECT_FALSE(store().isHaveFocus());
}

TEST(AttentionTeamManagerStore, WholeGroupMarksTheGroupItsTeamsAndTheSameTeamElsewhere) {
    loadCatalogue(smallCatalogue());
    // The first child of this group is its "全部" item with the key g1. Toggling it marks the group
    // and both teams, and t1 is also marked where it is listed a second time.
    store().setFocusElememtStateWithTeamInfo(child(0, 0));
    EXPECT_EQ(store().teamCustomKey, (std::set<std::string>{"g1", "t1", "t2"}));
    const auto& groups = store().teamList;
    EXPECT_TRUE(groups[0]->infoSelectState);
    EXPECT_TRUE(child(0, 0)->infoSelectState);
    EXPECT_TRUE(child(2, 1)->infoSelectState) << "海城飞鲨 is listed in 其他 too";
    // One marked team does not make this group marked.
    EXPECT_FALSE(groups[2]->infoSelectState);
    // The team list leaves out the whole-group item and holds the twice-listed team once. The
    // labels are the same names with "全部" in front.
    EXPECT_EQ(namesOf(store().teamCustomItem), (Strings{"海城飞鲨", "云岭雪豹"}));
    EXPECT_EQ(namesOf(store().teamCustomLabels), (Strings{"全部", "海城飞鲨", "云岭雪豹"}));
    EXPECT_EQ(focusType, 0);

    store().saveFoucsToLocalPlist();
    // The group's record comes before its teams and carries the group name with the key of its
    // "全部" item. The second listing of t1 adds no record.
    EXPECT_EQ(storedFile()["com.quorvex.client.team"],
              fnd::Json::array({entry("篮球", "0", "g1"), entry("海城飞鲨", "0", "t1"), entry("云岭雪豹", "0", "t2")}));
}

TEST(AttentionTeamManagerStore, DroppingOneTeamOfAFullGroupKeepsTheOthers) {
    loadCatalogue(smallCatalogue());
    store().setFocusElememtStateWithTeamInfo(child(0, 0));
    // Removing t1 also takes away the group's mark and its whole-group key, because the group is
    // no longer complete. t2 stays followed, so the saved file has one record.
    store().setFocusElememtStateWithTeamInfo(child(0, 1));
    EXPECT_FALSE(store().teamList[0]->infoSelectState);
    EXPECT_FALSE(child(0, 0)->infoSelectState);
    EXPECT_FALSE(child(2, 1)->infoSelectState);
    EXPECT_EQ(namesOf(store().teamCustomItem), (Strings{"云岭雪豹"}));
    store().saveFoucsToLocalPlist();
    EXPECT_EQ(storedFile()["com.quorvex.client.team"], fnd::Json::array({entry("云岭雪豹", "0", "t2")}));

    // Unmarking "全部" drops every team of the group.
    store().setFocusElememtStateWithTeamInfo(child(0, 0));
    store().setFocusElememtStateWithTeamInfo(child(0, 0));
    EXPECT_TRUE(store().teamCustomItem.empty());
}

TEST(AttentionTeamManagerStore, FocusTypeAndItsEventFollowTheSports) {
    // The toggles are pairs of group and child index. The type is 0 for basketball, 1 for
    // football, 2 for both, and 3 for another sport or for nothing followed.
    struct Case {
        std::vector<std::pair<std::size_t, std::size_t>> toggles;
        long long type;
        const char* eventId;
        const char* label;
    };
    const std::vector<Case> cases{
        {{}, 3, "focus_other", "关注其他"},
        {{{0, 1}}, 0, "focus_basketball", "关注篮球"},
        {{{1, 1}}, 1, "focus_football", "关注足球"},
        {{{0, 2}, {1, 1}}, 2, "focus_basketAndFootBall", "关注篮球和足球"},
        {{{2, 0}}, 3, "focus_other", "关注其他"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.eventId);
        // Marks and recorded events both live in shared objects, so both are cleared before the
        // next case loads its catalogue.
        AttentionTeamManager::resetForTesting();
        kit::Analytics::shared().resetForTesting();
        loadCatalogue(smallCatalogue());
        for (const auto& [group, index] : item.toggles) store().setFocusElememtStateWithTeamInfo(child(group, index));
        EXPECT_EQ(focusType, item.type);
        const auto events = kit::Analytics::shared().events();
        ASSERT_FALSE(events.empty());
        // The last event is the one that counts. The case without toggles shows that loading
        // already reports an event, so a case with toggles has an earlier one in front.
        EXPECT_EQ(events.back(), (kit::Analytics::Event{item.eventId, std::string(item.label)}));
    }
}

TEST(AttentionTeamManagerStore, OnlyWholeGroupItemsAddNoSport) {
    loadCatalogue(smallCatalogue());
    // The key set is written directly, bypassing the toggle that would also mark the teams. The
    // refresh then finds no followed team, so the type stays 3 although g2 belongs to a football
    // group.
    store().teamCustomKey = {"g2"};
    store().updateAllTeamStateWithKeys();
    EXPECT_TRUE(store().teamCustomItem.empty()) << "the group's team is not marked by the key alone";
    EXPECT_EQ(focusType, 3);
}

TEST(AttentionTeamManagerStore, TheStoredChoiceIsAppliedByKeyOrByNameAndSport) {
    // Four records, four outcomes: t3 matches by key, the second has no key and matches by name
    // and sport, the third has the right name under the wrong sport, and the last has an unknown
    // key. Two survive.
    followtest::writeStoredFile(fnd::Json::array({entry("江东流星", "1", "t3"), entry("云岭雪豹", "0", ""),
                                                  entry("云岭雪豹", "1", ""), entry("旧队", "0", "gone")}));
    loadCatalogue(smallCatalogue());
    EXPECT_EQ(store().teamCustomKey, (std::set<std::string>{"t3", "t2"}));
    // The order is that of the catalogue, not of the file, where 江东流星 stands first.
    EXPECT_EQ(namesOf(store().teamCustomItem), (Strings{"云岭雪豹", "江东流星"}));
    EXPECT_EQ(focusType, 2);
    // A key no longer in the catalogue is dropped from the file at the next commit; the group
    // whose only team is followed is written with its whole-group key.
    store().attentionTeamChangeEvent();
    EXPECT_EQ(storedFile()["com.quorvex.client.team"],
              fnd::Json::array({entry("云岭雪豹", "0", "t2"), entry("银河超级联赛", "1", "g2"),
                                entry("江东流星", "1", "t3")}));
}

// The catalogue with two groups without teams: one without a list, one with an empty list.
fnd::Json catalogueWithEmptyGroups() {
    // The small catalogue has three groups, so the added ones are at indices 3 and 4.
    auto catalogue = smallCatalogue();
    catalogue.push_back({{"name", "专题"}, {"logo", ""}});
    catalogue.push_back({{"name", "赛事"}, {"logo", ""}, {"list", fnd::Json::array()}});
    return catalogue;
}

// Returns a set, so several items of one sport count once.
std::set<long long> sportsOf(const AttentionTeamManager::TeamList& items) {
    std::set<long long> sports;
    for (const auto& item : items) sports.insert(item->infoBallType);
    return sports;
}

// A group counts as followed when all its teams are, and a group with no teams would meet that
// condition without a single tap. Such a group must stay unmarked, or the commit would write a
// record for it and its sport would count as followed.
TEST(AttentionTeamManagerStore, AGroupWithoutTeamsIsNeverFollowed) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::size_t>> toggles;
        fnd::Json file;
        std::set<long long> sports;
    };
    const std::vector<Case> cases{
        {"nothing followed", {}, fnd::Json::array(), {}},
        {"one basketball team", {{0, 1}}, fnd::Json::array({entry("海城飞鲨", "0", "t1")}), {0}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        AttentionTeamManager::resetForTesting();
        loadCatalogue(catalogueWithEmptyGroups());
        for (const auto& [group, index] : item.toggles) store().setFocusElememtStateWithTeamInfo(child(group, index));
        EXPECT_FALSE(store().teamList[3]->infoSelectState);
        EXPECT_FALSE(store().teamList[4]->infoSelectState);
        store().attentionTeamChangeEvent();
        EXPECT_EQ(storedFile()["com.quorvex.client.team"], item.file);
        // The favourite sport and the chooser's news page are derived from these.
        EXPECT_EQ(sportsOf(store().getUserCustomFocusItems()), item.sports);
        EXPECT_EQ(store().isHaveFocus(), !item.sports.empty());
    }
}

TEST(AttentionTeamManagerStore, AGroupWithOnlyItsWholeGroupItemFollowsThatItem) {
    auto catalogue = smallCatalogue();
    // This group has one child, its own whole-group item, so following it depends on that item and
    // not on any team.
    catalogue.push_back(followtest::groupObject("专题", {followtest::teamObject("全部", "g9", "综合")}));
    loadCatalogue(catalogue);
    EXPECT_FALSE(store().teamList[3]->infoSelectState);
    // With nothing followed the label list is empty, without even the leading "全部".
    EXPECT_TRUE(store().teamCustomLabels.empty());
    store().setFocusElememtStateWithTeamInfo(child(3, 0));
    EXPECT_TRUE(store().teamList[3]->infoSelectState);
    EXPECT_TRUE(child(3, 0)->infoSelectState);
    store().setFocusElememtStateWithTeamInfo(child(3, 0));
    EXPECT_FALSE(store().teamList[3]->infoSelectState);
}

TEST(AttentionTeamManagerStore, AFileThatHoldsAnEmptyGroupStillReads) {
    // The first record names a group that has no teams and no key. It must not mark the group, and
    // its sport "1" must not count: together with t1 it would turn the type from 0 into 2.
    followtest::writeStoredFile(fnd::Json::array({entry("专题", "1", ""), entry("海城飞鲨", "0", "t1")}));
    loadCatalogue(catalogueWithEmptyGroups());
    EXPECT_FALSE(store().teamList[3]->infoSelectState);
    EXPECT_EQ(namesOf(store().teamCustomItem), (Strings{"海城飞鲨"}));
    EXPECT_EQ(focusType, 0);
    // The next commit writes the followed teams only.
    store().attentionTeamChangeEvent();
    EXPECT_EQ(storedFile()["com.quorvex.client.team"], fnd::Json::array({entry("海城飞鲨", "0", "t1")}));
}

TEST(AttentionTeamManagerStore, ClusterKeyAndNoticeQueries) {
    loadCatalogue(smallCatalogue());
    store().setFocusElememtStateWithTeamInfo(child(0, 1));
    EXPECT_TRUE(store().teamCutomHavingKey("t1"));
    EXPECT_FALSE(store().teamCutomHavingKey("t2"));
    for (const char* text : {"海城飞鲨", "星河联赛", "篮球"}) EXPECT_TRUE(store().teamCutomHavingCluster(text)) << text;
    // The cluster query compares whole texts, so a part of a followed team's name is no match.
    EXPECT_FALSE(store().teamCutomHavingCluster("飞鲨"));

    // Notices work the other way round: a label matches when it contains a followed text, as
    // "今晚篮球焦点" contains 篮球. An empty label matches nothing.
    const std::vector<std::pair<std::string, bool>> notices{
        {"今晚篮球焦点", true}, {"星河联赛第3轮", true}, {"海城飞鲨签约", true}, {"足球", false}, {"", false}};
    for (const auto& [label, expected] : notices) {
        KRTNoticeMessage message;
        message.label = label;
        EXPECT_EQ(store().isFocusWithMessage(message), expected) << label;
    }
    // One matching element is enough for the whole array. An element that is not an object is
    // passed over without failing the query.
    EXPECT_TRUE(store().isFocusFromMessageArray(fnd::Json::array({{{"label", "足球"}}, {{"label", "星河联赛"}}})));
    EXPECT_FALSE(store().isFocusFromMessageArray(fnd::Json::array({{{"label", "足球"}}, "junk"})));
}

TEST(AttentionTeamManagerStore, NoticesNeverMatchWithoutFollowedTeams) {
    KRTNoticeMessage message;
    // The same label matches once a basketball team is followed, so the result here comes from the
    // empty choice.
    message.label = "篮球";
    EXPECT_FALSE(store().isFocusWithMessage(message));
    EXPECT_FALSE(store().isFocusFromMessageArray(fnd::Json::array({{{"label", "篮球"}}})));
}

TEST(AttentionTeamManagerStore, TheFinishBlockIsClearedOnlyByItsOwnToken) {
    int calls = 0;
    const auto first = store().setGetCustomFinishBlcok([&] { ++calls; });
    const auto second = store().setGetCustomFinishBlcok([&] { calls += 10; });
    // The first token went stale when the second block was installed, so clearing with it must
    // leave the newer block alone. A total of 10 shows that the replaced block did not run.
    store().clearGetCustomFinishBlcok(first);
    ASSERT_TRUE(store().GetCustomFinishBlcok());
    store().GetCustomFinishBlcok()();
    EXPECT_EQ(calls, 10);
    store().clearGetCustomFinishBlcok(second);
    EXPECT_FALSE(store().GetCustomFinishBlcok());
}

}  // namespace
