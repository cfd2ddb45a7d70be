#pragma once
// What the end-to-end runs share: the sample site's folder and overlays, an app folder seeded
// past its first run, and the headless program run with a script against a running site.

#include "platform/foundation/Json.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// How long a script waits for a screen: generous, so that a loaded machine still passes; on an
// idle one the script goes on the moment the text shows.
inline constexpr int kScreenSeconds = 30;

// A "waitfor" line for each text, in order.
inline std::string waitFor(std::initializer_list<std::string_view> texts) {
    std::string lines;
    for (const auto text : texts) {
        lines += "waitfor " + fnd::Json(std::string(text)).dump() + " " + std::to_string(kScreenSeconds) + "\n";
    }
    return lines;
}

// The schedule tab on screen with the list of the page it opened on, ready for touches on its
// content, and without the first-run guide. The page's "last refresh" line shows once its list
// has arrived; a loading cover takes every touch on the content until the list's next part has
// arrived too, one more request to the local site that changes nothing on screen: a second
// covers it. The tap at the top takes away the first-run guide when it lies over the window.
inline std::string scheduleReady() { return waitFor({"上次刷新:刚刚"}) + "wait 1\ntap 187.5 10\n"; }

// From the ready schedule to its page `page`, with `shown` on it. The pages scroll for 0.3 s, so
// that after half a second only the chosen page is on screen.
inline std::string schedulePage(const std::string& page, std::initializer_list<std::string_view> shown) {
    return "tap " + fnd::Json(page).dump() + "\nwait 0.5\n" + waitFor(shown);
}

// The schedule's "重要" page with its lists: the banner between the hot news is on that page only.
inline std::string importantPage(std::string_view more = {}) {
    if (more.empty()) return schedulePage("重要", {"寒风杯决赛门票今日开售"});
    return schedulePage("重要", {"寒风杯决赛门票今日开售", more});
}

// tools/sample-site of the source tree.
inline std::filesystem::path siteFolder() { return std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR).parent_path(); }

// The site's arguments that lay the named overlay over its content.
inline std::vector<std::string> overlay(const std::string& name) {
    return {"--overlay", (siteFolder() / "overlays" / name).string()};
}

// A fresh app folder of the test, made by the seeding tool so the program starts past its first run.
inline std::filesystem::path seededHome(const std::string& name) {
    const auto home = qvtest::appHome() / name;
    const auto seed = qvtest::runProgram(siteFolder().parent_path() / "seed-app-folder", {home.string()});
    EXPECT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    return home;
}

// The program's environment: the site's addresses, the app folder, no leak report at exit (the
// program is ended mid-run) and the video server on a free port.
inline std::map<std::string, std::string> programEnvironment(const qvtest::SampleSiteProcess& site,
                                                             const std::filesystem::path& home) {
    auto environment = site.environment();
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

// The same program started with the script, left running: for a test that watches the site's
// log while the program runs and ends it (a stop signal ends the script with status 1).
inline std::unique_ptr<qvtest::ChildProcess> startScript(const qvtest::SampleSiteProcess& site,
                                                         const std::filesystem::path& home,
                                                         const std::string& scriptName, const std::string& text) {
    const auto script = qvtest::appHome() / scriptName;
    std::ofstream(script) << text;
    return std::make_unique<qvtest::ChildProcess>(
        QV_PROGRAM_PATH, std::vector<std::string>{"--headless", "--script", script.string()},
        programEnvironment(site, home));
}

// The centre of the topmost label on screen showing `text` ("x y"), "" when none. Several days
// of the list can show a team: the topmost row is the running match of today.
inline std::string topmostLabelCentre(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    std::string line;
    std::optional<std::pair<double, double>> best;
    double bestTop = 0;
    while (std::getline(lines, line)) {
        const auto at = line.find("UILabel ");
        if (at == std::string::npos || line.find("\"" + text + "\"") == std::string::npos) continue;
        double x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str() + at + 8, "%lf,%lf,%lf,%lf", &x, &y, &w, &h) != 4 || y < 64 || y + h > 667) continue;
        if (!best || y < bestTop) {
            best = std::make_pair(x + w / 2, y + h / 2);
            bestTop = y;
        }
    }
    return best ? std::to_string(best->first) + " " + std::to_string(best->second) : std::string();
}

// From the start to the schedule's page `page` showing `team`: "重要" with its banner, or another
// page with the team on it.
inline std::string toListOf(const std::string& page, const std::string& team) {
    return scheduleReady() + (page == "重要" ? importantPage(team) : schedulePage(page, {team}));
}

// Runs the program to that list and returns the centre of the team's topmost row ("x y"), for
// a second run that goes the same way and taps it; "" when there is none.
inline std::string topmostRowOf(const qvtest::SampleSiteProcess& site, const std::filesystem::path& home,
                                const std::string& name, const std::string& page, const std::string& team) {
    const auto list = qvtest::appHome() / (name + "-list.txt");
    const auto listed = runScript(site, home, name + "-list-script.txt", toListOf(page, team) + "dump " + list.string() + "\n");
    EXPECT_TRUE(listed.status && *listed.status == 0) << listed.errors;
    const auto row = topmostLabelCentre(qvtest::readTextFile(list), team);
    EXPECT_FALSE(row.empty()) << qvtest::readTextFile(list);
    return row;
}

}  // namespace e2e
