#pragma once

#include <functional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace site {

// A reply written in code, for the few endpoints whose answer must change over time or depend
// on the request; everything else is a content file. A route answers requests for `host`
// ("" for any host) whose path equals `path`.
struct DynamicRoute {
    std::string host;
    std::string path;
    std::function<void(const httplib::Request&, httplib::Response&)> reply;
};

// The site's routes in code.
std::vector<DynamicRoute> dynamicRoutes();

}  // namespace site
