#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// The address test and the rewrite of one play rule.
struct QVPlayConfigData {
    std::string pre_str;  // the request address must contain it
    std::string o;        // the text to replace in the answer; empty means none
    std::string r;        // the replacement

    static const fnd::ModelMap<QVPlayConfigData>& map();
};

// One play rule of the remote configuration ("play_config"), built by the JSON-to-model mapper.
struct QVPlayConfigModel {
    std::string type;      // "quorvex" for live links, "dianbo" for other links
    std::string domain;    // the request address must contain it
    std::string playmode;  // the rule applies only when this is "adv_compatible"
    QVPlayConfigData data;

    static const fnd::ModelMap<QVPlayConfigModel>& map();
};
