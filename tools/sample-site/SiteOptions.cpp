/*
 * Turns the command line into an Options in one pass from left to right, starting from the
 * defaults, so a repeated option overwrites its earlier value. The first bad argument ends the
 * pass with no options and a message. The small readers at the top check a text's form before
 * converting it and return nothing when it doesn't fit, leaving the wording of the error to
 * parseOptions. A new option needs a branch there and a line in usage.
 */
#include "SiteOptions.h"

#include <cstdlib>

namespace site {

namespace {

std::filesystem::path defaultStateFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
        return std::filesystem::path(cache) / "quorvex-sample-site";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "quorvex-sample-site";
}

std::optional<int> portNumber(const std::string& text) {
    // Five digits at most keep atoi well within an int. "70000" passes this line and fails the
    // range check below; "-1" fails here because of its sign.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int port = std::atoi(text.c_str());
    if (port > 65535) return std::nullopt;
    return port;
}

// "HH:MM", 00:00 to 23:59.
std::optional<int> minuteOfDay(const std::string& text) {
    // Both parts must have two digits, so "9:30" is refused while "09:30" gives 9 * 60 + 30 = 570.
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const std::string hours = text.substr(0, 2);
    const std::string minutes = text.substr(3);
    if (hours.find_first_not_of("0123456789") != std::string::npos ||
        minutes.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int hour = std::atoi(hours.c_str());
    const int minute = std::atoi(minutes.c_str());
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

// Reads the speed and also the options that take seconds, so the upper limit of 100000 holds for
// those too. Empty text would read as 0, but parseOptions refuses empty values before calling
// this.
std::optional<double> speedFactor(const std::string& text) {
    // Keeps out what strtod would otherwise take: signs, exponents, hexadecimal, "inf" and "nan".
    if (text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at a second dot, so "1.2.3" leaves end short of the text's end and is refused.
    if (end != text.c_str() + text.size() || value < 0 || value > 100000) return std::nullopt;
    return value;
}

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    options.content = QV_SAMPLE_SITE_CONTENT;
    options.state = defaultStateFolder();
    options.hosts = QV_SAMPLE_SITE_HOSTS;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after the help flag, so a bad argument later in the list still gives
            // an error instead of the options.
            options.help = true;
            continue;
        }
        // Comes before the names are compared, so an unknown option in last place is reported as
        // needing a value, not as unknown.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return {std::nullopt, argument + " needs a value"};
        // Steps over the value, so the loop's own increment lands on the next option. The value is
        // taken whatever it looks like, even when it starts with "--".
        const std::string value = arguments[++i];
        if (argument == "--content") {
            options.content = value;
        } else if (argument == "--overlay") {
            options.overlay = value;
        } else if (argument == "--state") {
            options.state = value;
        } else if (argument == "--env-file") {
            options.envFile = value;
        } else if (argument == "--log") {
            options.log = value;
        } else if (argument == "--http-port" || argument == "--https-port" || argument == "--ws-port") {
            // The three ports share one check; the chained conditional below picks the member to
            // assign, which works because it yields the member itself and not a copy.
            const auto port = portNumber(value);
            if (!port) return {std::nullopt, argument + " needs a port number (0 for any free port)"};
            (argument == "--http-port" ? options.httpPort : argument == "--https-port" ? options.httpsPort : options.wsPort) =
                *port;
        } else if (argument == "--ws-drop-every") {
            const auto seconds = speedFactor(value);
            if (!seconds) return {std::nullopt, "--ws-drop-every needs a number of seconds (0: never)"};
            options.wsDropEvery = *seconds;
        } else if (argument == "--ws-ping-every") {
            const auto seconds = speedFactor(value);
            // Unlike --ws-drop-every, 0 is refused here, so it can't be used to turn the pings
            // off.
            if (!seconds || *seconds < 0.05) return {std::nullopt, "--ws-ping-every needs a number of seconds from 0.05"};
            options.wsPingEvery = *seconds;
        } else if (argument == "--start") {
            // Stored before it is checked, which does no harm: on failure the whole Options is
            // dropped.
            options.startMinuteOfDay = minuteOfDay(value);
            if (!options.startMinuteOfDay) return {std::nullopt, "--start needs a local time HH:MM"};
        } else if (argument == "--jump") {
            options.jumpMinuteOfDay = minuteOfDay(value);
            if (!options.jumpMinuteOfDay) return {std::nullopt, "--jump needs a local time HH:MM"};
        } else if (argument == "--speed") {
            const auto speed = speedFactor(value);
            if (!speed) return {std::nullopt, "--speed needs a number from 0 to 100000"};
            options.speed = *speed;
        } else if (argument == "--slow-movie-start") {
            const auto seconds = speedFactor(value);
            // A tighter limit than speedFactor's own: 60 is accepted, 60.5 is not.
            if (!seconds || *seconds > 60) return {std::nullopt, "--slow-movie-start needs a number of seconds up to 60"};
            options.slowMovieStart = *seconds;
        } else if (argument == "--leads-here") {
            if (value.rfind("http://", 0) != 0 || value.find_first_of("\"<> ") != std::string::npos)
                return {std::nullopt, "--leads-here needs an http:// address"};
            options.leadsHere = value;
        } else if (argument == "--comment-step") {
            const auto seconds = speedFactor(value);
            if (!seconds) return {std::nullopt, "--comment-step needs a number of seconds"};
            options.commentStep = *seconds;
        } else {
            return {std::nullopt, "unknown option \"" + argument + "\""};
        }
    }
    return {options, {}};
}

// The defaults in this text are typed by hand, so changing one in the code means changing it here
// too. The folder shown for --state is the one used when XDG_CACHE_HOME is unset or empty.
std::string usage() {
    return "usage: quorvex-sample-site [options]\n"
           "  --content DIR     the content folder: content/<host>/<path> (default: the source tree's)\n"
           "  --overlay DIR     files here replace content files and routes of the same path\n"
           "  --state DIR       where its CA and certificates are kept (default ~/.cache/quorvex-sample-site)\n"
           "  --http-port N     the http port (default 0: any free port)\n"
           "  --https-port N    the https port (default 0: any free port)\n"
           "  --ws-port N       the text-live WebSocket port (default 0: any free port)\n"
           "  --ws-drop-every S cuts every text-live connection each S seconds (default 0: never)\n"
           "  --ws-ping-every S pings every text-live client each S seconds (default 5)\n"
           "  --env-file FILE   written once both ports listen: QUORVEX_CONNECT_TO and QUORVEX_CA_FILE\n"
           "  --log FILE        appends one JSON line per request, once it is answered\n"
           "  --start HH:MM     the live match day's clock starts at this local time of today (default: now)\n"
           "  --speed N         the clock runs N times faster than real time; 0 stops it (default 1)\n"
           "  --jump HH:MM      on SIGUSR1 the clock jumps to this local time of today and runs on from there\n"
           "  --comment-step S  every newest page of a live-day comment room moves its time S seconds on (default 0)\n"
           "  --slow-movie-start S  the first bytes of a movie file (.mp4, .m3u8) come S seconds late (default 0)\n"
           "  --leads-here URL  the football report's body and the text-live welcome lines link to URL\n"
           "It serves until SIGINT or SIGTERM.\n";
}

}  // namespace site
