/*
 * Sends a user's complaint about a forum post as a single POST and returns the request's tag. The
 * domain is looked up at each call and set on the client before it starts.
 */
#include "forum/HttpClientReport.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "platform/foundation/Json.h"

namespace {

// The forum domain of the configuration, the host table's forum host without one.
std::string forumDomain() {
    const fnd::Json& bbs = AppConfig::sharedManager().bbs;
    // The text is read only after the object, the key and its type are confirmed.
    if (bbs.is_object() && bbs.contains("domain") && bbs["domain"].is_string()) return bbs["domain"].get<std::string>();
    return HostTable::shared().host("forum");
}

}  // namespace

std::uint64_t HttpClientReport::requestBBSUserReportByPid(std::int64_t pid, std::int64_t posttableid,
                                                          const std::string& reason, HttpClient::HttpBlock block) {
    // The limits differ by one: a `pid` of 0 is sent as "", a `posttableid` of 0 as "0".
    const fnd::Json fields{{"pid", pid > 0 ? std::to_string(pid) : std::string()},
                           {"posttableid", posttableid >= 0 ? std::to_string(posttableid) : std::string()},
                           {"reason", reason}};
    const auto client = HttpClient::httpClient(HttpClient::kMethodPost, "/user/report", fields, nullptr, std::move(block));
    client->data.setMainUrl(forumDomain());
    client->startAsynchronous();
    return client->tag();
}
