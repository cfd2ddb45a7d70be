/*
 * Checks how an entry is read from JSON, how its comma-separated labels decide which channel it
 * fits, how its level decides whether it is shown, and how it is tied to followed teams. The first
 * two tests need nothing but the entry. The last one also depends on the process-wide store, so it
 * checks the unfollowed state before it loads a catalogue and follows two teams.
 */
#include "follow/AttentionTeamManager.h"
#include "follow/KRTGather.h"
#include "follow/TeamItem.h"
#include "tests/follow/FollowTestSupport.h"

#include <gtest/gtest.h>

namespace {

KRTGather entryWith(const fnd::Json& object) { return fnd::modelFromJson<KRTGather>(object).value(); }

TEST(KRTGather, ReadsEveryFieldAndTheMisspelledLabelKey) {
    const auto entry = entryWith({{"model", "news"},    {"type", "nba"},      {"title", "标题"},   {"lable", "篮球,星河联赛"},
                                  {"thumbnail", "t.jpg"}, {"createtime", "c"}, {"match_id", 12},    {"tag", "g"},
                                  {"pinglun", "3"},     {"url", "/u"},        {"lvl", "1"},        {"filename", "f"},
                                  {"saishiid", "s"},    {"shortTitle", "短"}, {"position", "p"},   {"porder", "o"},
                                  {"color", "red"},     {"updatetime", "u"}});
    EXPECT_EQ(entry.label, "篮球,星河联赛");
    // The JSON holds the number 12, and the field keeps it as text.
    EXPECT_EQ(entry.match_id, "12");
    EXPECT_EQ(entry.shortTitle, "短");
    EXPECT_EQ(entry.updatetime, "u");
    // When both spellings are present, the correct one wins.
    EXPECT_EQ(entryWith({{"label", "A"}, {"lable", "B"}}).label, "A");
}

TEST(KRTGather, ConformsToWholeLabelsAndShowsByLevel) {
    const auto entry = entryWith({{"label", "篮球,NBA,海城飞鲨"}});
    // A label has to equal one whole part of the list, so 飞鲨 does not match 海城飞鲨. 全部 fits every
    // entry, even one without labels, as checked below.
    const std::vector<std::pair<std::string, bool>> labels{
        {"NBA", true}, {"篮球", true}, {"海城飞鲨", true}, {"全部", true}, {"飞鲨", false}, {"CBA", false}, {"", false}};
    for (const auto& [label, expected] : labels) EXPECT_EQ(entry.isConformLabel(label), expected) << label;
    EXPECT_FALSE(entryWith({{"label", "CBA"}}).isConformLabel("NBA"));
    EXPECT_TRUE(entryWith(fnd::Json::object()).isConformLabel("全部"));
    EXPECT_FALSE(entryWith(fnd::Json::object()).isConformLabel("NBA"));

    // A missing level counts as visible, but an empty one does not. The number 1 and the text "1"
    // are equal here.
    const std::vector<std::pair<fnd::Json, bool>> levels{
        {fnd::Json::object(), true}, {{{"lvl", "1"}}, true}, {{{"lvl", 1}}, true},
        {{{"lvl", "0"}}, false},     {{{"lvl", "2"}}, false}, {{{"lvl", ""}}, false}};
    for (const auto& [object, expected] : levels) EXPECT_EQ(entryWith(object).canShow(), expected) << object.dump();
}

TEST(KRTGather, FocusedByWholeTeamNameOrAnyAlias) {
    // Nothing followed yet: nothing is focused.
    EXPECT_FALSE(entryWith({{"label", "海城飞鲨"}}).isFocused());

    followtest::loadCatalogue(followtest::smallCatalogue());
    auto& store = AttentionTeamManager::sharedManager();
    store.setFocusElememtStateWithTeamInfo(followtest::child(0, 1));  // 海城飞鲨, alias 飞鲨
    store.setFocusElememtStateWithTeamInfo(followtest::child(0, 2));  // 云岭雪豹, no alias

    // The team name must be a whole label, while an alias may sit anywhere in the text: 小飞鲨
    // matches through 飞鲨, but 云岭雪豹队 does not match 云岭雪豹. The empty alias of that second team must
    // count as no alias, since an empty string is contained in every label.
    const std::vector<std::pair<std::string, bool>> cases{
        {"海城飞鲨,星河联赛", true},
        {"足球,云岭雪豹", true},
        {"云岭雪豹队", false},
        {"飞鲨俱乐部", true},
        {"小飞鲨", true},
        {"足球,江东流星", false},
        {"", false},
    };
    for (const auto& [label, expected] : cases) {
        EXPECT_EQ(entryWith({{"label", label}, {"type", "zuqiu"}}).isFocused(), expected) << label;
    }
    EXPECT_FALSE(entryWith(fnd::Json::object()).isFocused());
}

}  // namespace
