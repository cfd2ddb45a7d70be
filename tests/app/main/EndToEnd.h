#pragma once
// What the end-to-end runs share: the sample site's folder and overlays, an app folder seeded
// past its first run, and the headless program run with a script against a running site.

#include "tests/support/ChildProcess.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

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

}  // namespace e2e
