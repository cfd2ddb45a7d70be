/*
 * Checks the app's settings object: the values it starts with, which values its setters refuse,
 * how it finds logo hosts, and the fonts and row heights it picks for a screen. One shared object
 * holds all of this, and hosts and screen sizes are taken in when it is made. A test that changes
 * the host table or the screen therefore calls resetCoreForTesting before it asks for the object
 * again. Fonts are made when first asked for and then kept.
 */
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/CoreTesting.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/support/TestEnvironment.h"

#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using fnd::Json;

TEST(AppConfig, BuiltInDefaults) {
    auto& config = AppConfig::sharedManager();
    // Two calls must give the same object, since a value set through one reference is read through
    // another across the app.
    EXPECT_EQ(&config, &AppConfig::sharedManager());
    EXPECT_EQ(config.urlDomain(), "http://www.qv.quorvex.test");
    EXPECT_FALSE(config.urlIsM245);
    EXPECT_EQ(config.protocol, "http");
    EXPECT_EQ(config.matchDomain, "http://match.qv.quorvex.test");
    EXPECT_EQ(config.teamSupportDomain, "vote.qv.quorvex.test");
    EXPECT_EQ(config.bifen_domain, "bifen.qv.quorvex.test");
    EXPECT_EQ(config.iconNBADomain, "http://img.qvcdn.quorvex.test/uploads/team/nba/");
    EXPECT_EQ(config.iconZuqiuDomain, "http://img.qvcdn.quorvex.test/uploads/team/zuqiu/");
    EXPECT_EQ(config.iconNBAType, "png");
    EXPECT_EQ(config.caipiaoHome(), "http://lottery.quorvex.test/?from=quorvex");
    EXPECT_EQ(config.input_tip, "请输入点什么吧...");
    // The numbers are gathered into one array so that a single comparison covers all eleven.
    // Position is the sole link between a setting and its expected value, so a new setting goes to
    // the same place in both lists.
    const std::array<long long, 11> numbers{config.textLiveVersion,       config.liveTextTimerInterval(),
                                            config.liveTextSection_num(), config.liveTextLarge_sec_num(),
                                            config.danmu_interval(),      config.bifen_interval(),
                                            config.timerInterval(),       config.timerIntervalQuorvex(),
                                            config.matchInterval(),       config.backgroundTime(),
                                            config.updalodSizeLimit};
    EXPECT_EQ(numbers, (std::array<long long, 11>{2, 1, 2, 10, 5, 2, 10, 30, 5, 7200, 3}));
    EXPECT_EQ(config.commentSectionNum(), 100.0);
    // The flags are checked together, so a failure tells that one of them is off but not which
    // one.
    EXPECT_TRUE(config.haveLive && config.haveJijing && config.haveLuxiang && config.haveVideotop &&
                config.haveNewsTop && config.havePicture && config.haveBarVideo && config.teamSupportRepeatAble);
    EXPECT_FALSE(config.haveBanner || config.live_tv || config.caipiaoIsShow || config.haveBarBbs);
    EXPECT_EQ(config.bbs, Json({{"domain", "http://bbs.qv.quorvex.test"},
                                {"type", "native"},
                                {"web_url", "http://bbs.qv.quorvex.test"},
                                {"title", "论坛"}}));
    EXPECT_EQ(config.encourage["domain"], "https://coin.qv.quorvex.test");
    EXPECT_EQ(config.encourage["rank_url"], "http://coin.qv.quorvex.test/");
    EXPECT_EQ(config.mall, Json({{"enable", "enable"}, {"domain", "mall.qv.quorvex.test"}, {"type", "native"}}));
    // The hidden sections differ by tab: five names for "all", and for "basketball" an empty
    // array, which is not the same as a missing key.
    EXPECT_EQ(config.news["sections"]["all"]["hide"], Json::array({"英超", "德甲", "意甲", "法甲", "CBA"}));
    EXPECT_EQ(config.news["sections"]["basketball"]["hide"], Json::array());
}

TEST(AppConfig, AMissingOrDamagedHostTableLeavesHostsEmpty) {
    const auto folder = qvtest::appHome() / "resources";
    std::filesystem::create_directories(folder);
    // The variable points to an empty folder, so no host table is found. It has to be set before
    // the settings object is first asked for, because the hosts are read as it is made.
    const ScopedEnvironment resources("QUORVEX_RESOURCES", folder.string());
    EXPECT_EQ(AppConfig::sharedManager().urlDomain(), "");
    // Addresses built from a host keep their path when the host is empty, so this one is not an
    // empty text but a bare path.
    EXPECT_EQ(AppConfig::sharedManager().iconNBADomain, "/uploads/team/nba/");
    // This text stops in the middle of an object and cannot be parsed. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before the reset below.
    std::ofstream(folder / "hosts.json") << "{\"mainContent\": 12, \"forum\": ";
    resetCoreForTesting();
    EXPECT_EQ(AppConfig::sharedManager().urlDomain(), "");
    // This table does parse, but holds a number and a text where hosts are expected; wrong types
    // have to count as missing entries.
    std::ofstream(folder / "hosts.json") << "{\"mainContent\": 12, \"siteDomains\": \"x\"}";
    resetCoreForTesting();
    EXPECT_EQ(AppConfig::sharedManager().urlDomain(), "");
    // With no usable list of site domains there is nothing to replace, and the address comes back
    // unchanged.
    EXPECT_EQ(Common::replacingCharForDomainWithURL("http://x/a"), "http://x/a");
}

