#include "tests/schedule/ScoreServer.h"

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

void settle() { qvtest::runUntil([] { return false; }, 0.3); }

}  // namespace scheduletest
