#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// One channel of the TV channel server's list answer.
struct KRTTvModel {
    std::string area;
    std::string currentImage;
    std::string icon;
    std::string videoId;    // the kit's identifier of the channel
    std::string videoName;  // the channel's display name

    static const fnd::ModelMap<KRTTvModel>& map();
};
