#pragma once
// What the end-to-end runs share: the sample site's folder and overlays, an app folder seeded
// past its first run, and the headless program run with a script against a running site.

#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// How long a script waits for a screen: generous, so that a loaded machine still passes (two
// whole suites at once keep every core four times over, and a sanitized program's web page can
// then take more than half a minute); on an idle one the script goes on the moment the text shows.
inline constexpr int kScreenSeconds = 60;

// A "waitfor" line for each text, in order.
// A text as a script quotes it.
inline std::string quoted(const std::string& text) { return fnd::Json(text).dump(); }

inline std::string waitFor(std::initializer_list<std::string_view> texts) {
    std::string lines;
    for (const auto text : texts) {
        lines += "waitfor " + fnd::Json(std::string(text)).dump() + " " + std::to_string(kScreenSeconds) + "\n";
    }
    return lines;
}

// The schedule tab on screen without the first-run guide: the tab bar shows once the tabs are the
// window's root, and the schedule lays its guide over the window as it loads, in the same step;
// a tap at the top takes the guide away when it lies there. (The page's "last refresh" line lies
// above the list, where the list's own bounds hide it.) What the page lists comes with a waitfor
// of its own.
// Copies a screenshot to the folder QV_E2E_PICTURES names, when it is set, to be looked at
// after the run (the test's own folder goes with the test).
inline void keepPicture(const std::filesystem::path& picture) {
    const char* folder = std::getenv("QV_E2E_PICTURES");
    if (!folder || !std::filesystem::exists(picture)) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::copy_file(picture, std::filesystem::path(folder) / picture.filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

// Waits for a visible movie player in `state` ("playing", ...), as its dump line names it.
inline std::string waitForMovie(const std::string& state = "playing") {
    return "waitfor \"Movie " + state + "\" " + std::to_string(kScreenSeconds) + "\n";
}

// The schedule's first-run guide lies over the window the first time an app folder opens the
// schedule (it comes with the tab bar); a tap anywhere takes it away. Later runs on the same app
// folder do not show it.
inline std::string tapAwayScheduleGuide() { return "tapview \"TeachView \"\n"; }

// The schedule tab on screen on an app folder's first run, its guide tapped away. What the page
// lists comes with a waitfor of its own; a touch on the list waits by itself for the loading cover
// that lies over it until the list's next part has arrived.
inline std::string scheduleReady() { return waitFor({"主页"}) + tapAwayScheduleGuide(); }

// The drawer from the menu button at the schedule's bar (set a moment after the list shows: the
// tap waits for its picture).
inline std::string openDrawer() { return "tapimage \"菜单0.png\"\n"; }

// The same on an app folder's first run, past the schedule's guide.
inline std::string openDrawerFromSchedule() { return tapAwayScheduleGuide() + openDrawer(); }

// The tab bar's tabs, by their pictures (their titles show elsewhere too: the schedule has a "新闻" page).
inline std::string tapTab(std::string_view picture) { return "tapimage " + quoted(std::string(picture)) + "\n"; }
inline constexpr std::string_view kVideoTab = "bar_video";
inline constexpr std::string_view kNewsTab = "bar_news";
inline constexpr std::string_view kDataTab = "bar_shuju";
inline constexpr std::string_view kDiscoveryTab = "bar_faxian";

// A match page's first-run guide lies over the window the first time an app folder opens a match
// page, once its tab titles show; a tap takes it away.
inline std::string tapAwayMatchGuide() { return "tapimage \"neiye_default_guide\"\n"; }

// The banner between the hot news of the schedule's "重要" page: on that page only.
inline constexpr std::string_view kImportantPageBanner = "寒风杯决赛门票今日开售";

// tools/sample-site of the source tree.
inline std::filesystem::path siteFolder() { return std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR).parent_path(); }

// The site's arguments that lay the named overlay over its content.
inline std::vector<std::string> overlay(const std::string& name) {
    return {"--overlay", (siteFolder() / "overlays" / name).string()};
}

// A fresh app folder of the test, made by the seeding tool so the program starts past its first
// run. With `homePage` ("重要" or "全部") its settings open the schedule on that page, as a user
// sets it; otherwise the page depends on when the configuration and the followed teams arrive.
inline std::filesystem::path seededHome(const std::string& name, const std::string& homePage = {}) {
    const auto home = qvtest::appHome() / name;
    const auto seed = qvtest::runProgram(siteFolder().parent_path() / "seed-app-folder", {home.string()});
    EXPECT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    if (!homePage.empty()) {
        const std::map<std::string, std::string> settingOfPage = {{"重要", "3"}, {"全部", "4"}};
        const auto setting = settingOfPage.find(homePage);
        EXPECT_NE(setting, settingOfPage.end()) << homePage;
        if (setting == settingOfPage.end()) return home;
        EXPECT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                             fnd::Json{{"com.quorvex.client.quorvex", setting->second}}));
    }
    return home;
}

