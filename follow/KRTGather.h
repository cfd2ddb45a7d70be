#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// A news item of the news lists, built by the JSON-to-model mapper.
struct KRTGather {
    std::string title;
    std::string url;
    // Comma-separated labels ("label", else "lable").
    std::string label;
    // Sport text.
    std::string type;
    // "web", "topic" or another kind.
    std::string model;
    std::string thumbnail;

    static const fnd::ModelMap<KRTGather>& map();
};
