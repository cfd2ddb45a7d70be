#pragma once

#include "tests/support/ChildProcess.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// The sample site started as a process for one test, with its state, env file and request log
// in the test's app folder.
class SampleSiteProcess {
public:
    // `site`: the quorvex-sample-site executable. `folderName`: the folder of the test's app
    // folder that holds its state, env file and log (a second site of one test needs its own).
    explicit SampleSiteProcess(const std::filesystem::path& site, std::vector<std::string> extraArguments = {},
                               const std::string& folderName = "sample-site");

    // True once the env file was written (both listeners up).
    bool ready() const { return ready_; }
    std::string errors() const { return process_->errors(); }
    // The two variables of the env file.
    const std::map<std::string, std::string>& environment() const { return environment_; }
    // The request log's lines.
    std::vector<std::string> logLines() const;
    // Waits in real time until `holds` is true of the log's lines (read afresh every 20 ms),
    // for at most `seconds`; whether it became true. The site writes a request's line once it
    // has made the answer, which can be after the client that sent it has gone on or ended.
    bool waitForLog(const std::function<bool(const std::vector<std::string>&)>& holds, double seconds = 30) const;
    std::optional<int> stop();
    // Makes the site's clock jump to the time its --jump option gives.
    void jumpClock() const;

    std::filesystem::path envFile() const { return folder_ / "site.env"; }
    std::filesystem::path logFile() const { return folder_ / "requests.log"; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> process_;
    std::map<std::string, std::string> environment_;
    bool ready_ = false;
};

// "NAME='value'" lines as written by the sample site.
std::map<std::string, std::string> parseEnvironmentFile(const std::string& text);

}  // namespace qvtest
