#pragma once

#include "tests/support/ChildProcess.h"

#include <filesystem>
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
    // `site`: the quorvex-sample-site executable.
    explicit SampleSiteProcess(const std::filesystem::path& site, std::vector<std::string> extraArguments = {});

    // True once the env file was written (both listeners up).
    bool ready() const { return ready_; }
    std::string errors() const { return process_->errors(); }
    // The two variables of the env file.
    const std::map<std::string, std::string>& environment() const { return environment_; }
    // The request log's lines.
    std::vector<std::string> logLines() const;
    std::optional<int> stop();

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