// A fresh app folder seeded past its first run with `user` signed in on the sample site.
inline std::filesystem::path seededSignedInHome(const std::string& name, const std::string& user) {
    const auto home = qvtest::appHome() / name;
    const auto seed =
        qvtest::runProgram(siteFolder().parent_path() / "seed-app-folder", {home.string(), "--signed-in", user});
    EXPECT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    return home;
}

// The program's environment: the site's addresses and request log (for "waitlog"), the app
// folder, no leak report at exit (the program is ended mid-run) and the video server on a free port.
inline std::map<std::string, std::string> programEnvironment(const qvtest::SampleSiteProcess& site,
                                                             const std::filesystem::path& home) {
    auto environment = site.environment();
    environment["QUORVEX_SITE_LOG"] = site.logFile().string();
    environment["QUORVEX_HOME"] = home.string();
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
    environment["QUORVEX_VIDEO_PORT"] = "0";
    return environment;
}

// Writes `text` to the script file `scriptName` of the test's folder and runs the headless
// program with it (and `arguments` after the script's).
inline qvtest::ProgramRun runScript(const qvtest::SampleSiteProcess& site, const std::filesystem::path& home,
                                    const std::string& scriptName, const std::string& text,
                                    std::vector<std::string> arguments = {}) {
    const auto script = qvtest::appHome() / scriptName;
    std::ofstream(script) << text;
    arguments.insert(arguments.begin(), {"--headless", "--script", script.string()});
    return qvtest::runProgram(QV_PROGRAM_PATH, arguments, programEnvironment(site, home));
}

// The same program started with the script (and `arguments` after the script's), left running:
// for a test that watches the site's log while the program runs and ends it (a stop signal ends
// the script with status 1).
inline std::unique_ptr<qvtest::ChildProcess> startScript(const qvtest::SampleSiteProcess& site,
                                                         const std::filesystem::path& home,
                                                         const std::string& scriptName, const std::string& text,
                                                         std::vector<std::string> arguments = {}) {
    const auto script = qvtest::appHome() / scriptName;
    std::ofstream(script) << text;
    arguments.insert(arguments.begin(), {"--headless", "--script", script.string()});
    return std::make_unique<qvtest::ChildProcess>(QV_PROGRAM_PATH, arguments, programEnvironment(site, home));
}

// Whether windowed runs can have a virtual display (scripts/install-deps installs xvfb-run).
inline bool haveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The program in its window on a virtual display with the script, its sound written to
// `soundFile` by SDL's disk audio driver (48 kHz stereo, 16-bit, as the program asks for).
inline qvtest::ProgramRun runInWindowWithDiskSound(const qvtest::SampleSiteProcess& site,
                                                   const std::filesystem::path& home, const std::string& scriptName,
                                                   const std::string& text, const std::filesystem::path& soundFile) {
    const auto script = qvtest::appHome() / scriptName;
    std::ofstream(script) << text;
    auto environment = programEnvironment(site, home);
    environment["SDL_AUDIODRIVER"] = "disk";
    environment["SDL_DISKAUDIOFILE"] = soundFile.string();
    return qvtest::runProgram("xvfb-run", {"-a", QV_PROGRAM_PATH, "--script", script.string()}, environment, 240);
}

// Waits for a file that the program started by startScript writes (a dump): false when the
// program ended first (its script failed) or nothing came within twice the screen time.
inline bool writtenWhileRunning(qvtest::ChildProcess& program, const std::filesystem::path& file) {
    for (int second = 0; second < kScreenSeconds * 2; ++second) {
        if (qvtest::waitForFile(file, 1)) return true;
        if (program.wait(0)) return false;
    }
    return false;
}

// The site logged a request to `path` whose decoded form fields hold `field` = `value`.
inline bool loggedFormField(const qvtest::SampleSiteProcess& site, const std::string& path, const std::string& field,
                            const std::string& value) {
    return site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("path", "") != path) continue;
            const auto form = entry.value("form", fnd::Json::object());
            if (form.is_object() && form.value(field, "") == value) return true;
        }
        return false;
    });
}

// The site logged a request to `path` whose query holds `part`.
inline bool loggedQuery(const qvtest::SampleSiteProcess& site, const std::string& path, const std::string& part) {
    return site.waitForLog([&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto entry = fnd::Json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value("path", "") == path && entry.value("query", "").find(part) != std::string::npos)
                return true;
        }
        return false;
    });
}

// The schedule on the page its app folder opens on, and a tap on the team's topmost row (several
// days of the list can show a team: the topmost row is the running match of today). `firstRun`:
// the app folder's first run, whose schedule shows its guide.
inline std::string tapRowOf(const std::string& team, bool firstRun = true) {
    return (firstRun ? scheduleReady() : waitFor({"主页"})) + waitFor({team}) + "taptop " + quoted(team) + "\n";
}

}  // namespace e2e
