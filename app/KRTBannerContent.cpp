/*
 * Turns an ad entry's texts into picture sizes and tracking requests. didShow, didClick and
 * didFinishDownLoadImage each pass address lists to a sender, which fills the placeholders through
 * pingAddress and requests the result. Show, click and download addresses go out on every call,
 * while the ua lists pass through a filter kept in the user defaults. The tap points must be set
 * before didClick, because the addresses are filled at that moment.
 */
#include "app/KRTBannerContent.h"

#include "core/DateExtensions.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/StringFunctions.h"

#include <cmath>

namespace {

// Requests the address and ignores the answer, its status and any error.
void sendPing(const std::string& address) {
    if (address.empty()) return;
    RequsetManager::requestNoneParamFeedBackBlock([](const RequestResultPtr&) {}, address);
}

// Marks each address as sent (in the user defaults, saved at once) before sending it; an
// address marked earlier, by any entry, is skipped.
void sendOnce(const KRTBannerContent& entry, const std::vector<std::string>& addresses, bool isClick) {
    auto& defaults = fnd::UserDefaults::standard();
    // The unfilled address serves as the key because the filled one contains the time and would
    // differ from one call to the next. Marking comes before sending, so a request that fails is
    // not repeated later.
    for (const auto& address : addresses) {
        if (defaults.boolForKey(address)) continue;
        defaults.setBool(true, address);
        defaults.synchronize();
        sendPing(entry.pingAddress(address, isClick));
    }
}

void sendEach(const KRTBannerContent& entry, const std::vector<std::string>& addresses, bool isClick) {
    for (const auto& address : addresses) sendPing(entry.pingAddress(address, isClick));
}

}  // namespace

std::string KRTBannerContent::pingAddress(const std::string& address, bool isClick) const {
    // The equals sign is part of the searched text and is put back with the time: at 1700000000,
    // "t=$TS" becomes "t=1700000000". A "$TS" without the sign before it stays as it is.
    std::string stamp = "=";
    stamp += dateString();
    std::string filled = fnd::replaceAll(address, "=$TS", stamp);
    // Impression and download addresses leave here with any tap macros still in them, since no tap
    // belongs to them.
    if (!isClick) return filled;
    filled = fnd::replaceAll(filled, "IT_CLK_PNT_DOWN_X", fnd::stringWithFormat("%.1f", startPoint.x));
    filled = fnd::replaceAll(filled, "IT_CLK_PNT_DOWN_Y", fnd::stringWithFormat("%.1f", startPoint.y));
    filled = fnd::replaceAll(filled, "IT_CLK_PNT_UP_X", fnd::stringWithFormat("%.1f", endPoint.x));
    return fnd::replaceAll(filled, "IT_CLK_PNT_UP_Y", fnd::stringWithFormat("%.1f", endPoint.y));
}

double KRTBannerContent::imageRatio() const {
    const auto colon = ratio.find(':');
    if (colon == std::string::npos) return kDefaultImageRatio;
    const float width = fnd::textFloatValue(std::string_view(ratio).substr(0, colon));
    const float height = fnd::textFloatValue(std::string_view(ratio).substr(colon + 1));
    // A zero height is caught before the division. "16:9" gives about 1.78, while "0:9" gives 0
    // and so falls back to 20:3 below.
    if (height == 0) return kDefaultImageRatio;
    const float quotient = width / height;
    if (!std::isfinite(quotient) || quotient <= 0) return kDefaultImageRatio;
    return quotient;
}

double KRTBannerContent::screenWidthImageHeight(double tableWidth) const {
    // For a width of 375 at 20:3 this is 359 / 6.667 + 41 = 94.85, rounded up to 95. Narrowing to
    // single precision first removes tiny excesses that would otherwise push a whole number up by
    // one point.
    const auto height = static_cast<float>((tableWidth - 16) / imageRatio() + 41);
    return std::ceil(static_cast<double>(height));
}

void KRTBannerContent::didShow() const {
    sendEach(*this, show_ping_urls, false);
    sendOnce(*this, ua_ping_urls, false);
}

void KRTBannerContent::didClick() const {
    sendEach(*this, click_ping_urls, true);
    sendOnce(*this, ua_click_ping_urls, true);
}

void KRTBannerContent::didFinishDownLoadImage() const { sendEach(*this, down_ping_urls, false); }

const fnd::ModelMap<KRTBannerContent>& KRTBannerContent::map() {
    using C = KRTBannerContent;
    // Built on the first call and shared afterwards. startPoint and endPoint are not mapped, so
    // JSON cannot set them.
    static const fnd::ModelMap<KRTBannerContent> map{
        fnd::field("status", &C::status),
        fnd::field("img", &C::img),
        fnd::field("module", &C::module),
        fnd::field("id", &C::bid),
        fnd::field("platform", &C::platform),
        fnd::field("placement", &C::placement),
        fnd::field("showTimes", &C::showTimes),
        fnd::field("duration", &C::duration),
        fnd::field("type", &C::type),
        fnd::field("ratio", &C::ratio),
        fnd::field("name", &C::name),
        fnd::field("url", &C::url),
        fnd::field("videoUrl", &C::videoUrl),
        fnd::field("content", &C::content),
        fnd::field("position", &C::position),
        fnd::field("act", &C::act),
        fnd::field("ua_ping_urls", &C::ua_ping_urls),
        fnd::field("down_ping_urls", &C::down_ping_urls),
        fnd::field("show_ping_urls", &C::show_ping_urls),
        fnd::field("click_ping_urls", &C::click_ping_urls),
        fnd::field("ua_click_ping_urls", &C::ua_click_ping_urls),
        fnd::field("coupon_url", &C::coupon_url),
        fnd::field("web_type", &C::web_type),
        fnd::field("open_iid", &C::open_iid),
    };
    return map;
}
