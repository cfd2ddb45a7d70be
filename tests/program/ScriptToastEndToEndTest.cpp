// A script's "waitfor" and the toasts: a toast that appeared after the script's last action counts
// even once it has gone again (a busy program can show it and take it away between two frames),
// and stops counting at the next action.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A sign-in through QQ from the user centre says so in a toast shown for three seconds.
const std::string kSignedInToast = "绑定成功,点击可以修改昵称";

std::string signInWithQQ() {
    return e2e::waitFor({"完赛"}) + e2e::openDrawerFromSchedule() + e2e::waitFor({"个人中心"}) +
           "tap \"个人中心\"\nwaitview \"UIButton 37.5,94,300,57\" " + std::to_string(e2e::kScreenSeconds) +
           "\ntapimage \"login_qq\"\n";
}

}  // namespace

TEST(ScriptToastEndToEndTest, AToastGoneBeforeTheWaitCountsUntilTheNextAction) {
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("script-toast-home");
    const std::string toast = e2e::quoted(kSignedInToast);
    // Lines 8 to 10: the toast shows, goes and still counts; the tap on a row (line 11) is an action.
    const std::string wait = " " + std::to_string(e2e::kScreenSeconds) + "\n";
    const std::string script = signInWithQQ() + "waitfor " + toast + wait + "waitgone " + toast + wait + "waitfor " +
                               toast + " 0.1\ntap \"我的竞猜\"\nwaitfor " + toast + " 0.5\n";
    const auto run = e2e::runScript(site, home, "script-toast.txt", script);
    ASSERT_TRUE(run.status) << run.errors;
    EXPECT_EQ(*run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("line 12: no visible view showed the text " + toast + " within 0.5 s"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(site.stop(), 0);
}
