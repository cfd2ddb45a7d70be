#pragma once

#include "net/RequsetManager.h"
#include "platform/foundation/JsonFwd.h"

#include <string>

// Requests for advertising: the request layer's GET of an ad address with the device described
// to the ad server by nineteen query parameters.
struct RequsetManagerBanner {
    // Appends the device's parameters to `url` and sends it through the app-wide GET (which adds
    // the common parameters); the block, when given, gets the result unchanged. Main thread.
    static void requestBannerWithUrl(const std::string& url, RequsetManager::FeedBackBlock block);
    // The nineteen parameters for `url` (a dictionary of texts). Values read from the device or
    // the configuration are escaped as query values; fixed texts and numbers are not.
    static fnd::Json bannerParameters(const std::string& url);
    // `url` with "?" (or "&" when it already holds a "?") and "key=value" pairs joined by "&",
    // neither escaped; with no pairs, the "?" or "&" is left out.
    static std::string appendPara(const fnd::Json& parameters, const std::string& url);
    // The code of the data network the status bar shows: "0", "2", "4", "5" or "6"; "" when it
    // shows none.
    static std::string getNetWorkStates();
    // The code for one status-bar data-network type.
    static std::string netWorkCodeForType(int type);
};