TEST(AppConfig, EmptyRightAfterCreation) {
    auto& config = AppConfig::sharedManager();
    EXPECT_EQ(config.bakMainURL, "");
    EXPECT_EQ(config.iconOtherDomain, "");
    EXPECT_TRUE(config.advert_config.is_null());
    EXPECT_TRUE(config.index_by_care.is_null());
    EXPECT_TRUE(config.play_configs.empty());
    EXPECT_TRUE(config.appSchemeList.empty());
    // The record of closed banners starts as an empty object and not as null, unlike the settings
    // above that wait for the server.
    EXPECT_EQ(config.dictBannerIsClosed, Json::object());
    EXPECT_EQ(config.appSchemeVersion, 0);
    EXPECT_EQ(config.danmu_section_num(), 0);
    // The banner slots are visited through pointers, which avoids copying them into the list.
    for (const auto* slot : {&config.bannerRootFocusHead, &config.bannerALl, &config.startupScreen,
                             &config.bannerPopMallHomePage, &config.bannerFocus, &config.bannerImprotant}) {
        EXPECT_EQ(*slot, nullptr);
    }
}

TEST(AppConfig, IntervalsAndCountsStayPositive) {
    auto& config = AppConfig::sharedManager();
    // Zero is refused along with negative values. The loop sets every value three times and the
    // checks follow after it, so a bad value accepted in any round would show unless a later one
    // restored the default.
    for (const long long bad : {0LL, -1LL, -7200LL}) {
        config.setBifen_interval(bad);
        config.setLiveTextTimerInterval(bad);
        config.setLiveTextSection_num(bad);
        config.setLiveTextLarge_sec_num(bad);
        config.setDanmu_interval(bad);
        config.setTimerInterval(bad);
        config.setTimerIntervalQuorvex(bad);
        config.setMatchInterval(bad);
        config.setBackgroundTime(bad);
        config.setCommentSectionNum(static_cast<double>(bad));
    }
    // Not-a-number needs its own case: it compares false with everything, so a plain test for
    // "zero or less" would let it through.
    config.setCommentSectionNum(std::nan(""));
    EXPECT_EQ(config.bifen_interval(), 2);
    EXPECT_EQ(config.liveTextTimerInterval(), 1);
    EXPECT_EQ(config.liveTextSection_num(), 2);
    EXPECT_EQ(config.liveTextLarge_sec_num(), 10);
    EXPECT_EQ(config.danmu_interval(), 5);
    EXPECT_EQ(config.timerInterval(), 10);
    EXPECT_EQ(config.timerIntervalQuorvex(), 30);
    EXPECT_EQ(config.matchInterval(), 5);
    EXPECT_EQ(config.backgroundTime(), 7200);
    EXPECT_EQ(config.commentSectionNum(), 100.0);
    // Good values still have to be taken, or setters that ignore everything would pass. The danmu
    // section count is not among the guarded settings above, as its starting value is already 0.
    config.setBifen_interval(9);
    config.setDanmu_section_num(3);
    config.setCommentSectionNum(20);
    EXPECT_EQ(config.bifen_interval(), 9);
    EXPECT_EQ(config.danmu_section_num(), 3);
    EXPECT_EQ(config.commentSectionNum(), 20.0);
}

TEST(AppConfig, AlternativeHostIsRecognisedByExactText) {
    auto& config = AppConfig::sharedManager();
    // The whole text has to match, so a closing slash or https is enough to make it another host.
    // The flag is worked out again on each set: the first case turns it on and the later ones must
    // turn it off.
    const struct {
        std::string url;
        bool alternative;
    } cases[] = {{"http://m.qv.quorvex.test", true},
                 {"http://m.qv.quorvex.test/", false},
                 {"https://m.qv.quorvex.test", false},
                 {"http://www.qv.quorvex.test", false}};
    for (const auto& c : cases) {
        config.setUrlDomain(c.url);
        EXPECT_EQ(config.urlDomain(), c.url);
        EXPECT_EQ(config.urlIsM245, c.alternative) << c.url;
    }
}

TEST(AppConfig, LotteryPagesIgnoreEmptyValues) {
    auto& config = AppConfig::sharedManager();
    const std::string before = config.caipiaoHome();
    // An empty text, a null and an object are three forms in which the server's value can be
    // unusable; each leaves the page set before.
    config.setCaipiaoHome("");
    config.setCaipiaoHome(nullptr);
    config.setCaipiaoHome(Json::object());
    EXPECT_EQ(config.caipiaoHome(), before);
    config.setCaipaioZuqiu("http://lottery.quorvex.test/new");
    EXPECT_EQ(config.caipaioZuqiu(), "http://lottery.quorvex.test/new");
}

