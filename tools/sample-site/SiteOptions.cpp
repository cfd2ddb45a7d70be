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
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int port = std::atoi(text.c_str());
    if (port > 65535) return std::nullopt;
    return port;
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
            options.help = true;
            continue;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return {std::nullopt, argument + " needs a value"};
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
        } else if (argument == "--http-port" || argument == "--https-port") {
            const auto port = portNumber(value);
            if (!port) return {std::nullopt, argument + " needs a port number (0 for any free port)"};
            (argument == "--http-port" ? options.httpPort : options.httpsPort) = *port;
        } else {
            return {std::nullopt, "unknown option \"" + argument + "\""};
        }
    }
    return {options, {}};
}

std::string usage() {
    return "usage: quorvex-sample-site [options]\n"
           "  --content DIR     the content folder: content/<host>/<path> (default: the source tree's)\n"
           "  --overlay DIR     files here replace content files of the same path\n"
           "  --state DIR       where its CA and certificates are kept (default ~/.cache/quorvex-sample-site)\n"
           "  --http-port N     the http port (default 0: any free port)\n"
           "  --https-port N    the https port (default 0: any free port)\n"
           "  --env-file FILE   written once both ports listen: QUORVEX_CONNECT_TO and QUORVEX_CA_FILE\n"
           "  --log FILE        appends one JSON line per request\n"
           "It serves until SIGINT or SIGTERM.\n";
}

}  // namespace site
