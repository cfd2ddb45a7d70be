/*
 * Checks the query a banner request sends: the device values, the flag for the launch slot, the
 * escaping, and how parameters are joined to an address. Tests set the shared device, screen,
 * application and carrier objects first, then send a request to a loopback server and read the
 * query it received. The last two tests call the joining and network code methods directly.
 */
#include "app/KRTBannerItem.h"
#include "app/RequsetManagerBanner.h"

#include "core/AppConfig.h"
#include "net/RequestResultObj.h"
#include "platform/foundation/Json.h"
#include "platform/services/Carrier.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

struct DeviceCase {
    const char* name;
    const char* model;
    ui::ScreenProfile screen;
    ui::UserInterfaceIdiom idiom;
    ui::InterfaceOrientation orientation;
    std::map<std::string, std::string> expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeviceCase; without it a failing case is printed as raw bytes.
void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

// Serves TEST_P and TEST_F alike. A TEST_F test has no parameter, so it must not call GetParam.
class BannerRequestTest : public ::testing::TestWithParam<DeviceCase> {
protected:
    void SetUp() override {
        const std::string connect = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", connect.c_str(), 1);
        server.route("GET", "/list", [](const auto&) { return Reply::json(R"([{"id": 1}])"); });
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }

    // The query the server received for one banner request of `url`.
    qvtest::ReceivedRequest requestOnce(const std::string& url) {
        RequestResultPtr answer;
        RequsetManagerBanner::requestBannerWithUrl(url, [&answer](const RequestResultPtr& result) { answer = result; });
        EXPECT_TRUE(qvtest::runUntil([&] { return answer != nullptr; }));
        // The wait above has already recorded the failure; the empty request avoids a null access
        // and lets the caller's own checks run.
        if (!answer) return {};
        EXPECT_EQ(answer->flag, 1);
        EXPECT_TRUE(answer->data && answer->data->is_array());
        // This is the newest request on the path, so a second call within one test reads its own
        // query.
        return *server.lastRequest("/list");
    }

