/*
 * Starts programs with posix_spawnp, sends their standard output and errors to numbered files in
 * the test's app folder, and reaps them by polling. wait() is the one place that collects the exit
 * status and peak memory; stop() and the destructor go through it, and once the child is reaped
 * later calls answer from the stored result. runProgram() joins these steps into one call.
 */
#include "tests/support/ChildProcess.h"

#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qvtest {

namespace {

// Counts over the whole process, so two children started in one app folder get different output
// files.
int childCounter = 0;

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                           std::map<std::string, std::string> environment) {
    const int number = ++childCounter;
    outputFile_ = appHome() / ("child-" + std::to_string(number) + ".out");
    errorFile_ = appHome() / ("child-" + std::to_string(number) + ".err");

    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // The caller's variables go in last and so replace inherited ones of the same name.
    for (auto& [name, value] : environment) merged[name] = value;
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged) environmentTexts.push_back(name + "=" + value);
    std::vector<char*> environmentPointers;
    // Pointers are taken only once the list of texts is complete: a later push_back could move the
    // strings and leave them dangling.
    for (auto& text : environmentTexts) environmentPointers.push_back(text.data());
    environmentPointers.push_back(nullptr);

    // By convention the first argument is the program itself, so the caller's list starts at index
    // 1.
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argumentPointers;
    for (auto& argument : arguments) argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // When spawning fails pid_ stays -1, which started(), wait() and signal() all take as "no
    // process".
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argumentPointers.data(), environmentPointers.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || reaped_) return;
    // A child that SIGTERM kills has no exit status, so the second stop() runs for it too; by then
    // it is reaped, so no signal is sent and wait() returns at once.
    if (!stop(SIGTERM, 10)) stop(SIGKILL, 10);
}

std::optional<int> ChildProcess::wait(double seconds) {
    if (pid_ <= 0) return std::nullopt;
    if (reaped_) return status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int raw = 0;
        struct rusage usage {};
        // WNOHANG makes this return 0 while the child still runs, which leads to the sleep below;
        // wait4 is used because it also reports resource usage.
        const pid_t done = ::wait4(pid_, &raw, WNOHANG, &usage);
        if (done == pid_) {
            reaped_ = true;
            peakMemoryKiB_ = usage.ru_maxrss;
            if (WIFEXITED(raw)) status_ = WEXITSTATUS(raw);
            return status_;
        }
        // The deadline is looked at after the poll, so even a wait of 0 seconds notices a child
        // that has already ended.
        if (done < 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::signal(int signal) {
    // Once a child is reaped the system may give its pid to another process, so no signal may go
    // out after that.
    if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::stop(int signal, double seconds) {
    this->signal(signal);
    return wait(seconds);
}

std::string ChildProcess::output() const { return readTextFile(outputFile_); }

std::string ChildProcess::errors() const { return readTextFile(errorFile_); }

ProgramRun runProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                      std::map<std::string, std::string> environment, double seconds) {
    ChildProcess child(program, std::move(arguments), std::move(environment));
    ProgramRun run;
    // The files are read after the wait; on a timeout they hold what was written so far, and the
    // child is ended when `child` goes out of scope.
    run.status = child.wait(seconds);
    run.output = child.output();
    run.errors = child.errors();
    run.peakMemoryKiB = child.peakMemoryKiB();
    return run;
}

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool waitForFile(const std::filesystem::path& path, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::error_code error;
        if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) > 0) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace qvtest
