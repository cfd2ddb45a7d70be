#pragma once

#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// One ad entry of an ad slot, built by the JSON-to-model mapper (the property `bid` reads the
// key "id"; every other property the key of its own name). Entries report impressions, clicks
// and picture downloads by requesting the tracking addresses they carry, through the plain GET
// without common parameters; answers are ignored. A once-only address is marked in the user
// defaults (under the address as the entry holds it, saved at once) before it is sent, so it is
// sent once per installation whichever entry carries it.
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

    // Width over height of the picture: `ratio` ("w:h") read as two single-precision numbers,
    // or 20:3 when the text has no ":" or the quotient is zero, negative or not finite.
    double imageRatio() const;
    static constexpr double kDefaultImageRatio = 20.0 / 3.0;

    // Row height of a full-width picture entry in a table of the given width: (width - 16) /
    // imageRatio() + 41, as a single-precision number rounded up to a whole point.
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
    // An entry from one JSON dictionary through the mapper; none for anything else.
    static std::optional<KRTBannerContent> modelWithDictionary(const fnd::Json& dictionary) {
        return fnd::modelFromJson<KRTBannerContent>(dictionary);
    }
};
