/*
 * Turns the command line into a set of options or an error message, and builds the usage text. The
 * parser walks the arguments once, left to right, and returns at the first bad one, so a result
 * carries either options or a message. Environment variables come through a lookup function passed
 * in, so a caller can supply its own values; the parser needs them just for the app folder, when
 * the arguments name none.
 */
#include "program/ProgramOptions.h"

#include "program/DeviceProfiles.h"

#include <cstdlib>

namespace {

// A variable set to an empty string counts as unset, so the search for a folder moves on to the
// next one.
bool nonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

// "HH:MM" (00:00 to 23:59) as minutes after midnight.
std::optional<int> minuteOfDay(const std::string& text) {
    // Checked first, so that the fixed indexes below stay in range: "7:30" is refused, "07:30"
    // goes on.
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    for (const std::size_t at : {0u, 1u, 3u, 4u}) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    // The result runs from 0 to 1439; "07:30" gives 7 * 60 + 30 = 450.
    return hours * 60 + minutes;
}

}  // namespace

EnvironmentLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // getenv answers null for an unset variable, and a std::string must not be built from
        // null.
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::filesystem::path defaultAppHome(const EnvironmentLookup& environment) {
    // This folder is used as it stands, while the data folder below gets a subfolder of its own.
    if (const auto home = environment("QUORVEX_HOME"); nonEmpty(home)) return *home;
    if (const auto data = environment("XDG_DATA_HOME"); nonEmpty(data)) return std::filesystem::path(*data) / "quorvex";
    const auto user = environment("HOME");
    // With no home folder known, the path becomes relative to the current directory.
    const std::filesystem::path base = nonEmpty(user) ? std::filesystem::path(*user) : std::filesystem::path(".");
    return base / ".local" / "share" / "quorvex";
}

ProgramOptionsResult parseProgramOptions(const std::vector<std::string>& arguments, const EnvironmentLookup& environment) {
    ProgramOptions options;
    std::optional<std::filesystem::path> home;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. When it is missing or empty, `i` and `out` stay as they were.
        const auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument later still gives an error.
            options.help = true;
        } else if (argument == "--script") {
            if (!value(text)) return {std::nullopt, "--script needs a file"};
            options.script = text;
        } else if (argument == "--launch-push") {
            if (!value(text)) return {std::nullopt, "--launch-push needs a file"};
            options.launchPush = text;
        } else if (argument == "--home") {
            if (!value(text)) return {std::nullopt, "--home needs a folder"};
            home = text;
        } else if (argument == "--device") {
            if (!value(text)) return {std::nullopt, "--device needs a name"};
            if (!findDeviceProfile(text)) return {std::nullopt, "unknown device \"" + text + "\""};
            options.device = text;
        } else if (argument == "--clock") {
            if (!value(text)) return {std::nullopt, "--clock needs a time HH:MM"};
            options.clockStartMinute = minuteOfDay(text);
            if (!options.clockStartMinute) return {std::nullopt, "--clock needs a time HH:MM, not \"" + text + "\""};
        } else if (argument == "--language") {
            if (!value(text)) return {std::nullopt, "--language needs a tag"};
            options.language = text;
        } else {
            return {std::nullopt, "unknown option \"" + argument + "\""};
        }
    }
    // Decided after the loop, so --home wins wherever it stands, and the last one counts if it is
    // repeated.
    options.home = home ? *home : defaultAppHome(environment);
    return {options, {}};
}

std::string programUsage() {
    std::string devices;
    // Built from the profile table, so a profile added there shows up in the help as well.
    for (const auto& profile : deviceProfiles()) devices += (devices.empty() ? "" : ", ") + profile.name;
    return "usage: quorvex [options]\n"
           "  --headless        run without a window\n"
           "  --script FILE     run the commands in FILE, then quit\n"
           "  --launch-push FILE\n"
           "                    start as a tap on a push does, with the JSON payload in FILE\n"
           "  --home DIR        the app folder (default $QUORVEX_HOME, else $XDG_DATA_HOME/quorvex,\n"
           "                    else ~/.local/share/quorvex)\n"
           "  --device NAME     the device played: " + devices + " (default iphone6)\n"
           "  --language TAG    the first preferred language (default zh-Hans)\n"
           "  --clock HH:MM     the program's clock starts at this local time of today (default: now)\n"
           "  --help            this text\n"
           "exit status: 0 done, 1 failure to start or run, 2 bad option or script, 3 a tap found no text,\n"
           "a waitfor's text did not show in time or a notification ID is not waiting, 4 a dump or\n"
           "screenshot could not be written\n";
}