    LoopbackServer server;
};

TEST_P(BannerRequestTest, TheDeviceIsDescribedByNineteenParameters) {
    const DeviceCase& c = GetParam();
    auto& device = ui::Device::currentDevice();
    device.setModelIdentifier(c.model);
    device.setUserInterfaceIdiom(c.idiom);
    device.setSystemVersion("10.1");
    ui::Screen::mainScreen().setProfileForTesting(c.screen);
    ui::Application::sharedApplication().setStatusBarOrientation(c.orientation);
    const auto request = requestOnce("http://ad.qv.quorvex.test/list");
    for (const auto& [key, value] : c.expected) EXPECT_EQ(request.param(key), value) << key;
    // Presence is checked apart from the values, as net is sent although it is empty here.
    for (const char* key : {"idfa", "openudid", "devicetype", "os", "osv", "net", "operator", "ip", "ts", "model", "lan",
                            "isboot", "density", "dvw", "dvh", "adw", "adh", "orientation", "vendor"}) {
        EXPECT_EQ(request.params.count(key), 1u) << key;
    }
    EXPECT_EQ(request.param("os"), "iOS");
    EXPECT_EQ(request.param("osv"), "10.1");
    EXPECT_EQ(request.param("lan"), "zh-CN");
    EXPECT_EQ(request.param("vendor"), "Apple");
    EXPECT_EQ(request.param("ts"), "1797127200");
    EXPECT_EQ(request.param("model"), c.model);
    // Two carrier codes are joined with nothing between them, and each missing one appears as the
    // text (null).
    EXPECT_EQ(request.param("operator"), "(null)(null)") << "no SIM";
    EXPECT_EQ(request.param("net"), "");
    EXPECT_EQ(request.params.count("appname"), 1u) << "the common parameters too";
}

// Each case runs under its name, such as Phone47, so names must be unique and hold no spaces or
// punctuation. As an example of the values, adw 718 on the first phone is its dvw 750 less 32.
INSTANTIATE_TEST_SUITE_P(
    Devices, BannerRequestTest,
    ::testing::Values(
        DeviceCase{"Phone47", "iPhone7,2", ui::ScreenProfile::iPhone6(), ui::UserInterfaceIdiom::Phone,
                   ui::InterfaceOrientation::Portrait,
                   {{"density", "326"}, {"dvw", "750"}, {"dvh", "1334"}, {"adw", "718"}, {"adh", "188"},
                    {"orientation", "0"}, {"devicetype", "0"}}},
        DeviceCase{"Phone55", "iPhone7,1", ui::ScreenProfile::iPhone6Plus(), ui::UserInterfaceIdiom::Phone,
                   ui::InterfaceOrientation::Portrait, {{"density", "461"}, {"adw", "1210"}, {"adh", "282"}}},
        DeviceCase{"TabletLandscape", "iPad4,1", ui::ScreenProfile::iPad(), ui::UserInterfaceIdiom::Pad,
                   ui::InterfaceOrientation::LandscapeLeft,
                   {{"density", "264"}, {"adh", "188"}, {"devicetype", "1"}, {"orientation", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerRequestTest, TheLaunchSlotsOwnAddressIsTheBootRequest) {
    auto slot = std::make_shared<KRTBannerItem>();
    slot->url = "http://ad.qv.quorvex.test/list?slot=start";
    // isboot is 1 when the requested address equals this slot's, letter case included: start
    // matches, starT does not. Both share the path /list, so the server answers either.
    AppConfig::sharedManager().startupScreen = slot;
    EXPECT_EQ(requestOnce("http://ad.qv.quorvex.test/list?slot=start").param("isboot"), "1");
    EXPECT_EQ(requestOnce("http://ad.qv.quorvex.test/list?slot=starT").param("isboot"), "0");
}

TEST_F(BannerRequestTest, DeviceValuesAreEscapedAsQueryValues) {
    // The ampersand is the point: unescaped, the model would end at "Desk Top" and leave a
    // parameter named 1 behind it.
    ui::Device::currentDevice().setModelIdentifier("Desk Top&1");
    svc::Carrier::shared().setCurrent({"青岚通信", "460", "0&1"});
    ui::Application::sharedApplication().setStatusBarDataNetworkTypeForTesting(5);
    const auto request = requestOnce("http://ad.qv.quorvex.test/list");
    EXPECT_EQ(request.param("model"), "Desk Top&1");
    EXPECT_EQ(request.param("operator"), "4600&1");
    EXPECT_EQ(request.param("net"), "2");
    EXPECT_EQ(request.params.count("1"), 0u) << "no stray parameter";
}

TEST(BannerQueryTest, AppendingUsesQuestionMarkOrAmpersandAndNoTrailingSeparator) {
    // The space stays as it is: appendPara joins and does not escape, so values have to be escaped
    // before they get here.
    EXPECT_EQ(RequsetManagerBanner::appendPara({{"a", "1"}, {"b", "x y"}}, "http://h.test/p"), "http://h.test/p?a=1&b=x y");
    EXPECT_EQ(RequsetManagerBanner::appendPara({{"a", "1"}}, "http://h.test/p?k=v"), "http://h.test/p?k=v&a=1");
    EXPECT_EQ(RequsetManagerBanner::appendPara(fnd::Json::object(), "http://h.test/p"), "http://h.test/p");
    EXPECT_EQ(RequsetManagerBanner::appendPara(fnd::Json::object(), "http://h.test/p?k"), "http://h.test/p?k");
}

TEST(BannerQueryTest, StatusBarNetworkTypesMapToTheirCodes) {
    // Types 1, 2, 3 and 5 have codes of their own; the rest of the table, a negative type
    // included, gives 0.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "4"}, {2, "5"}, {3, "6"}, {4, "0"}, {5, "2"}, {9, "0"}, {-1, "0"}};
    for (const auto& [type, code] : cases) EXPECT_EQ(RequsetManagerBanner::netWorkCodeForType(type), code) << type;
    // No type at all gives an empty text, which is distinct from the 0 of type 0.
    ui::Application::sharedApplication().setStatusBarDataNetworkTypeForTesting(std::nullopt);
    EXPECT_EQ(RequsetManagerBanner::getNetWorkStates(), "");
    ui::Application::sharedApplication().setStatusBarDataNetworkTypeForTesting(3);
    EXPECT_EQ(RequsetManagerBanner::getNetWorkStates(), "6");
}

}  // namespace
