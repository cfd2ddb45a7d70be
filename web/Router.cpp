/*
 * Classifies links and cuts them into parts by text comparison alone, with no request and no
 * stored state. nativeTypesAsWebURL drops the scheme and tries its rules in order: exact forum and
 * special topic addresses, the live marker, the mall guide, and last the shape of the path. The
 * cutting functions serve both these rules and the step that opens the screens.
 */
#include "web/Router.h"

#include "platform/foundation/text/StringFunctions.h"
#include "web/RouterHosts.h"

#include <cstdlib>

namespace {

// The whole text must equal host plus path, so a longer address under the same path does not
// match.
bool routerEqualsAny(const std::string& text, const std::string& host, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (text == host + path) return true;
    }
    return false;
}

// A text cut before its first "#" when it holds a floor fragment.
std::string routerWithoutFloor(const std::string& text) {
    // Other fragments stay: "/a#floor_2_9" becomes "/a", but "/a#top" is returned unchanged.
    if (!fnd::contains(text, "#floor_")) return text;
    return text.substr(0, text.find('#'));
}

// Judges a link by its path once the hosts are removed. "/nba/2016-05-12/1.html" splits into "",
// "nba", "2016-05-12" and "1.html"; the third part has three "-" pieces, so it is news.
// "/nba/clip/1.html" has no such date-like part and is a video because of "nba". Fewer than four
// parts make a web page.
unsigned long routerNewsPathType(const std::string& schemeFree) {
    std::string path = schemeFree;
    for (const std::string& host : {RouterHosts::newsHost(), RouterHosts::mainWebHost(), RouterHosts::mobileHost(),
                                    std::string("/news/web")}) {
        path = fnd::replaceAll(path, host, "");
    }
    path = routerWithoutFloor(path);
    const auto parts = fnd::split(path, "/");
    if (parts.size() < 4) return Router::kWebPage;
    if (fnd::split(parts[2], "-").size() > 2) return Router::kNews;
    const std::string& sport = parts[1];
    if (sport == "tiyu" || sport == "nba" || sport == "zuqiu" || sport == "other") return Router::kVideo;
    return Router::kWebPage;
}

}  // namespace

unsigned long Router::nativeTypesAsWebURL(const std::string& urlString) {
    const std::string schemeFree = schemeFreeURL(urlString);
    // The forum and special topic rules use the text without its query, so "/list.html?fid=5"
    // still matches "/list.html".
    const std::string queryFree = removeUrlParameter(schemeFree);
    const std::string forum = RouterHosts::forumHost();
    if (routerEqualsAny(queryFree, forum, {"/main.html", "/index.html", "/"})) return kForumHome;
    if (routerEqualsAny(queryFree, forum, {"/list.html", "/mobile/list.html", "/forum/list/", "/forum/list"})) {
        return kForumBoard;
    }
    if (routerEqualsAny(queryFree, forum, {"/topic.html", "/mobile/topic.html", "/forum/topic", "/forum/topic/"})) {
        return kForumTopic;
    }
    for (const std::string& host :
         {RouterHosts::mobileHost(), RouterHosts::mainWebHost(), RouterHosts::specialTopicHost()}) {
        if (queryFree == host + "/topic/index.html") return kSpecialTopic;
    }
    // Matches anywhere in the link and comes before the path rules, so a link under "/nba/" that
    // also holds "/quorvex/" is live and not video.
    if (fnd::contains(schemeFree, "/quorvex/")) return kLive;

    const std::string mall = RouterHosts::mallGuideHost();
    // Cutting the last part lets one comparison cover every id: "/product/item/123" and
    // "/product/item/123#floor_2_9" both become "/product/item/".
    const std::string itemFree = removeItemIDOfURL(schemeFree);
    if (itemFree == mall + "/promotion/item/") return kMallPromotionItem;
    if (itemFree == mall + "/product/item/") return kMallProductItem;
    if (itemFree == mall + "/subject/item/") return kMallSubjectItem;
    if (itemFree == mall + "/coupon/item/") return kMallCouponItem;
    if (schemeFree == mall + "/coupon") return kMallCoupons;
    if (schemeFree == mall + "/" || schemeFree == mall) return kMallHome;

    return routerNewsPathType(schemeFree);
}

bool Router::isForumOrMallPage(const std::string& urlString) {
    // The types are listed one by one because kSpecialTopic (6) lies between the forum and mall
    // values, so a plain range from 3 to 12 would take it in.
    switch (nativeTypesAsWebURL(urlString)) {
        case kForumHome:
        case kForumBoard:
        case kForumTopic:
        case kMallHome:
        case kMallCoupons:
        case kMallCouponItem:
        case kMallSubjectItem:
        case kMallProductItem:
        case kMallPromotionItem:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> Router::valueForURL(const std::string& url, const std::string& key) {
    const auto halves = fnd::split(url, "?");
    if (halves.size() < 2) return std::nullopt;
    for (const auto& item : fnd::split(halves[1], "&")) {
        const auto pieces = fnd::split(item, "=");
        // For "?fid=12&tid=7" and the key "tid" this gives "7". An item without "=" is a single
        // piece, both front and back, so it returns the key itself.
        if (pieces.front() == key) return pieces.back();
    }
    return std::nullopt;
}

// With no "?", find gives npos and substr returns the whole text.
std::string Router::removeUrlParameter(const std::string& url) { return url.substr(0, url.find('?')); }

std::string Router::removeItemIDOfURL(const std::string& url) {
    const std::string text = routerWithoutFloor(url);
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash + 1 == text.size()) return text;
    return text.substr(0, slash + 1);
}

std::string Router::schemeFreeURL(const std::string& url) {
    return fnd::replaceAll(fnd::replaceAll(url, "http://", ""), "https://", "");
}

std::string Router::insidePageLink(const std::string& url) {
    std::string link = schemeFreeURL(url);
    for (const std::string& part : {RouterHosts::newsHost(), RouterHosts::mainWebHost(), RouterHosts::mobileHost(),
                                    std::string("/news/web")}) {
        link = fnd::replaceAll(link, part, "");
    }
    return routerWithoutFloor(link);
}

std::optional<Router::Floor> Router::floorFragment(const std::string& url) {
    if (!fnd::contains(url, "#floor_")) return std::nullopt;
    // "#floor_3_77" splits into "#floor", "3" and "77", giving floor 3 and show id 77. Any other
    // number of pieces counts as no floor.
    const auto parts = fnd::split(url.substr(url.find('#')), "_");
    if (parts.size() != 3) return std::nullopt;
    return Floor{integerValue(parts[1]), integerValue(parts[2])};
}

std::string Router::lastPathItem(const std::string& url) {
    const std::string last = fnd::split(url, "/").back();
    return last.substr(0, last.find_first_of("?#"));
}

long Router::integerValue(const std::optional<std::string>& text) {
    // strtol stops at the first character that is not a digit, so "12#floor_1_2" gives 12. A
    // number too large for long is clamped to its limit.
    return text ? std::strtol(text->c_str(), nullptr, 10) : 0;
}
