#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The command line of `quorvex`.
struct ProgramOptions {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    // A push payload the application is started with, as when a tap on a push opens it.
    std::optional<std::filesystem::path> launchPush;
    std::filesystem::path home;
    std::string device = "iphone6";
    std::string language = "zh-Hans";
    // The local time of today (minutes after midnight) the program's clock starts at, as the
    // sample site's --start; none: the real time.
    std::optional<int> clockStartMinute;
    bool help = false;
};

struct ProgramOptionsResult {
    std::optional<ProgramOptions> options;
    // Set when the command line is bad (the caller prints it with the usage and exits 2).
    std::string error;
};

// Reads an environment variable; none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// Parses the arguments after the program name. `--home` defaults to $QUORVEX_HOME, else
// $XDG_DATA_HOME/quorvex, else ~/.local/share/quorvex.
ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& arguments, const EnvironmentLookup& environment);
std::filesystem::path defaultAppHome(const EnvironmentLookup& environment);
EnvironmentLookup processEnvironment();
std::string programUsage();
