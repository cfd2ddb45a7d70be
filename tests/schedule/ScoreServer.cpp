/*
 * Serves test files over loopback and tells when the loads they set off are over. Replies look up
 * the stored file on each request, so a test can change it while the poller runs; the mutex guards
 * that map between the two sides.
 */
#include "tests/schedule/ScoreServer.h"

#include "platform/foundation/Semaphore.h"
#include "schedule/RootViewController.h"
#include "tests/support/net/LoadHelpers.h"

namespace scheduletest {

ScoreServer::ScoreServer() = default;

void ScoreServer::setFile(const std::string& path, std::string body, int status) {
    {
        const std::lock_guard lock(mutex_);
        files_[path] = {std::move(body), status};
    }
    server.route("GET", path, [this, path](const qvtest::ReceivedRequest&) {
        const std::lock_guard lock(mutex_);
        const auto& [body, code] = files_.at(path);
        if (code != 200) return qvtest::Reply::text(body, code);
        return qvtest::Reply::json(body, code);
    });
}

std::size_t ScoreServer::count(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server.requests()) {
        if (request.path == path) ++n;
    }
    return n;
}

namespace {

// No reply is being merged: the lock is taken from the reply's arrival until its lists are in.
bool mergeIsIdle(const RootViewController& screen) {
    // Only probes the lock: it is released at once, so a merge is not held up.
    if (!screen.matchLock->tryWait()) return false;
    screen.matchLock->signal();
    return true;
}

}  // namespace

bool settle() { return qvtest::waitForLoadsToEnd(); }

bool settle(const RootViewController& screen) {
    // The merge lock is checked again after the loads, because a reply arriving after the first
    // check may have started a merge.
    return qvtest::runUntil([&] { return mergeIsIdle(screen) && qvtest::loadsHaveEnded() && mergeIsIdle(screen); });
}

}  // namespace scheduletest
