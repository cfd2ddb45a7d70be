// quorvex-sample-site: serves content/<host>/<path> over http and https on 127.0.0.1 until
// SIGINT or SIGTERM; SIGUSR1 makes its clock jump to the time --jump gives.

#include "SiteOptions.h"
#include "SiteServer.h"

#include <csignal>
#include <iostream>
#include <pthread.h>

int main(int argc, char** argv) {
    const auto parsed = site::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "quorvex-sample-site: " << parsed.error << "\n" << site::usage();
        return 1;
    }
    if (parsed.options->help) {
        std::cout << site::usage();
        return 0;
    }
    // The listeners' threads leave the stop signals to the main thread, which waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    site::SiteServer server(*parsed.options);
    std::string error;
    if (!server.start(error)) {
        std::cerr << "quorvex-sample-site: " << error << "\n";
        return 1;
    }
    if (parsed.options->envFile && !site::writeEnvironmentFile(*parsed.options->envFile, server.environmentText())) {
        std::cerr << "quorvex-sample-site: the env file " << parsed.options->envFile->string() << " cannot be written\n";
        return 1;
    }
    std::cerr << "quorvex-sample-site: http on 127.0.0.1:" << server.httpPort() << ", https on 127.0.0.1:"
              << server.httpsPort() << ", text-live ws on 127.0.0.1:" << server.textLivePort() << " (" << server.certificates().hostCount() << " host certificates; CA "
              << server.certificates().caFile().string() << ")\n";
    int received = 0;
    while (sigwait(&stopSignals, &received) == 0 && received == SIGUSR1) {
        if (parsed.options->jumpMinuteOfDay) server.jumpClock(*parsed.options->jumpMinuteOfDay);
    }
    server.stop();
    return 0;
}
