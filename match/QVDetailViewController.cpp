#include "match/QVDetailViewController.h"

#include "platform/foundation/text/StringFunctions.h"

void QVDetailViewController::setNeiyeLinkURL(const std::string& link, long /*type*/) {
    fileName_ = link;
    kind_ = kindOfLink(link);
}

void QVDetailViewController::setFloor(long floor, long showId) {
    floor_ = floor;
    showId_ = showId;
}

long QVDetailViewController::kindOfLink(const std::string& link) {
    if (fnd::contains(link, "/quorvex")) return kLive;
    const auto parts = fnd::split(link, "/");
    if (parts.size() <= 3) return kOther;
    if (fnd::split(parts[2], "-").size() >= 3) return kNews;
    const std::string& sport = parts[1];
    if (sport == "tiyu" || sport == "nba" || sport == "zuqiu" || sport == "other") return kVideo;
    return kOther;
}
