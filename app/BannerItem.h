#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <string>

// An ad entry of the older ad model, built by hand from a JSON dictionary, with its own
// reporting: pings go through the app-wide GET with the common parameters, and only "ts=$TS"
// is filled. No screen of the program creates one; the ad slots use KRTBannerContent.
class BannerItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemAct;
    std::string itemContent;
    std::string itemCreatetime;
    std::string itemID;
    std::string itemName;
    std::string itemPlatform;
    std::string itemPorfer;
    std::string itemPosition;
    std::string itemStatus;
    std::string itemType;
    std::string itemUpdatetime;
    std::string itemURL;
    std::string itemPlacement;
    std::string itemShowtimes;
    std::string itemDuration;
    std::string itemImg;
    std::string itemVersion;
    std::string itemPackname;
    std::string itemAppStoreURL;
    std::string itemProtocol;
    // Taken as they are (null when absent).
    fnd::Json itemUaPingUrls;
    fnd::Json itemDownPingUrls;
    fnd::Json itemShowPingUrls;
    fnd::Json itemClickPingUrls;

    // The show pings with "ts=$TS" filled, then each once-only address not marked yet (marked
    // without an immediate save) sent unchanged.
    void didShow() const;
    // The click pings with "ts=$TS" filled.
    void didClick() const;
    // The download pings, one after another through the list GET.
    void didFinishDownLoadImage() const;
    // The current Unix seconds as text.
    static std::string dateString();
    // The address with every "ts=$TS" replaced by "ts=" and the current Unix seconds.
    static std::string filledTimestamp(const std::string& address);
};
