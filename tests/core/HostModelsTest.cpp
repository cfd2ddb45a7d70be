/*
 * Feeds a configuration dictionary to the shared QVAppConfig and follows it into the service
 * models and on to the host names QVAppDomainManager hands out. The forum, encourage and mall
 * hosts come from those models, so they are empty until a usable entry has been set; the other
 * hosts checked here come from a fixed table. Separate cases pin how a project model completes its
 * domain and reads its enable text.
 */
#include "core/QVAppConfig.h"
#include "core/QVAppDomainManager.h"
#include "core/QVAppProjectModel.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

TEST(QVAppProjectModel, DomainAlwaysCarriesAScheme) {
    const struct {
        std::string given;
        std::string stored;
    } cases[] = {{"bbs.qv.quorvex.test", "http://bbs.qv.quorvex.test"},
                 {"https://coin.qv.quorvex.test", "https://coin.qv.quorvex.test"},
                 {"http://mall.qv.quorvex.test/", "http://mall.qv.quorvex.test/"},
                 {"", "http://"}};
    for (const auto& c : cases) {
        QVAppProjectModel model;
        model.setDomain(c.given);
        EXPECT_EQ(model.domain(), c.stored) << c.given;
    }
}

TEST(QVAppProjectModel, EnableIsExactText) {
    QVAppProjectModel model;
    // The comparison is exact and case-sensitive: "Enable" and "enabled" both count as off.
    for (const auto& [text, on] : {std::pair{"enable", true}, {"Enable", false}, {"", false}, {"enabled", false}}) {
        model.enable = text;
        EXPECT_EQ(model.isEnable(), on) << text;
    }
}

TEST(QVAppConfig, BuildsTheThreeServiceModels) {
    // Has to come before setOriginalDict: with no bbs model yet, the forum host is an empty
    // string.
    EXPECT_EQ(QVAppDomainManager::domainForum(), "");
    auto& holder = QVAppConfig::sharedInstance();
    EXPECT_EQ(&holder, &QVAppConfig::sharedInstance());
    const Json dictionary = {
        {"bbs", {{"domain", "bbs.qv.quorvex.test"}, {"enable", "enable"}, {"type", "web"}, {"version", "3"}}},
        {"encourage", {{"domain", "https://coin.qv.quorvex.test"}, {"rank_url", "http://coin.qv.quorvex.test/"},
                       {"interval", 30}, {"section_num", nullptr}}},
        {"mall", "not a dictionary"},
    };
    // Setting the dictionary builds the models at once. The entries are deliberately uneven: the
    // version is text and must become the number 3, section_num is null and must become 0, and
    // mall is a string instead of a dictionary and must leave its model null.
    holder.setOriginalDict(dictionary);
    EXPECT_EQ(holder.originalDict(), dictionary);
    // The models are pointers that may be null, so this check stops the test before the lines
    // below dereference it.
    ASSERT_NE(holder.bbs, nullptr);
    EXPECT_EQ(holder.bbs->domain(), "http://bbs.qv.quorvex.test");
    EXPECT_TRUE(holder.bbs->isEnable());
    EXPECT_EQ(holder.bbs->type, "web");
    EXPECT_EQ(holder.bbs->version, 3);
    ASSERT_NE(holder.encourage, nullptr);
    EXPECT_EQ(holder.encourage->rank_url, "http://coin.qv.quorvex.test/");
    EXPECT_EQ(holder.encourage->interval, 30);
    EXPECT_EQ(holder.encourage->section_num, 0);
    EXPECT_EQ(holder.mall, nullptr);
    EXPECT_EQ(QVAppDomainManager::domainForum(), "http://bbs.qv.quorvex.test");
    EXPECT_EQ(QVAppDomainManager::domainEncourage(), "https://coin.qv.quorvex.test");
    // A null mall model gives an empty host, not a crash, so callers have to expect an empty
    // string.
    EXPECT_EQ(QVAppDomainManager::domainMall(), "");
    // Setting null drops a model built earlier; the old forum model must not survive a
    // configuration that no longer has it.
    holder.setOriginalDict(nullptr);
    EXPECT_EQ(holder.bbs, nullptr);
}

TEST(QVAppDomainManager, HostsFromTheHostTable) {
    const std::pair<std::string, std::string> cases[] = {
        {QVAppDomainManager::domain(), "http://www.qv.quorvex.test"},
        {QVAppDomainManager::domainHome(), "http://home.qv.quorvex.test"},
        {QVAppDomainManager::domainFeedback(), "http://feedback.qv.quorvex.test"},
        {QVAppDomainManager::domainDanmu(), "http://danmu.qv.quorvex.test"},
        {QVAppDomainManager::domainAnalytics(), "http://statis.qv.quorvex.test"},
        {QVAppDomainManager::domainComment(), "http://comment.qv.quorvex.test"},
        {QVAppDomainManager::domainAttention(), "http://attention.qv.quorvex.test"},
        {QVAppDomainManager::domainScore(), "http://score.qv.quorvex.test"},
        {QVAppDomainManager::domainVote(), "http://vote.qv.quorvex.test"},
        {QVAppDomainManager::domainCache(), "http://cache.qv.quorvex.test"},
        {QVAppDomainManager::domainGuess(), "http://guess.qv.quorvex.test"},
        {QVAppDomainManager::domainMobilePic(), "http://mpic.qvcdn.quorvex.test"},
        {QVAppDomainManager::domainDingshi(), "http://dingshi.qv.quorvex.test"},
        {QVAppDomainManager::domainMsg(), "http://msg.qv.quorvex.test"},
    };
    // The pairs were filled when the array was built, so this loop only compares; a failing row
    // shows both host texts.
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

}  // namespace
