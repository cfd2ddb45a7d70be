#include "SignalRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

const std::string kSignalBase = std::string("http://") + kSignalHost;

// What the streams play: the outside video host's 20 s clip (ten segments), so that the movie
// player finds a real playlist behind every stream address.
const std::string kStreamPlaylist = "http://vod.quorvex.test/hls/clip/index.m3u8";

// The playlist's address as a page script writes it, with every slash escaped.
std::string escapedSlashes(const std::string& address) {
    std::string escaped;
    for (const char c : address) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The last part of an address's path ("7" of ".../match/7"), kept to route-safe characters.
std::string lastPart(const std::string& address) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // taken.
    std::string part = address.substr(address.find_last_of('/') + 1);
    std::erase_if(part, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; });
    // An address ending in a slash leaves nothing, and "0" then still gives a page that the route
    // can match.
    return part.empty() ? "0" : part;
}

Json signalAnswer(const std::string& address) {
    // Comparing the position with 0 makes each of these a prefix test; an address that merely
    // contains the base further on falls through to the link.
    if (address.find(kSignalBase + "/auto/") == 0) return {{"type", "auto"}, {"url", address}};
    if (address.find(kSignalBase + "/match/") == 0) {
        // The pattern's group takes what stands between the quotes after "file:", with its slashes
        // still escaped.
        return {{"type", "match"},
                {"url", kSignalBase + "/page/" + lastPart(address) + ".html"},
                {"pattern", "file:\\s*\"([^\"]+)\""}};
    }
    if (address.find(kSignalBase + "/stream/") == 0) {
        return {{"type", "stream"}, {"url", kStreamPlaylist}};
    }
    return {{"type", "link"}, {"url", "http://web.qv.quorvex.test/live/official.html"}, {"default_type", "link"},
            {"channel", "appstore"}};
}

}  // namespace

std::vector<DynamicRoute> signalRoutes() {
    std::vector<DynamicRoute> routes;
    // Both hosts get the same handler; an empty `ourl` ends in the link answer.
    for (const char* host : {"www.qv.quorvex.test", "m.qv.quorvex.test"}) {
        routes.push_back({host, "/pindao/getData4Ios.php",
                          [](const httplib::Request& request, auto& response, const auto&) {
                              replyJson(response, signalAnswer(request.get_param_value("ourl")).dump(1));
                          }});
    }
    routes.push_back({kSignalHost, "/page/*.html", [](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          response.set_content("<html><body><h1>直播 " + parts[0] + "</h1><script>var player = {file: \"" +
                                                   escapedSlashes(kStreamPlaylist) + "\", autostart: true};</script>" +
                                                   "</body></html>",
                                               "text/html; charset=utf-8");
                      }});
    routes.push_back({kSignalHost, "/auto/*", [](const auto&, auto& response, const DynamicRoute::Parts& parts) {
                          response.set_content("<html><body><p>直播 " + parts[0] + "</p></body></html>",
                                               "text/html; charset=utf-8");
                      }});
    return routes;
}

}  // namespace site
