/*
 * Wires an in-process HTTP server into the shared configuration so match-data requests reach it,
 * and keeps the served files in a map. Setting a file stores its contents under the mutex and
 * registers a route that reads the map again on each request. The counting helpers scan the
 * server's own request log instead of keeping a tally.
 */
#include "tests/stats/MatchDataServer.h"

#include "core/AppConfig.h"

namespace statstest {

MatchDataServer::MatchDataServer() { AppConfig::sharedManager().matchDomain = server.origin(); }

void MatchDataServer::setFile(const std::string& path, std::string body, int status, double delaySeconds) {
    {
        const std::lock_guard lock(mutex_);
        // The entry must exist before the route does, because the handler looks it up with `at`,
        // which throws on an absent path.
        files_[path] = {std::move(body), status, delaySeconds};
    }
    server.route("GET", path, [this, path](const qvtest::ReceivedRequest&) {
        // The file is copied so the lock is released before the reply is built.
        File file;
        {
            const std::lock_guard lock(mutex_);
            file = files_.at(path);
        }
        auto reply = qvtest::Reply::text(file.body, file.status);
        reply.delaySeconds = file.delay;
        return reply;
    });
}

std::string MatchDataServer::dataPath(const std::string& kind, const std::string& id) {
    return std::string("/dc/matchs/data/") + kDay + "/" + kind + "_" + id + ".htm";
}

std::string MatchDataServer::codePath(const std::string& kind, const std::string& id) {
    return std::string("/dc/matchs/data/") + kDay + "/" + kind + "_" + id + "_code.htm";
}

void MatchDataServer::setKind(const std::string& kind, std::int64_t code, const std::string& data) {
    setFile(codePath(kind), std::to_string(code));
    setFile(dataPath(kind), R"({"id":"f-)" + kind + R"(","code":)" + std::to_string(code) + R"(,"data":)" + data + "}");
}

std::size_t MatchDataServer::count(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server.requests()) n += request.path == path ? 1 : 0;
    return n;
}

std::vector<std::string> MatchDataServer::paths() const {
    std::vector<std::string> all;
    for (const auto& request : server.requests()) all.push_back(request.path);
    return all;
}

}  // namespace statstest
