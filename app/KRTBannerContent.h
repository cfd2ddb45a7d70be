#pragma once

#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/Geometry.h"

#include <string>
#include <vector>

// One ad entry of an ad slot, built by the JSON-to-model mapper (the property `bid` reads the
// key "id"; every other property the key of its own name). Entries report impressions, clicks
// and picture downloads by requesting the tracking addresses they carry.
struct KRTBannerContent {
    std::string status;
    std::string img;
    std::string module;
    std::string bid;
    std::string platform;
    std::string placement;
    std::string showTimes;
    std::string duration;
    std::string type;
    std::string ratio;
    std::string name;
    std::string url;
    std::string videoUrl;
    std::string content;
    std::string position;
    std::string act;
    std::vector<std::string> ua_ping_urls;
    std::vector<std::string> down_ping_urls;
    std::vector<std::string> show_ping_urls;
    std::vector<std::string> click_ping_urls;
    std::vector<std::string> ua_click_ping_urls;
    std::string coupon_url;
    std::string web_type;
    std::string open_iid;
    // Where the finger went down and came up on the last tap; (0, 0) until set.
    gfx::Point startPoint;
    gfx::Point endPoint;

    // True exactly when `type` is "banner_img".
    bool isScreenWidthImage() const { return type == "banner_img"; }

    // Row height of a full-width picture entry in a table of the given width: (width - 16) /
    // ratio + 41, rounded up, where the ratio is `ratio` ("w:h") or 20:3 when that gives no
    // finite non-zero number (no ratio, a zero part, no second part).
    double screenWidthImageHeight(double tableWidth) const;

    // The entry was shown: the show pings, then the once-only impression pings.
    void didShow() const;
    // The entry was tapped: the click pings, then the once-only click pings.
    void didClick() const;
    // The entry's picture arrived from the network: the download pings.
    void didFinishDownLoadImage() const;

    // A ping address with "=$TS" filled with the current Unix seconds and, for click pings,
    // the four tap-point macros filled with the points ("%.1f").
    std::string pingAddress(const std::string& address, bool isClick) const;

    static const fnd::ModelMap<KRTBannerContent>& map();
};
