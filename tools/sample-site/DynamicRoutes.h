#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace site {

class SiteClock;

// A reply written in code, for the endpoints whose answer must change over time or depend on
// the request; everything else is a content file. A route answers requests for `host`
// ("" for any host) whose whole path matches `path`, in which each "*" stands for one or more
// letters, digits or "-"; the reply gets those parts in order. A route with `accepts` leaves
// the paths it does not accept to the next route and the content files; `acceptsRequest` does
// the same by the whole request (its query, say).
struct DynamicRoute {
    using Parts = std::vector<std::string>;

    std::string host;
    std::string path;
    std::function<void(const httplib::Request&, httplib::Response&, const Parts&)> reply;
    std::function<bool(const Parts&)> accepts;
    std::function<bool(const httplib::Request&)> acceptsRequest;
};

// Matches a path against a route's pattern, filling `parts`.
bool matchRoutePath(const std::string& pattern, const std::string& path, DynamicRoute::Parts& parts);

// The site's routes in code.
// `commentStep`: see liveCommentRoutes; `leadsHere`: see Options::leadsHere.
std::vector<DynamicRoute> dynamicRoutes(const std::shared_ptr<const SiteClock>& clock, double commentStep = 0,
                                        const std::string& leadsHere = {});

// The text with <, >, & and " written as HTML entities.
std::string escapeHtml(const std::string& text);

// A JSON reply.
void replyJson(httplib::Response& response, const std::string& text, int status = 200);

}  // namespace site
