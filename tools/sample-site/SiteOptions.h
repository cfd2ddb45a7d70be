#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace site {

struct Options {
    std::filesystem::path content;
    std::optional<std::filesystem::path> overlay;
    std::filesystem::path state;
    // The host table whose names get certificates.
    std::filesystem::path hosts;
    int httpPort = 0;
    int httpsPort = 0;
    std::optional<std::filesystem::path> envFile;
    std::optional<std::filesystem::path> log;
    // The site clock of the live match day: the local time of today it starts at (none: now)
    // and how many times faster than real time it runs (0 stands still).
    std::optional<int> startMinuteOfDay;
    double speed = 1;
    // The local time of today the clock jumps to on SIGUSR1 (none: the signal is ignored).
    std::optional<int> jumpMinuteOfDay;
    // Seconds by which every newest page served of a live-day comment room moves that room's
    // time on (0: the rooms follow the clock only), so that a test's pull finds newer comments.
    double commentStep = 0;
    // The text-live WebSocket peer: its port (0: any free port) and how often it cuts every
    // connection, in seconds (0: never).
    int wsPort = 0;
    double wsDropEvery = 0;
    // How often it pings every client, in seconds.
    double wsPingEvery = 5;
    // Seconds the answers for the start of a movie file wait (0: none), a slow video host.
    double slowMovieStart = 0;
    // The address (http://HOST:PORT) that a link of a football report's body and of the live day's
    // text-live welcome lines lead to ("": no such links), a name a test resolves to this machine.
    std::string leadsHere;
    bool help = false;
};

struct OptionsResult {
    std::optional<Options> options;
    std::string error;
};

OptionsResult parseOptions(const std::vector<std::string>& arguments);
std::string usage();

}  // namespace site