TEST(AppConfig, LogoLookUps) {
    auto& config = AppConfig::sharedManager();
    // The starting value here is empty, as is the answer for an unknown type, so the host has to
    // be filled in for "other" to be told from "tennis". The football type is changed to "jpg" for
    // the same reason, since the basketball type is "png".
    config.iconOtherDomain = "http://img.qvcdn.quorvex.test/other/";
    config.iconZuqiuType = "jpg";
    const struct {
        std::string type;
        // Types match by exact text: "nba" finds the basketball host while "NBA" finds none,
        // although the label "NBA" does find it in the look-up by labels.
        std::string domain;
    } byType[] = {{"basketball", config.iconNBADomain}, {"nba", config.iconNBADomain},
                  {"lanqiu", config.iconNBADomain},     {"NBA", ""},
                  {"zuqiu", config.iconZuqiuDomain},    {"football", config.iconZuqiuDomain},
                  {"other", config.iconOtherDomain},    {"others", config.iconOtherDomain},
                  {"tennis", ""}};
    for (const auto& c : byType) EXPECT_EQ(config.iconDomainByType(c.type), c.domain) << c.type;
    EXPECT_EQ(config.iconTypeByType("zuqiu"), "jpg");
    EXPECT_EQ(config.iconTypeByType("x"), "");
    EXPECT_EQ(config.iconDomainByLabels("FOOTBALL,英超"), config.iconZuqiuDomain);
    EXPECT_EQ(config.iconTypeByLabels("FOOTBALL,英超"), "png");
    EXPECT_EQ(config.iconDomainByLabels("足球"), config.iconZuqiuDomain);
    EXPECT_EQ(config.iconTypeByLabels("足球"), "jpg");
    EXPECT_EQ(config.iconDomainByLabels("NBA"), config.iconNBADomain);
    EXPECT_EQ(AppConfig::numAddWithOriginValue(44, 10), 44);
}

// System and bold sizes are separate columns because they part on the iPad: the system font grows
// to 16 there while the bold one stays at 14.
struct ScreenCase {
    ui::ScreenProfile profile;
    ui::UserInterfaceIdiom idiom;
    bool large;
    long long rowHeightOver;
    double normalSystem;
    double normalBold;
};

TEST(AppConfig, LargeScreensGetLargerFontsAndRows) {
    const ScreenCase cases[] = {
        {ui::ScreenProfile::iPhone5(), ui::UserInterfaceIdiom::Phone, false, 55, 14, 14},
        {ui::ScreenProfile::iPhone6(), ui::UserInterfaceIdiom::Phone, true, 60, 16, 16},
        {ui::ScreenProfile::iPhone6Plus(), ui::UserInterfaceIdiom::Phone, true, 60, 16, 16},
        {ui::ScreenProfile::iPad(), ui::UserInterfaceIdiom::Pad, true, 60, 16, 14},
    };
    for (const auto& c : cases) {
        // Screen and device have to be set before the reset. The size flag and row heights are
        // plain members filled when the object is made, so an object made earlier would still show
        // the screen of the case before.
        ui::Screen::mainScreen().setProfileForTesting(c.profile);
        ui::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        resetCoreForTesting();
        auto& config = AppConfig::sharedManager();
        EXPECT_EQ(config.isiPhone6_6Plus, c.large);
        EXPECT_EQ(config.rowHeightOver, c.rowHeightOver);
        // The other sizes follow the large flag alone, so they need no column: rows of 50 against
        // 40, or 40 against 35, and fonts two points larger.
        EXPECT_EQ(config.rowHeightNormal, c.large ? 50 : 40);
        EXPECT_EQ(config.rowHeightLow, c.large ? 40 : 35);
        EXPECT_EQ(config.fontNormalSystem().pointSize(), c.normalSystem);
        EXPECT_EQ(config.fontNormalBold().pointSize(), c.normalBold);
        EXPECT_TRUE(config.fontNormalBold().isBold());
        EXPECT_EQ(config.fontSmallSystem().pointSize(), c.large ? 14 : 12);
        EXPECT_EQ(config.fontBigBold().pointSize(), c.large ? 18 : 16);
        // The requested size is meant for a small screen and grows by two points on a large one,
        // so 12 becomes 14.
        EXPECT_EQ(AppConfig::fontCustomWithSize(12).pointSize(), c.large ? 14 : 12);
        EXPECT_TRUE(AppConfig::fontBoldCustomWithSize(12).isBold());
    }
}

TEST(AppConfig, FontsAreKeptOnceMadeAndCanBeReplaced) {
    auto& config = AppConfig::sharedManager();
    const gfx::Font first = config.fontBigSystem();
    // The screen changes here without a reset. The font asked for above was already made and must
    // not follow the new screen.
    ui::Screen::mainScreen().setProfileForTesting(ui::ScreenProfile::iPhone5());
    EXPECT_EQ(config.fontBigSystem(), first);
    // A font that is set takes the place of the kept one and is returned at its own size, with
    // nothing added for the screen.
    config.setFontBigSystem(gfx::Font::systemFont(30));
    EXPECT_EQ(config.fontBigSystem().pointSize(), 30);
}

}  // namespace
