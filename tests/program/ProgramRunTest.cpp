// The quorvex executable run as a user runs it: options, scripts and exit statuses, a headless
// run against the sample site, and the window mode under a virtual display.

#include "tests/program/EndToEnd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

const std::filesystem::path kProgram = QV_PROGRAM_PATH;

// The stream is a temporary, so the file is flushed and closed before the path is returned and the
// program reads the whole text. Writing the same name again replaces the file.
std::filesystem::path writeScript(const std::string& name, const std::string& text) {
    const auto path = qvtest::appHome() / name;
    std::ofstream(path) << text;
    return path;
}

// The program's own app folder inside the test's, so the test's files stay apart.
std::map<std::string, std::string> programEnvironment(std::map<std::string, std::string> extra = {}) {
    // Set after the caller's entries, so this value and the one below win over the same names in
    // `extra`.
    extra["QUORVEX_HOME"] = (qvtest::appHome() / "program-home").string();
    // A whole program ends with transfers still running on worker threads: no leak report.
    extra["ASAN_OPTIONS"] = "detect_leaks=0";
    return extra;
}

// One run of the program and what it must end with. The strings are plain pointers to literals,
// and a null `script` means that no script file is written.
struct StatusCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* script;  // written to script.txt and passed with --script when set
    int status;
    const char* message;  // expected in stderr
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class ProgramStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProgramStatusTest, ExitsWithTheStatusOfWhatHappened) {
    const StatusCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    // The script goes after the row's own arguments. A row that names its own script path, such as
    // UnreadableScript, leaves this null so that --script is given once.
    if (c.script) {
        arguments.push_back("--script");
        arguments.push_back(writeScript("script.txt", c.script).string());
    }
    const auto run = qvtest::runProgram(kProgram, arguments, programEnvironment());
    // The status is optional, so it must be checked before it is dereferenced below; ASSERT leaves
    // the test here if it is absent.
    ASSERT_TRUE(run.status) << run.errors;
    EXPECT_EQ(*run.status, c.status) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramStatusTest,
    ::testing::Values(
        StatusCase{"UnknownOption", {"--fast"}, nullptr, 2, "unknown option \"--fast\""},
        StatusCase{"UnknownDevice", {"--headless", "--device", "phone"}, nullptr, 2, "unknown device"},
        StatusCase{"UnreadableScript", {"--headless", "--script", "/nonexistent/script.txt"}, nullptr, 2,
                   "script /nonexistent/script.txt: cannot be read"},
        StatusCase{"BadLine", {"--headless"}, "wait 0\n\ntap 1\n", 2, "line 3: expected \"tap X Y\""},
        StatusCase{"TextNotFound", {"--headless"}, "wait 0.2\ntap \"没有这段文字\"\n", 3, "line 2: no visible view"},
        StatusCase{"WaitedForTextNeverShown", {"--headless"}, "wait 0\nwaitfor \"没有这段文字\" 0.5\ntap 1 1\n", 3,
                   "line 2: no visible view showed the text \"没有这段文字\" within 0.5 s"},
        StatusCase{"WaitedForTextGone", {"--headless"}, "waitgone \"没有这段文字\" 0.5\nquit\n", 0, ""},
        StatusCase{"WaitedForTooFewViews", {"--headless"}, "wait 0\nwaitcount \"没有这段文字\" 2 0.5\ntap 1 1\n", 3,
                   "line 2: fewer than 2 visible views showed the text \"没有这段文字\" within 0.5 s"},
        StatusCase{"TappedViewNeverShown", {"--headless"}, "tapview \"NoSuchView \"\n", 3,
                   "line 1: no line of the view dump started with \"NoSuchView \""},
        StatusCase{"WaitedForLogWithoutOne", {"--headless"}, "waitlog \"/api\" 1 0.5\n", 2,
                   "line 1: waitlog needs QUORVEX_SITE_LOG"},
        StatusCase{"StillScreen", {"--headless"}, "waitstill 30\nquit\n", 0, ""},
        StatusCase{"DumpNotWritable", {"--headless"}, "dump /nonexistent/folder/tree.txt\n", 4, "cannot be written"},
        StatusCase{"ScreenshotNotWritable", {"--headless"}, "screenshot /nonexistent/folder/s.png\n", 4,
                   "cannot be written"},
        StatusCase{"Done", {"--headless", "--device", "iphone4"}, "wait 0.1\nbackground 7200\nquit\ntap \"never\"\n", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// "waitlog" counts the answered requests of the site's log whose path holds the text: lines
// that are not requests, and a line without its end yet, count for nothing.
TEST(ProgramRunTest, WaitLogCountsTheSitesLoggedRequests) {
    const auto log = qvtest::appHome() / "requests.log";
    std::ofstream(log) << "{\"path\":\"/api/list/1\"}\nnot a request\n{\"path\":\"/other\"}\n{\"event\":\"open\"}\n"
                       << "{\"path\":\"/api/list/2\"}\n{\"path\":\"/api/li";
    // Two complete lines of the log match, so the first wait is met. The second wants a third
    // match, and since nothing writes to the log during the run, it gives up after 0.5 s with
    // status 3 and reports 2 of 3.
    const auto script = writeScript("log-script.txt", "waitlog \"/api/list\" 2 5\nwaitlog \"/api/list\" 3 0.5\n");
    // The variable names the log written above, so this test needs no running site.
    const auto run = qvtest::runProgram(kProgram, {"--headless", "--script", script.string()},
                                        programEnvironment({{"QUORVEX_SITE_LOG", log.string()}}));
    ASSERT_TRUE(run.status) << run.errors;
    EXPECT_EQ(*run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("line 2: the sample site logged 2 of 3 requests to \"/api/list\" within 0.5 s"),
              std::string::npos)
        << run.errors;
}

TEST(ProgramRunTest, HelpPrintsTheUsage) {
    const auto run = qvtest::runProgram(kProgram, {"--help"}, programEnvironment());
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0);
    // The usage is looked for in the standard output, not among the errors where refused options
    // are reported. It has to list the device names as well as the options.
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
    EXPECT_NE(run.output.find("iphone6plus"), std::string::npos);
}

TEST(ProgramRunTest, AHeadlessScriptRunAgainstTheSampleSiteShowsTheStartUpScreens) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto tree = qvtest::appHome() / "tree.txt";
    const auto picture = qvtest::appHome() / "screen.png";
    // The script has no `quit`: running out of lines also ends the program, with status 0.
    const auto script = writeScript("run.txt", "wait 3\ndump " + tree.string() + "\nscreenshot " + picture.string() + "\n");
    const auto run = qvtest::runProgram(kProgram, {"--headless", "--script", script.string()},
                                        programEnvironment(site.environment()));
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;

    const std::string dump = qvtest::readTextFile(tree);
    // rfind with position 0 tries just the start of the text, so this means "starts with". No
    // device was chosen, and the default one is 375 by 667 points.
    EXPECT_EQ(dump.rfind("UIWindow 0,0,375,667\n", 0), 0u) << dump;
    // The start-up of the day: the launch screen (a screen over the whole window) or the tabs.
    const auto lines = std::count(dump.begin(), dump.end(), '\n');
    // Two lines mean the window and at least one view in it; a lone window line would be an empty
    // screen.
    EXPECT_GE(lines, 2) << dump;
    // The newline and exactly two spaces pin the view to the first level of indentation. A
    // full-size view nested deeper has more spaces before its name and does not match.
    const bool fullScreen = dump.find("\n  UIView 0,0,375,667") != std::string::npos;
    EXPECT_TRUE(fullScreen || dump.find("UITabBar") != std::string::npos) << dump;
    const gfx::Image image = gfx::Image::fromFile(picture, 1);
    // The screenshot has two pixels to a point: 375 * 2 = 750 and 667 * 2 = 1334.
    EXPECT_EQ(image.pixelWidth(), 750);
    EXPECT_EQ(image.pixelHeight(), 1334);

    // The configuration was fetched from the site.
    bool configured = false;
    // The quotes belong to the searched text, so the whole path has to be equal; a longer path
    // that merely begins this way does not count.
    for (const auto& line : site.logLines()) configured = configured || line.find("\"/ios/config/\"") != std::string::npos;
    EXPECT_TRUE(configured);
    EXPECT_EQ(site.stop(), 0);
}

// The shell's `command -v` answers 0 when it finds the tool, and its output is thrown away to keep
// the test log quiet.
bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(ProgramRunTest, TheWindowModeTapsATabAndTakesAScreenshotUnderAVirtualDisplay) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto picture = qvtest::appHome() / "window.png";
    const auto tree = qvtest::appHome() / "window.txt";
    // An app folder past its first run; the schedule's guide goes at a tap, then the news tab
    // shows its pages.
    const auto seed = qvtest::runProgram(e2e::siteFolder().parent_path() / "seed-app-folder",
                                         {(qvtest::appHome() / "program-home").string()});
    // The seeded folder is the same "program-home" that programEnvironment passes as QUORVEX_HOME.
    // Seeding must come before the run, or the program would start on an unprepared folder.
    ASSERT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    // The script's name differs from window.txt because the dump is written there. Both outputs
    // come after the last wait, so they show the news tab and not the screen before it.
    const auto script = writeScript("window.txt.script", e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() +
                                                              e2e::tapTab(e2e::kNewsTab) + e2e::waitFor({"未关注球队"}) +
                                                              "screenshot " + picture.string() + "\ndump " +
                                                              tree.string() + "\n");
    // With -a, xvfb-run picks a free display number, so runs side by side do not collide. It
    // passes on the exit status of the program it wraps, which is the status checked below.
    // Leaving out --headless is what selects the window mode.
    const auto run = qvtest::runProgram("xvfb-run", {"-a", kProgram.string(), "--script", script.string()},
                                        programEnvironment(site.environment()));
    ASSERT_TRUE(run.status);
    EXPECT_EQ(*run.status, 0) << run.errors;
    const gfx::Image image = gfx::Image::fromFile(picture, 1);
    // The window's picture must have the same pixel size as the headless one.
    EXPECT_EQ(image.pixelWidth(), 750);
    EXPECT_EQ(image.pixelHeight(), 1334);
    const std::string shown = qvtest::readTextFile(tree);
    EXPECT_EQ(shown.rfind("UIWindow", 0), 0u);
    // The quotes make this match the dumped text as a whole, not a part of a longer one.
    EXPECT_NE(shown.find("\"未关注球队\""), std::string::npos) << shown;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
