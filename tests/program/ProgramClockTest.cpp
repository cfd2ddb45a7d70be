/*
 * Checks the arithmetic of the program's clock and the reading of its command line, both without
 * starting the program. The clock tests lay a ProgramClock over a ManualClock, so time passes just
 * when a test advances the base and the sums come out exact. The option tests hand the parser a
 * lookup function in place of the real environment, so the machine's own variables have no say in
 * the result. A parse gives either options or an error text, and the tests look at the options
 * before they read a field.
 */
#include "program/ProgramClock.h"
#include "program/ProgramOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

TEST(ProgramClockTest, ReadsTheBaseClockPlusAnOffsetThatOnlyMovesForward) {
    auto base = std::make_shared<fnd::ManualClock>(1000.0, 50.0);
    ProgramClock clock(base);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.0);
    EXPECT_DOUBLE_EQ(clock.uptime(), 50.0);

    // Offset and base add up in both readings: now is 1000 + 7200 + 1 = 8201, uptime is 50 + 7200
    // + 1 = 7251.
    clock.moveForward(7200);
    base->advance(1);
    EXPECT_DOUBLE_EQ(clock.now(), 8201.0);
    EXPECT_DOUBLE_EQ(clock.uptime(), 7251.0);

    // Unusable steps leave the offset alone. A NaN or infinity added to it would spoil each later
    // reading.
    for (const double ignored : {-60.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        clock.moveForward(ignored);
        EXPECT_DOUBLE_EQ(clock.offset(), 7200.0) << ignored;
    }
    clock.moveForward(0.5);
    EXPECT_DOUBLE_EQ(clock.offset(), 7200.5);
}

TEST(ProgramClockTest, StartsAtAChosenTimeEarlierOrLater) {
    auto base = std::make_shared<fnd::ManualClock>(1000.0, 50.0);
    ProgramClock clock(base);
    // Unlike moveForward, startAt may go back: 400 lies 600 s before the base. The clock then runs
    // on with the base, to 410 after 10 s.
    clock.startAt(400);
    EXPECT_DOUBLE_EQ(clock.now(), 400.0);
    base->advance(10);
    EXPECT_DOUBLE_EQ(clock.now(), 410.0);
    clock.moveForward(-5);
    EXPECT_DOUBLE_EQ(clock.now(), 410.0);
    clock.startAt(5000);
    EXPECT_DOUBLE_EQ(clock.now(), 5000.0);
}

// The lookup holds its own copy of the map, so it can outlive the argument. A missing name gives
// nullopt, which keeps "not set" apart from "set".
EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(ProgramOptionsTest, TheAppFolderComesFromTheOptionThenTheEnvironment) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        std::string home;
    };
    // The rows go down the order of precedence: the option beats the variables, and QUORVEX_HOME
    // beats XDG_DATA_HOME. The first two are taken as they stand, while the data folders get a
    // subfolder added.
    const std::vector<Case> cases = {
        {{"--home", "/tmp/h"}, {{"QUORVEX_HOME", "/q"}}, "/tmp/h"},
        {{}, {{"QUORVEX_HOME", "/q"}, {"XDG_DATA_HOME", "/x"}}, "/q"},
        {{}, {{"QUORVEX_HOME", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/u"}}, "/x/quorvex"},
        {{}, {{"HOME", "/u"}}, "/u/.local/share/quorvex"},
    };
    for (const auto& c : cases) {
        const auto result = parseProgramOptions(c.arguments, fakeEnvironment(c.environment));
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_EQ(result.options->home, c.home);
    }
}

TEST(ProgramOptionsTest, ReadsEveryOptionAndRefusesUnknownOnes) {
    const auto good = parseProgramOptions(
        {"--headless", "--script", "s.txt", "--device", "ipad", "--language", "en", "--launch-push", "p.json", "--clock",
         "19:20"},
                                          fakeEnvironment({{"HOME", "/u"}}));
    ASSERT_TRUE(good.options);
    EXPECT_TRUE(good.options->headless);
    EXPECT_EQ(good.options->script, std::filesystem::path("s.txt"));
    EXPECT_EQ(good.options->device, "ipad");
    EXPECT_EQ(good.options->language, "en");
    EXPECT_EQ(good.options->launchPush, std::filesystem::path("p.json"));
    // The time is kept as minutes after midnight: 19 * 60 + 20 = 1160.
    EXPECT_EQ(good.options->clockStartMinute, 19 * 60 + 20);

    const auto defaults = parseProgramOptions({}, fakeEnvironment({{"HOME", "/u"}}));
    ASSERT_TRUE(defaults.options);
    EXPECT_FALSE(defaults.options->headless);
    EXPECT_EQ(defaults.options->device, "iphone6");
    EXPECT_EQ(defaults.options->language, "zh-Hans");
    EXPECT_FALSE(defaults.options->launchPush);
    EXPECT_FALSE(defaults.options->clockStartMinute);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--fast"}, {"--script"}, {"--device", "iphone3g"}, {"--home"}, {"--language", ""}, {"headless"}, {"--launch-push"},
             {"--clock"}, {"--clock", "24:00"}, {"--clock", "7:30"}, {"--clock", "07:60"}, {"--clock", "0a:00"}}) {
        const auto result = parseProgramOptions(bad, fakeEnvironment({}));
        EXPECT_FALSE(result.options) << bad.front();
        EXPECT_FALSE(result.error.empty());
    }
}

}  // namespace
