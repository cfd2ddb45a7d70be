#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// A program started by a test, with extra environment variables and its output kept in files
// of the test's app folder. The destructor ends a process still running (SIGTERM, then SIGKILL).
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                 std::map<std::string, std::string> environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status, none when it did not end within `seconds` (or was ended by a signal).
    std::optional<int> wait(double seconds);
    // Sends `signal` to the running process.
    void signal(int signal);
    // Sends `signal` and waits for the end; the exit status.
    std::optional<int> stop(int signal, double seconds = 30);
    std::string output() const;
    std::string errors() const;
    // The most memory the process held at once (its peak resident set), in KiB, once it has ended.
    std::optional<long> peakMemoryKiB() const { return peakMemoryKiB_; }

private:
    int pid_ = -1;
    bool reaped_ = false;
    std::optional<int> status_;
    std::optional<long> peakMemoryKiB_;
    std::filesystem::path outputFile_;
    std::filesystem::path errorFile_;
};

// Runs a program to its end; its exit status (none when it ran longer than `seconds`). The
// default bounds a hung program only: a long script run of the sanitized program on a machine
// whose cores are busy four times over takes several minutes, and a run ends as soon as it is done.
struct ProgramRun {
    std::optional<int> status;
    std::string output;
    std::string errors;
    std::optional<long> peakMemoryKiB;
};
ProgramRun runProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                      std::map<std::string, std::string> environment = {}, double seconds = 600);

// Reads a whole file ("" when missing).
std::string readTextFile(const std::filesystem::path& path);
// Waits in real time until `path` exists and is not empty.
bool waitForFile(const std::filesystem::path& path, double seconds);

}  // namespace qvtest
