/*
 * Sorts a link into a type number purely by comparing text. Exact addresses on the known hosts are
 * tried first, and a link that matches none of them is judged by the pieces of its path. The
 * controller argument is only handed along and decides nothing.
 */
#include "web/ViewControllerRule.h"

#include "platform/foundation/text/StringFunctions.h"
#include "web/QVRuleServiceHelper.h"
#include "web/RouterHosts.h"

namespace {

// The whole text must be equal, scheme included, so the path "/" matches the bare root of the host
// and no page below it.
bool ruleListHolds(const std::string& text, const std::string& host, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (text == "http://" + host + path) return true;
    }
    return false;
}

}  // namespace

long webURLTypesWithURL(ui::ViewController& controller, const std::string& url) {
    const std::string text = QVRuleServiceHelper::removeUrlParameter(url);
    const std::string forum = RouterHosts::forumHost();
    if (ruleListHolds(text, forum, {"/main.html", "/index.html", "/"})) return 4;
    if (ruleListHolds(text, forum, {"/topic.html", "/mobile/topic.html"})) return 6;
    if (ruleListHolds(text, forum, {"/list.html", "/mobile/list.html"})) return 5;
    for (const std::string& host :
         {RouterHosts::mobileHost(), RouterHosts::mainWebHost(), RouterHosts::specialTopicHost()}) {
        if (ruleListHolds(text, host, {"/topic/index.html"})) return 7;
    }
    return nativeWithURL(controller, url);
}

long nativeWithURL(ui::ViewController&, const std::string& url) {
    if (fnd::contains(url, "/quorvex/")) return 1;
    std::string path = url;
    for (const std::string& part : {"http://" + RouterHosts::newsHost(), "http://" + RouterHosts::mainWebHost(),
                                    "http://" + RouterHosts::mobileHost(), std::string("/news/web")}) {
        path = fnd::replaceAll(path, part, "");
    }
    if (fnd::contains(path, "#floor_")) path = path.substr(0, path.find('#'));
    const auto parts = fnd::split(path, "/");
    // The checks below read parts[1] and parts[2], so shorter paths leave here. Counting the empty
    // piece before the leading slash, "/nba/a-b-c/7.html" has four parts and three dashed pieces,
    // giving 3, while "/nba/a/7.html" reaches the sport check and gives 2.
    if (parts.size() < 4) return 0;
    if (fnd::split(parts[2], "-").size() > 2) return 3;
    const std::string& sport = parts[1];
    if (sport == "tiyu" || sport == "nba" || sport == "zuqiu" || sport == "other") return 2;
    return 0;
}

long makePushWithURL(ui::ViewController& controller, const std::string& url) {
    return webURLTypesWithURL(controller, url);
}
