/*
 * Starts the sample site as a child process and gives tests its settings and request log. The
 * constructor passes the site its file paths, waits for the env file and parses it; after that the
 * log file is read anew at each call, and the process is steered by signals alone.
 */
#include "tests/support/SampleSite.h"

#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

namespace qvtest {

std::map<std::string, std::string> parseEnvironmentFile(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        // Lines without "=" are skipped; when a name comes twice the later line wins.
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        std::string unquoted;
        bool quoted = false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Undoes shell quoting: quotes are dropped, and a backslash counts only outside them,
            // so 'it'\''s' becomes it's.
            if (value[i] == '\'') {
                quoted = !quoted;
            } else if (!quoted && value[i] == '\\' && i + 1 < value.size()) {
                unquoted += value[++i];
            } else {
                unquoted += value[i];
            }
        }
        values[line.substr(0, equals)] = unquoted;
    }
    return values;
}

SampleSiteProcess::SampleSiteProcess(const std::filesystem::path& site, std::vector<std::string> extraArguments,
                                     const std::string& folderName)
    : folder_(appHome() / folderName) {
    std::filesystem::create_directories(folder_);
    std::vector<std::string> arguments = {"--state", (folder_ / "state").string(), "--env-file", envFile().string(),
                                          "--log", logFile().string()};
    // Extra arguments follow the fixed ones, in the caller's order.
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    process_ = std::make_unique<ChildProcess>(site, arguments);
    // If the site does not start, or writes nothing within 60 seconds, ready_ stays false and
    // environment_ empty; the constructor does not throw for it.
    ready_ = process_->started() && waitForFile(envFile(), 60);
    if (ready_) environment_ = parseEnvironmentFile(readTextFile(envFile()));
}

std::vector<std::string> SampleSiteProcess::logLines() const {
    std::vector<std::string> lines;
    std::istringstream text(readTextFile(logFile()));
    std::string line;
    while (std::getline(text, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

bool SampleSiteProcess::waitForLog(const std::function<bool(const std::vector<std::string>&)>& holds,
                                   double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Checked before the deadline, so the log is read at least once even with 0 seconds.
        if (holds(logLines())) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Uses ChildProcess's default limit of 30 seconds; the result is empty if the site is still
// running then.
std::optional<int> SampleSiteProcess::stop() { return process_->stop(SIGTERM); }

void SampleSiteProcess::jumpClock() const { process_->signal(SIGUSR1); }

}  // namespace qvtest
