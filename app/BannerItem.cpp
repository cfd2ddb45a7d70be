/*
 * Copies an ad entry out of a JSON dictionary and sends its reporting pings. Scalar values become
 * text on loading, while the four ping lists stay raw JSON and are checked for being arrays of
 * strings only when they are sent. Entries of another type are skipped one by one, so a bad
 * element does not stop the rest.
 */
#include "app/BannerItem.h"

#include "core/DateExtensions.h"
#include "core/StripNulls.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/text/StringFunctions.h"

namespace {

// A dictionary that is not an object and a key that is absent both give JSON null, so callers need
// no separate checks.
fnd::Json bannerItemValue(const fnd::Json& dic, const char* key) {
    if (!dic.is_object()) return nullptr;
    const auto found = dic.find(key);
    return found == dic.end() ? fnd::Json() : *found;
}

std::string bannerItemText(const fnd::Json& dic, const char* key) {
    return stripNullWithString(bannerItemValue(dic, key));
}

void sendOlderPing(const std::string& address) {
    // The empty callback drops the result: a failed ping is neither noticed nor repeated here.
    RequsetManager::requestFeedBackBlock([](const RequestResultPtr&) {}, address);
}

}  // namespace

void BannerItem::initContentWithDic(const fnd::Json& dic) {
    // Every field below is assigned on each call, so loading a second dictionary leaves nothing of
    // the first in them.
    BaseObject::initContentWithDic(dic);
    itemAct = bannerItemText(dic, "act");
    itemContent = bannerItemText(dic, "content");
    itemCreatetime = bannerItemText(dic, "createtime");
    itemID = bannerItemText(dic, "id");
    itemName = bannerItemText(dic, "name");
    itemPlatform = bannerItemText(dic, "platform");
    itemPorfer = bannerItemText(dic, "p_order");
    itemPosition = bannerItemText(dic, "position");
    itemStatus = bannerItemText(dic, "status");
    itemType = bannerItemText(dic, "type");
    itemUpdatetime = bannerItemText(dic, "updatetime");
    itemURL = bannerItemText(dic, "url");
    itemPlacement = bannerItemText(dic, "placement");
    itemShowtimes = bannerItemText(dic, "showTimes");
    itemDuration = bannerItemText(dic, "duration");
    itemImg = bannerItemText(dic, "img");
    itemVersion = bannerItemText(dic, "version");
    itemPackname = bannerItemText(dic, "packname");
    itemAppStoreURL = bannerItemText(dic, "appstore_url");
    itemProtocol = bannerItemText(dic, "protocol");
    itemUaPingUrls = bannerItemValue(dic, "ua_ping_urls");
    itemDownPingUrls = bannerItemValue(dic, "down_ping_urls");
    itemShowPingUrls = bannerItemValue(dic, "show_ping_urls");
    itemClickPingUrls = bannerItemValue(dic, "click_ping_urls");
}

// The leading :: picks the global function; without it this method would call itself without end.
std::string BannerItem::dateString() { return ::dateString(); }

std::string BannerItem::filledTimestamp(const std::string& address) {
    // With a clock of 1700000000, "a=1&ts=$TS" becomes "a=1&ts=1700000000". A "$TS" not preceded
    // by "ts=" stays as it is.
    return fnd::replaceAll(address, "ts=$TS", "ts=" + dateString());
}

void BannerItem::didShow() const {
    // No early return here, because the once-only list below must run even when there are no show
    // pings.
    if (itemShowPingUrls.is_array()) {
        for (const auto& address : itemShowPingUrls) {
            if (address.is_string()) sendOlderPing(filledTimestamp(address.get<std::string>()));
        }
    }
    if (!itemUaPingUrls.is_array()) return;
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& address : itemUaPingUrls) {
        if (!address.is_string()) continue;
        const std::string text = address.get<std::string>();
        // The address text itself is the defaults key, so a changed address counts as new and a
        // duplicate in the list is sent once.
        if (defaults.boolForKey(text)) continue;
        // Marked before sending, so a ping that fails is not tried again on the next show.
        defaults.setBool(true, text);
        sendOlderPing(text);
    }
}

void BannerItem::didClick() const {
    if (!itemClickPingUrls.is_array()) return;
    for (const auto& address : itemClickPingUrls) {
        if (address.is_string()) sendOlderPing(filledTimestamp(address.get<std::string>()));
    }
}

void BannerItem::didFinishDownLoadImage() const {
    if (!itemDownPingUrls.is_array() || itemDownPingUrls.empty()) return;
    std::vector<std::string> addresses;
    for (const auto& address : itemDownPingUrls) {
        if (address.is_string()) addresses.push_back(address.get<std::string>());
    }
    // Checked again after filtering: a list without a single string makes no request.
    if (!addresses.empty()) RequsetManager::requestFeedBackBlock([](const RequestResultPtr&) {}, addresses);
}
