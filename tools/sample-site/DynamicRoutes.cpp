#include "DynamicRoutes.h"

#include <httplib.h>

#include <chrono>
#include <string>

namespace site {

namespace {

// The server clock that match pages compare a kick-off with: seconds since 1970, now.
void answerClock(const httplib::Request&, httplib::Response& response) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    response.set_content("{\"timestamp\":" + std::to_string(seconds) + "}", "application/json; charset=utf-8");
}

}  // namespace

std::vector<DynamicRoute> dynamicRoutes() {
    return {
        {"www.qv.quorvex.test", "/clock/", answerClock},
        {"m.qv.quorvex.test", "/clock/", answerClock},
    };
}

}  // namespace site
